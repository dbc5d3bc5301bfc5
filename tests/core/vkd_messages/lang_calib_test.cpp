/*
 * Switches the two calibration dialogs between languages 0, 1 and 2 and compares window caption
 * and control captions with fixed tables. Each check reads the live controls by name after the
 * call, so it sees what the setter left in the window. Values outside the three languages must
 * leave the texts alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "core/vkd_messages/lang_calib.h"
#include "platform/forms/forms.h"
#include "support/headless.h"

using vkd_messages::set_lang_calib_full;
using vkd_messages::set_lang_calib_out;

namespace {

class LangCalib : public ::testing::Test {
 protected:
  // Both dialogs are created afresh for each test, after app has been constructed.
  void SetUp() override {
    forms::Application().create_form(calib_full::Calib_Full);
    forms::Application().create_form(calib_out::Calib_Out);
  }
  headless::HeadlessApp app;

  // The window caption first, then the named controls.
  static std::vector<std::string> texts(const forms::TForm& f,
                                        const std::vector<std::string>& names) {
    // The result follows the order of names, so the rows of expected texts must too. Each name has
    // to be a control of f, since the lookup result is dereferenced directly.
    std::vector<std::string> t{f.caption()};
    for (const auto& n : names) t.push_back(f.find_as<forms::TControl>(n)->caption());
    return t;
  }
};

const std::vector<std::string> full_names{"cmd_ok", "cmd_abort", "lbl_qmax", "lbl_sens_err"};
const std::vector<std::string> out_names{"cmd_ok", "cmd_abort", "cmd_calout_dn", "cmd_calout_up"};

TEST_F(LangCalib, CaptureDialogInEachLanguage) {
  const std::vector<std::string> want[] = {
      {"Sensor kalibrieren", "Speichern", "Abbrechen", "Rohwert", "Sensorfehler!"},
      {"Sensor Calibration", "Save", "Abort", "Raw Value", "Sensor Error!"},
      {"Calibration", "Enregistrer", "Quitter", "Valeur brute", "Erreur capteur!"},
  };
  // Each language from each other one, so no text survives from the language before.
  for (int from : {2, 0, 1})
    for (int lang = 0; lang < 3; ++lang) {
      set_lang_calib_full(*calib_full::Calib_Full, from);
      set_lang_calib_full(*calib_full::Calib_Full, lang);
      EXPECT_EQ(texts(*calib_full::Calib_Full, full_names), want[lang]) << from << "->" << lang;
    }
}

// The step buttons are read along with the rest to show that they keep "<" and ">" whichever
// language was set before.
TEST_F(LangCalib, OutputDialogInEachLanguageWithItsStepButtonsAsDesigned) {
  const std::vector<std::string> want[] = {
      {"Ausgang kalibrieren", "Speichern", "Abbrechen", "<", ">"},
      {"Output Calibration", "Save", "Abort", "<", ">"},
      {"Calibration", "Enregistrer", "Quitter", "<", ">"},
  };
  for (int from : {2, 0, 1})
    for (int lang = 0; lang < 3; ++lang) {
      set_lang_calib_out(*calib_out::Calib_Out, from);
      set_lang_calib_out(*calib_out::Calib_Out, lang);
      EXPECT_EQ(texts(*calib_out::Calib_Out, out_names), want[lang]) << from << "->" << lang;
    }
}

// The values lie just below the range, just above it and far outside. The dialogs start in
// different languages, so falling back to any single default would change at least one of them.
TEST_F(LangCalib, OtherLanguageValuesChangeNothing) {
  set_lang_calib_full(*calib_full::Calib_Full, 1);
  set_lang_calib_out(*calib_out::Calib_Out, 2);
  const auto full = texts(*calib_full::Calib_Full, full_names);
  const auto out = texts(*calib_out::Calib_Out, out_names);
  for (int lang : {-1, 3, 255}) {
    set_lang_calib_full(*calib_full::Calib_Full, lang);
    set_lang_calib_out(*calib_out::Calib_Out, lang);
    EXPECT_EQ(texts(*calib_full::Calib_Full, full_names), full) << lang;
    EXPECT_EQ(texts(*calib_out::Calib_Out, out_names), out) << lang;
  }
}

}  // namespace
