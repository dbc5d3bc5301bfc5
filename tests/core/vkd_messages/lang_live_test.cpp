/*
 * Sets the language of the two online windows and reads the captions back from their controls. The
 * fixture resets the shared data and creates both windows anew, since the captions depend on the
 * sensor type held there as well as on the language. The parameterized suite compares texts for
 * three languages, and further tests check the caption tables and language numbers outside the
 * range. The A/C state texts are tested without any window.
 */
#include "core/vkd_messages/lang_live.h"

#include <gtest/gtest.h>

#include <string>

#include "app/brontf_online/brontf_online.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/image/shared.h"
#include "core/vkd_messages/lang_live_tables.h"
#include "support/headless.h"

using namespace vkd_messages;
using brontf_online::Brontf_Online;
using vkd_online3::VKD_Online3;

namespace {

class LiveTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    image::reset_shared_data();
    forms::Application().create_form(VKD_Online3);
    forms::Application().create_form(Brontf_Online);
  }
  void TearDown() override { image::reset_shared_data(); }
  // As a member it exists before SetUp creates the windows and lasts until after TearDown.
  headless::HeadlessApp app;
};

// Expected texts for one language. The fields raw_avg and raw_ratio belong to the same label,
// under sensor type 0 and 4.
struct TextCase {
  int language;
  const char* close;
  const char* logger;
  const char* total;
  const char* filtered;
  const char* sensor_3;
  const char* proc;
  const char* calibrated;
  const char* raw_avg;
  const char* raw_ratio;
};

// Supplies the test name, such as Language1, so it must stay free of blanks and signs.
void PrintTo(const TextCase& c, std::ostream* os) { *os << "Language" << c.language; }

class LiveTextsByLanguage : public LiveTexts, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LiveTextsByLanguage, BothWindows) {
  const TextCase c = GetParam();
  image::sensor_type() = 0;
  set_lang_vkd_online3(*VKD_Online3, c.language);
  EXPECT_EQ(VKD_Online3->caption(), "Vantrel ZK Online");
  EXPECT_EQ(VKD_Online3->BitBtn1->caption(), c.close);
  EXPECT_EQ(VKD_Online3->chk_datalogger->caption(), c.logger);
  EXPECT_EQ(VKD_Online3->lbl_total->caption(), c.total);
  EXPECT_EQ(VKD_Online3->Label5->caption(), c.filtered);
  EXPECT_EQ(VKD_Online3->lbl_sens_3->caption(), c.sensor_3);
  EXPECT_EQ(VKD_Online3->lbl_proc_2->caption(), c.proc);
  EXPECT_EQ(VKD_Online3->lbl_raw_avg->caption(), c.raw_avg);
  image::sensor_type() = 4;
  // The setter picks the lbl_raw_avg text from the sensor type, so it is called again after the
  // type changes.
  set_lang_vkd_online3(*VKD_Online3, c.language);
  EXPECT_EQ(VKD_Online3->lbl_raw_avg->caption(), c.raw_ratio);
  // Designed texts that no language changes.
  EXPECT_EQ(VKD_Online3->lbl_noise->caption(), "Noise");
  EXPECT_EQ(VKD_Online3->grp_ac->caption(), "A/C");
  EXPECT_EQ(VKD_Online3->BitBtn2->caption(), "R");

  set_lang_brontf_online(*Brontf_Online, c.language);
  EXPECT_EQ(Brontf_Online->caption(), "Vantrel ZK Online");
  EXPECT_EQ(Brontf_Online->BitBtn1->caption(), c.close);
  EXPECT_EQ(Brontf_Online->chk_datalogger->caption(), c.logger);
  EXPECT_EQ(Brontf_Online->lbl_total->caption(), c.total);
  EXPECT_EQ(Brontf_Online->lbl_err_p->caption(), c.proc);
  EXPECT_EQ(Brontf_Online->lbl_calib->caption(), c.calibrated);
  EXPECT_EQ(Brontf_Online->lbl_quality->caption(), "Quality");
  EXPECT_EQ(Brontf_Online->lbl_noise->caption(), "N");
}

// Some texts are alike across languages: French keeps the English "Calibrated". They are compared
// as they stand.
INSTANTIATE_TEST_SUITE_P(
    Languages, LiveTextsByLanguage,
    ::testing::Values(TextCase{0, "Fenster schließen", "Datalogger aktiviert", "Totalisator",
                               "Rohwert (gefiltert)", "Sensor 3", "Prozessindik.", "Kalibriert",
                               "Rohwert(Mittelw.)", "Rohwert(S1/S2)"},
                      TextCase{1, "Close window", "Data logger activated", "Totalizator",
                               "Raw value (filtered)", "Sensor 3", "Process Indic.", "Calibrated",
                               "Raw value (Avg.)", "Raw value (S1/S2)"},
                      TextCase{2, "Fermer la fenêtre", "Datalogger", "Totalisateur",
                               "Valeur réelle (filtrée)", "Capteur 3", "Indic. process",
                               "Calibrated", "Valeur réelle (moy.)", "Valeur réelle (S1/S2)"}),
    ::testing::PrintToStringParamName());

// Catches a table row whose name matches nothing in the window. The window's own name counts too,
// because a row may set the window caption.
TEST_F(LiveTexts, EveryRowOfTheTablesNamesAControlOfItsWindow) {
  for (const auto& r : lang_live::vkd_online3_captions())
    EXPECT_TRUE(VKD_Online3->find(r.name) || VKD_Online3->name() == r.name) << r.name;
  for (const auto& r : lang_live::brontf_online_captions())
    EXPECT_TRUE(Brontf_Online->find(r.name) || Brontf_Online->name() == r.name) << r.name;
}

TEST_F(LiveTexts, UnknownLanguageSetsNoTextButStillStacksTheStateLabels) {
  // English goes in first, so that captions left alone by the later calls are known.
  set_lang_vkd_online3(*VKD_Online3, 1);
  set_lang_brontf_online(*Brontf_Online, 1);
  // The labels are moved to odd places first; otherwise, finding them on top of the error labels
  // would prove nothing about the call.
  VKD_Online3->lbl_temp_2->set_bounds(1, 2, 80, 17);
  VKD_Online3->lbl_proc_3->set_bounds(3, 4, 80, 17);
  // 3 lies just above the known languages and -1 just below. Texts stay English, yet lbl_temp_2
  // and lbl_proc_3 must return to the position of their lbl_err labels.
  set_lang_vkd_online3(*VKD_Online3, 3);
  set_lang_brontf_online(*Brontf_Online, -1);
  EXPECT_EQ(VKD_Online3->Label4->caption(), "Measured value");
  EXPECT_EQ(Brontf_Online->label4->caption(), "Measured value");
  EXPECT_EQ(VKD_Online3->lbl_temp_2->left(), VKD_Online3->lbl_err_2->left());
  EXPECT_EQ(VKD_Online3->lbl_temp_2->top(), VKD_Online3->lbl_err_2->top());
  EXPECT_EQ(VKD_Online3->lbl_proc_3->left(), VKD_Online3->lbl_err_3->left());
  EXPECT_EQ(VKD_Online3->lbl_proc_3->top(), VKD_Online3->lbl_err_3->top());
}

TEST(AcStatusText, StatesAsUnsignedNumbers) {
  // The known texts end in a blank, "Undefined" does not. -1 is a huge number when unsigned, and
  // 65536 would turn into 0 and read "Inactive " if the state were cut to 16 bits.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "Inactive "},
      {1, "In Porgress "},
      {2, "Suspended - Sensor Err "},
      {3, "Suspended - Low Flow "},
      {4, "Suspended - Digital In "},
      {5, "Undefined"},
      {-1, "Undefined"},
      {65536, "Undefined"},
  };
  for (auto [state, text] : cases) EXPECT_EQ(ac_status_text(state), text) << state;
}

}  // namespace
