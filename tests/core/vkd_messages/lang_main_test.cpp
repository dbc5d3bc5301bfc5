/*
 * Switches the main window's language and checks captions, item lists, title, status panels and
 * the message table. Many captions carry item numbers that depend on which controls and tabs are
 * visible, on sensor type and firmware, and on the calibration method, so a test sets that state
 * first, then calls set_lang_main, then reads the controls by name. Captions survive from one call
 * to the next, and several tests use this to show what a call leaves alone. The LangMainLayout
 * tests at the end let the window's own layout decide the visibility instead of setting it by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/defaults.h"
#include "core/image/shared.h"
#include "core/vkd_messages/lang_main.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"
#include "support/headless.h"

using vkd_messages::set_lang_main;
using vkd_messages::set_lang_rop_comp;

namespace {

// The language numbers as the setters take them. Values outside 0 to 2 leave the captions alone.
enum { de = 0, en = 1, fr = 2 };

class LangMain : public ::testing::Test {
 protected:
  // The shared data is reset before the window is created, so neither sensor type nor firmware
  // leaks in from an earlier test.
  void SetUp() override {
    image::reset_shared_data();
    forms::Application().create_form(main_form::Main_Form, false);
    // Every layout input visible, as at creation; the measuring-range page in front, so the
    // system and service items below are counted from their own flags, not from being shown.
    for (const char* n : {"lbl_1_3", "lbl_1_8", "lbl_3_4", "lbl_3_5", "lbl_aout_fun_1", "lbl_7_2_1",
                          "lbl_7_2_2", "lbl_7_2_3", "lbl_7_2_4", "lbl_7_3_2"})
      ctl(n).set_visible(true);
    for (const char* n : {"tab_din", "TabSheet6"}) tab(n).set_tab_visible(true);
    tab("TabSheet1").page_control()->set_active_page(&tab("TabSheet1"));
  }

  // Throws with the name when the control does not exist, so a misspelled name fails the test with
  // a readable reason and not through a null pointer.
  static forms::TControl& ctl(const std::string& name) {
    auto* c = main_form::Main_Form->find_as<forms::TControl>(name);
    if (!c) throw std::logic_error("no control " + name);
    return *c;
  }
  // The cast to a reference throws std::bad_cast if the control is of another class. The combo box
  // helper works the same way.
  static forms::TTabSheet& tab(const std::string& name) {
    return dynamic_cast<forms::TTabSheet&>(ctl(name));
  }
  static forms::TComboBox& cmb(const std::string& name) {
    return dynamic_cast<forms::TComboBox&>(ctl(name));
  }
  static std::string cap(const std::string& name) { return ctl(name).caption(); }
  // Clears the visible flag of the named controls only. The others keep what SetUp or an earlier
  // step gave them, which matters when a test hides in several steps.
  static void hide(std::initializer_list<const char*> names) {
    for (const char* n : names) ctl(n).set_visible(false);
  }
  // Panel 1 holds the firmware text and panel 2 the language name.
  static std::string panel(int i) {
    return dynamic_cast<forms::TStatusBar&>(ctl("stb_stat")).panel_text(i);
  }

  headless::HeadlessApp app;
};

// One expected caption in one language. Tables may mix languages, because expect_captions picks
// out the rows it needs.
struct Caption {
  int lang;
  const char* name;
  const char* text;
};

// Checks only the rows of the given language, so a test can loop over the languages with one
// table. The ASSERT leaves this helper and not the calling test: after an unknown name the
// remaining rows are skipped, but the test goes on with the next language.
void expect_captions(const std::vector<Caption>& cases, int lang) {
  for (const auto& c : cases) {
    if (c.lang != lang) continue;
    auto* ctl = main_form::Main_Form->find_as<forms::TControl>(c.name);
    ASSERT_NE(ctl, nullptr) << c.name;
    EXPECT_EQ(ctl->caption(), c.text) << "language " << lang << ", " << c.name;
  }
}

// A sample from every page, with the odd spellings and the texts that stay alike.
TEST_F(LangMain, PlainCaptionsOfEveryPageInEachLanguage) {
  // Texts are compared byte for byte, including padding and closing blanks. The number column is
  // padded to one width: 2.4.8 is followed by four blanks and 2.4.10 by three.
  const std::vector<Caption> cases = {
      {de, "lbl_com", "Schnittstelle"},
      {en, "cmd_read", "Read device"},
      {fr, "cmd_read", "Lire l´appareil"},
      {fr, "grp_dlog", "Enregistrement de données "},
      {fr, "lbl_dlog_file", "Nom du ficher"},
      {de, "cmd_print", "Konfiguration Drucken"},
      {de, "TabSheet1", "Messbereich"},
      {en, "TabSheet3", "Analog output"},
      {fr, "tab_din", "Entrée Digitale"},
      {de, "lbl_1_1", "1.1 Name"},
      {en, "lbl_1_1", "1.1 Tag No."},
      {fr, "lbl_1_2", "1.2 Unité"},
      {de, "m3_lbl_4_3", "2.3 Anzahl der Kalibrierungspunkte"},
      {en, "TabSheet9", "2.5. Calibration - sensor 2"},
      {fr, "TabSheet6", "2.4 Calibration"},
      {de, "lbl_cal_1_5", "2.4.10   5. Kalibrierpunkt"},
      {de, "lbl_cal_1_4", "2.4.8    4. Kalibrierpunkt"},
      {de, "lbl_cal_1", "2.4.1    1. Kalibrierpunkt"},
      {de, "lbl_cal_5", "2.4.9    5. Kalibrierpunkt"},
      {en, "lbl_cal_2_1", "2.5.2    1. Calibration point"},
      {fr, "lbl_cal_3_5", "2.6.10   5. Point de calibration"},
      {fr, "lbl_roh_3_5", "Valeur brute"},
      {en, "lbl_roh_2", "Raw value"},
      {de, "lbl_bront_pts", "2.2. Anzahl der Kalibrierungspunkte"},
      {fr, "lbl_bront_pts", "2.2. Nombre de point"},
      {en, "tab_expert", "separate"},
      {fr, "tab_expert", "separate"},
      {de, "lbl_cal_exp_v_3", "3. Kalibrierpunkt"},
      {fr, "lbl_cal_exp_d_1", "1. Point de calibration"},
      {en, "lbl_raw_exp_v_5", "Raw value"},
      {fr, "lbl_2_1_1", "3.1 Type d´alarme"},
      {fr, "lbl_2_1_7", "3.7 Measurement"},
      {de, "lbl_aout_al_mode", "4.4 Alarmmodus"},
      {en, "cmd_calib_20ma_3", "Calibrate 20mA"},
      {fr, "cmd_calib_4ma_2", "Calibration 4mA"},
      {fr, "lbl_5_3", "5.3 Durée  de l’impulsion"},
      {de, "lbl_5_2", "5.2 Pulseperiode"},
      {en, "lbl_cin_2", "6.2. Input Calib. 20mA"},
      {de, "grp_cin_cortab", "Korrekturtabelle"},
      {en, "lbl_6_2_2", "7.2.2 Normaly open/closed"},
      {fr, "grp_6_1", "7.1 Entrée Digitale 1"},
      {fr, "grp_sens_3", "Capteur 3"},
      {en, "chk_brontf_act", "Sensor OK"},
      {fr, "lbl_sens_temp", "Temperature"},
      {fr, "cmd_srv_refresh_1", "Rafraîchir"},
      {fr, "cmd_exec", "Executer"},
  };
  // The same window goes through the languages in turn, so a caption that one language fails to
  // set would still show the text of the language before it.
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    expect_captions(cases, lang);
  }
  // The lbl_5_3 French text is "Durée", two blanks, and the right quotation mark U+2019.
  EXPECT_NE(cap("lbl_5_3").find("e  de l\u2019i"), std::string::npos);
}

TEST_F(LangMain, CaptionsNoTableNamesKeepTheFormText) {
  // The marker texts replace whatever the form had. If a language table named one of these
  // controls, its marker would be gone after the call.
  for (const char* n : {"tab_service", "tab_autocalib", "cmd_sensor_dump", "chk_init_scr"})
    ctl(n).set_caption(std::string("form:") + n);
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    for (const char* n : {"tab_service", "tab_autocalib", "cmd_sensor_dump", "chk_init_scr"})
      EXPECT_EQ(cap(n), std::string("form:") + n);
  }
}

TEST_F(LangMain, TitleCaptionPanelsAndConveyingTextPerLanguage) {
  struct Case {
    int lang;
    std::int32_t type;
    const char* title;
    const char* language_panel;
    const char* dens_conv;
  };
  const Case cases[] = {
      {de, 7, "Olvani Vantrel ZK - Konfigurationsprogramm- Sensor Pavrel", "Sprache: Deutsch",
       "Pneumatisch"},
      {en, 0, "Olvani Vantrel ZK - Device Configuration Program - Sensor Granix",
       "Language: English", "Pneumatic"},
      {fr, 0, "Olvani Vantrel ZK - Programme de configuration - Sensor Granix", "Langue : Français",
       "pneumatique"},
  };
  for (const auto& c : cases) {
    // The type must be set before the call, because the title ends in a sensor name chosen by it.
    // Types 7 and 0 give different endings.
    image::sensor_type() = c.type;
    set_lang_main(*main_form::Main_Form, c.lang);
    EXPECT_EQ(forms::Application().title(), c.title);
    EXPECT_EQ(main_form::Main_Form->caption(), c.title);
    EXPECT_EQ(panel(2), c.language_panel);
    EXPECT_EQ(ctl("txt_dens_conv").caption(), c.dens_conv);
  }
}

TEST_F(LangMain, FillsTheMessageTableForTheLanguage) {
  // German first, then English: the two copies must differ, which shows that the second call
  // replaced the table. Filling it directly for English must then give the same content.
  set_lang_main(*main_form::Main_Form, de);
  const auto german = vkd_messages::msg_table;
  set_lang_main(*main_form::Main_Form, en);
  const auto english = vkd_messages::msg_table;
  EXPECT_NE(german, english);
  vkd_messages::fill_msg_table(en);
  EXPECT_EQ(vkd_messages::msg_table, english);
}

TEST_F(LangMain, LanguageOutsideTheThreeSetsOnlyTheFirmwarePanel) {
  image::sensor_type() = 7;
  set_lang_main(*main_form::Main_Form, en);
  const std::string before_lbl = cap("lbl_1_1"), before_title = forms::Application().title();
  const auto before_msgs = vkd_messages::msg_table;
  const auto before_alarm = cmb("cmb_al1typ").items();
  const std::string before_fw = panel(1);

  // Each change here would alter something under a known language: type 8 would rename lbl_1_3 to
  // the temperature unit and lengthen the alarm list, and hiding lbl_1_3 would turn "1.4 Decimal
  // point" into 1.3. The checks below show that only the firmware panel and the sensor suffix
  // follow.
  image::fw_version() = 630;
  image::sensor_type() = 8;
  hide({"lbl_1_3"});
  set_lang_main(*main_form::Main_Form, 3);
  EXPECT_NE(panel(1), before_fw);
  EXPECT_NE(panel(1).find("6.30"), std::string::npos) << panel(1);
  EXPECT_EQ(panel(2), "Language: English");
  EXPECT_EQ(cap("lbl_1_1"), before_lbl);
  EXPECT_EQ(cap("lbl_1_4"), "1.4 Decimal point");
  EXPECT_EQ(cap("lbl_1_3"), "1.3 Time scale");
  EXPECT_EQ(forms::Application().title(), before_title);
  EXPECT_EQ(vkd_messages::msg_table, before_msgs);
  EXPECT_EQ(cmb("cmb_al1typ").items(), before_alarm);
  // The suffix follows the sensor type for every language value: the report title takes it.
  EXPECT_EQ(vkd_messages::sensor_suffix, vkd_messages::sensor_suffix_for(8));

  // The roping setter has the same rule for a language below the range: the English caption from
  // the first call stays.
  set_lang_rop_comp(*main_form::Main_Form, -1);
  EXPECT_EQ(cap("grp_rop_comp"), "2.5. Roping Compenstion");
}

// ---- measuring range ----

TEST_F(LangMain, RangeItemsMoveOneLowerWhileTheUnitItemIsHidden) {
  // lbl_1_3 alone moves the numbers. Hiding lbl_1_8 has no effect on them: the filter buffer is
  // 1.7 here because lbl_1_3 is hidden, and would be 1.8 with it shown.
  hide({"lbl_1_3", "lbl_1_8"});
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cap("lbl_1_3"), "1.3 Zeiteinheit");  // set although hidden
  EXPECT_EQ(cap("lbl_1_4"), "1.3 Kommastelle");
  EXPECT_EQ(cap("lbl_1_7"), "1.6 Filterwert");
  EXPECT_EQ(cap("lbl_quorin_buf"), "1.7 Filter Buffer");
  EXPECT_EQ(cap("lbl_quorin_flim"), "1.8 Hochpassfilter");

  // Only lbl_1_3 comes back. lbl_1_8 is still hidden and gets its caption all the same, because
  // the setter goes by lbl_1_3 when it decides whether to write it.
  ctl("lbl_1_3").set_visible(true);
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cap("lbl_1_4"), "1.4 Kommastelle");
  EXPECT_EQ(cap("lbl_1_5"), "1.5 Messbereichsanfang");
  EXPECT_EQ(cap("lbl_1_8"), "1.8 Schleichmenge (Low flow)");
  EXPECT_EQ(cap("lbl_quorin_flim"), "1.9 Hochpassfilter");

  // Hidden again: the low-flow item keeps the text it had, even across a language change.
  hide({"lbl_1_3"});
  // The switch to French makes the untouched caption visible: lbl_1_8 is still German, while
  // lbl_1_6 is French and one number lower.
  set_lang_main(*main_form::Main_Form, fr);
  EXPECT_EQ(cap("lbl_1_8"), "1.8 Schleichmenge (Low flow)");
  EXPECT_EQ(cap("lbl_1_6"), "1.5 Valeur de fin de mesure");
  EXPECT_EQ(cap("lbl_1_3"), "1.3 Unité de temps");
}

TEST_F(LangMain, SensorType8NamesTheTemperatureItems) {
  image::sensor_type() = 8;
  image::fw_version() = 630;
  // lbl_1_3 stays visible, so the buffer and high-pass items keep 1.8 and 1.9. Only the words of
  // lbl_1_3, lbl_3_4 and lbl_3_5 follow the sensor type.
  hide({"lbl_1_8"});
  const std::vector<Caption> cases = {
      {de, "lbl_1_3", "1.3 Temperatureinheit"},    {en, "lbl_1_3", "1.3 Temperature unit"},
      {fr, "lbl_1_3", "1.3 Unité de température"}, {de, "lbl_3_4", "4.5 Temperatur 4mA"},
      {en, "lbl_3_4", "4.5 Temperature 4mA"},      {fr, "lbl_3_5", "4.6 Température 20mA"},
      {en, "lbl_quorin_buf", "1.8 Filter Buffer"}, {en, "lbl_quorin_flim", "1.9 High pass filter"},
  };
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    expect_captions(cases, lang);
  }
  // Going back to another type must restore the time scale and velocity texts, so the temperature
  // wording may not stick.
  image::sensor_type() = 5;
  set_lang_main(*main_form::Main_Form, en);
  EXPECT_EQ(cap("lbl_1_3"), "1.3 Time scale");
  EXPECT_EQ(cap("lbl_3_4"), "4.5 Velocity 4mA");
  EXPECT_EQ(cap("lbl_3_5"), "4.6 Velocity 20mA");
}

// ---- analog outputs ----

TEST_F(LangMain, OutputGroupsAre45To47WithoutTheRangeItems) {
  // A marker: with lbl_3_5 and the output-variable items hidden, the setter must leave this
  // caption alone in all three languages.
  ctl("lbl_aout_fun_1").set_caption("form text");
  // The layout hides lbl_3_4 with it; the numbers follow lbl_3_5, so lbl_3_4 stays visible here.
  hide({"lbl_3_5", "lbl_aout_fun_1", "lbl_aout_fun_2", "lbl_aout_fun_3"});
  // With the range items gone, output n takes 4.(4 + n), so output 3 is 4.7. Its calibration items
  // are 4.7.1 and 4.7.2 in German and English, but 4.7.2 and 4.7.3 in French.
  const std::vector<Caption> cases = {
      {de, "grp_aout_1", "4.5 Analogausgang 1"},
      {de, "grp_aout_2", "4.6 Analogausgang 2"},
      {de, "grp_aout_3", "4.7 Analogausgang 3"},
      {de, "lbl_3_7_1", "4.5.1 Kalibrierung 4mA"},
      {de, "lbl_3_8_1", "4.5.2 Kalibrierung 20mA"},
      {de, "lbl_3_8_3", "4.7.2 Kalibrierung 20mA"},
      {en, "grp_aout_3", "4.7 Analog output 3"},
      {en, "lbl_3_7_2", "4.6.1 Calibration 4mA"},
      // French keeps sub-items 2 and 3: a gap the numbering leaves
      {fr, "grp_aout_1", "4.5 Sortie analogique 1"},
      {fr, "lbl_3_7_1", "4.5.2 Calibration 4mA"},
      {fr, "lbl_3_8_1", "4.5.3 Calibration 20mA"},
      {fr, "lbl_3_8_3", "4.7.3 Calibration 20mA"},
  };
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    expect_captions(cases, lang);
    EXPECT_EQ(cap("lbl_aout_fun_1"), "form text");
  }
}

TEST_F(LangMain, OutputGroupsAre47To49WithTheRangeItems) {
  // lbl_3_4 and lbl_3_5 now occupy 4.5 and 4.6, so output n moves to 4.(6 + n) and output 3
  // becomes 4.9. The output variable takes sub-item 1, and the calibrations take 2 and 3 in all
  // three languages.
  const std::vector<Caption> cases = {
      {de, "grp_aout_1", "4.7 Analogausgang 1"},
      {de, "lbl_aout_fun_1", "4.7.1 Ausgangswert"},
      {de, "lbl_3_7_1", "4.7.2 Kalibrierung 4mA"},
      {de, "lbl_3_8_1", "4.7.3 Kalibrierung 20mA"},
      {en, "grp_aout_3", "4.9 Analog output 3"},
      {en, "lbl_aout_fun_3", "4.9.1 Output variable"},
      {fr, "grp_aout_2", "4.8 Sortie analogique 2"},
      {fr, "lbl_aout_fun_2", "4.8.1 Variable de sortie"},
      {fr, "lbl_3_8_2", "4.8.3 Calibration 20mA"},
  };
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    expect_captions(cases, lang);
  }
  // Sensor type 8 from 6.30 on: the output-variable items are hidden, and the calibration items
  // still carry 2 and 3, so no 4.7.1 is seen.
  image::sensor_type() = 8;
  image::fw_version() = 630;
  // Hiding these three does not renumber anything, since the numbers follow lbl_3_5, which is
  // still visible from SetUp.
  hide({"lbl_aout_fun_1", "lbl_aout_fun_2", "lbl_aout_fun_3"});
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cap("grp_aout_1"), "4.7 Analogausgang 1");
  EXPECT_EQ(cap("lbl_3_7_1"), "4.7.2 Kalibrierung 4mA");
  EXPECT_EQ(cap("lbl_3_8_1"), "4.7.3 Kalibrierung 20mA");
  EXPECT_EQ(cap("grp_aout_3"), "4.9 Analogausgang 3");
}

// ---- system and service pages ----

TEST_F(LangMain, SystemPageWithDigitalInputsAndEveryItemShown) {
  // With the digital-input tab shown, the system page is 8 and the service page 9. The German
  // contrast caption has no blank after its number, unlike the English and French ones.
  const std::vector<Caption> cases = {
      {de, "lbl_7_1", "8.1. Sprache - Auswerteeinheit"},
      {de, "grp_syst_calib", "8.2. Sensoren"},
      {de, "lbl_7_2_1", "8.2.1. Sensor 1"},
      {de, "lbl_7_2_2", "8.2.2. Sensor 2"},
      {de, "lbl_7_2_3", "8.2.3. Sensor 3"},
      {de, "lbl_7_2_4", "8.2.4. Kalibrierung"},
      {de, "lbl_7_2_5", "8.2.5. Sensor"},
      {de, "grp_syst_dsp", "8.3. Anzeige"},
      {de, "lbl_7_3_2", "8.3.3. Totalisator"},
      {de, "lbl_7_3_3", "8.3.4. Backlight"},
      {de, "lbl_contrast_1", "8.3.5.Kontrast"},
      {de, "lbl_pass", "8.6. Passwort"},
      {de, "lbl_8_1_1", "9.1.1. Messbereich"},
      {de, "lbl_8_1_5", "9.1.5. Kalibrier-Faktor"},
      {en, "lbl_7_1", "8.1. Language - controller"},
      {en, "lbl_contrast_1", "8.3.5. Contrast"},
      {en, "lbl_7_5", "8.5. Baud rate"},
      {en, "lbl_8_1_3", "9.1.3. Integration Time"},
      {fr, "lbl_7_1", "8.1. Langue"},
      {fr, "lbl_7_2_3", "8.2.3. Capteur 3"},
      {fr, "lbl_7_2_4", "8.2.4. Calibration"},
      {fr, "lbl_7_3_3", "8.3.4. Rétroéclairge"},
      {fr, "lbl_contrast_1", "8.3.5. Contraste"},
      {fr, "lbl_7_3_1", "8.3.1. Information capteur"},
      {fr, "lbl_8_1_1", "9.1.1. Valeur d´entrée Max."},
      {fr, "lbl_8_1_3", "9.1.3. Durée d´intégration"},
  };
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    expect_captions(cases, lang);
  }
}

TEST_F(LangMain, SystemPageWithoutDigitalInputsAndSensorItemsHidden) {
  // Without this tab both page numbers drop by one: the system page becomes 7 and the service page
  // 8.
  tab("tab_din").set_tab_visible(false);
  // Of the sensor items only lbl_7_2_1 still stands before lbl_7_2_5, which makes that one 7.2.2.
  // The hidden totaliser item moves the backlight from 7.3.4 to 7.3.3 and the contrast along with
  // it.
  hide({"lbl_7_2_2", "lbl_7_2_3", "lbl_7_2_4", "lbl_7_3_2"});
  set_lang_main(*main_form::Main_Form, en);
  EXPECT_EQ(cap("lbl_7_2_1"), "7.2.1. Sensor 1");
  EXPECT_EQ(cap("lbl_7_2_5"), "7.2.2. Sensor");
  EXPECT_EQ(cap("lbl_7_3_3"), "7.3.3. Backlight");
  EXPECT_EQ(cap("lbl_contrast_1"), "7.3.4. Contrast");
  EXPECT_EQ(cap("lbl_7_4"), "7.4. Address");
  EXPECT_EQ(cap("lbl_8_1_1"), "8.1.1. Measuring Range");
  // The digital-input items keep their 7 (their page is hidden then).
  EXPECT_EQ(cap("grp_6_1"), "7.1 Digital input 1");
}

// The page number follows the digital-input tab, the backlight number the totaliser item: each
// on its own.
TEST_F(LangMain, SystemPrefixAndBacklightNumberFollowTheirOwnFlags) {
  struct Case {
    bool din, total;
    const char *backlight, *contrast, *autocal;
  };
  // All four combinations, so that neither flag can stand in for the other: the tab changes only
  // the first digit, the totaliser only the last digit of backlight and contrast. Contrast is one
  // above backlight in every row.
  const Case cases[] = {
      {true, true, "8.3.4. Backlight", "8.3.5. Contrast", "9.1.1. Measuring Range"},
      {true, false, "8.3.3. Backlight", "8.3.4. Contrast", "9.1.1. Measuring Range"},
      {false, true, "7.3.4. Backlight", "7.3.5. Contrast", "8.1.1. Measuring Range"},
      {false, false, "7.3.3. Backlight", "7.3.4. Contrast", "8.1.1. Measuring Range"},
  };
  for (const auto& c : cases) {
    tab("tab_din").set_tab_visible(c.din);
    ctl("lbl_7_3_2").set_visible(c.total);
    set_lang_main(*main_form::Main_Form, en);
    EXPECT_EQ(cap("lbl_7_3_3"), c.backlight) << c.din << c.total;
    EXPECT_EQ(cap("lbl_contrast_1"), c.contrast) << c.din << c.total;
    EXPECT_EQ(cap("lbl_8_1_1"), c.autocal) << c.din << c.total;
  }
}

TEST_F(LangMain, SensorItemsCountOnlyTheVisibleOnesBeforeThem) {
  struct Case {
    std::vector<const char*> hidden;
    const char *item3, *item4, *item5;
  };
  // An item's number is one more than the count of visible items before it, and a hidden item is
  // numbered too. With lbl_7_2_2 and lbl_7_2_3 hidden, only lbl_7_2_1 precedes items 3 and 4, so
  // both are 8.2.2; item 5 also counts lbl_7_2_4 and is 8.2.3. Two captions may therefore share a
  // number as long as one of them is hidden.
  const Case cases[] = {
      {{}, "8.2.3. Sensor 3", "8.2.4. Kalibrierung", "8.2.5. Sensor"},
      {{"lbl_7_2_2"}, "8.2.2. Sensor 3", "8.2.3. Kalibrierung", "8.2.4. Sensor"},
      {{"lbl_7_2_3"}, "8.2.3. Sensor 3", "8.2.3. Kalibrierung", "8.2.4. Sensor"},
      {{"lbl_7_2_2", "lbl_7_2_3"}, "8.2.2. Sensor 3", "8.2.2. Kalibrierung", "8.2.3. Sensor"},
      {{"lbl_7_2_4"}, "8.2.3. Sensor 3", "8.2.4. Kalibrierung", "8.2.4. Sensor"},
  };
  for (const auto& c : cases) {
    // Visibility carries over from the case before, so the three items are shown again before this
    // case hides its own.
    for (const char* n : {"lbl_7_2_2", "lbl_7_2_3", "lbl_7_2_4"}) ctl(n).set_visible(true);
    for (const char* n : c.hidden) ctl(n).set_visible(false);
    set_lang_main(*main_form::Main_Form, de);
    EXPECT_EQ(cap("lbl_7_2_3"), c.item3);
    EXPECT_EQ(cap("lbl_7_2_4"), c.item4);
    EXPECT_EQ(cap("lbl_7_2_5"), c.item5);
  }
}

TEST_F(LangMain, SensorTypes5And6NameTheCalibrationMethodItem) {
  set_lang_main(*main_form::Main_Form, en);  // lbl_7_2_4 now "8.2.4. Calibration"
  // Nothing visible stands before lbl_7_2_3 now, which gives it 8.2.1.
  hide({"lbl_7_2_1", "lbl_7_2_2", "lbl_7_2_4"});
  for (std::int32_t type : {5, 6}) {
    image::sensor_type() = type;
    set_lang_main(*main_form::Main_Form, de);
    // For these two types lbl_7_2_3 takes over the calibration wording, and lbl_7_2_4 is not
    // written: it keeps the English text of the first call. lbl_7_2_5 is 8.2.3 here, although
    // counting the visible items before it would give 8.2.2, so the counting rule of the other
    // types does not apply to it.
    EXPECT_EQ(cap("lbl_7_2_3"), "8.2.1. Kalibrierung");
    EXPECT_EQ(cap("lbl_7_2_5"), "8.2.3. Sensor");
    EXPECT_EQ(cap("lbl_7_2_4"), "8.2.4. Calibration");
    set_lang_main(*main_form::Main_Form, fr);
    EXPECT_EQ(cap("lbl_7_2_3"), "8.2.1. Calibration");
    EXPECT_EQ(cap("lbl_7_2_5"), "8.2.3. Capteur");
  }
}

// ---- calibration pages ----

TEST_F(LangMain, CalibrationPageOfTypes5And6NumbersByMethod) {
  struct Case {
    std::int32_t method;
    int lang;
    const char* name;
    const char* text;
  };
  // Method 1 starts the calibration factor at 2.2, methods 0 and -1 at 2.3. The later items depend
  // on the method as well: lbl_q_limit is 2.6 under method 0 and 2.8 under method 1. 7 and -1 try
  // values outside 0 to 2; 7 gives the bulk density the same 2.6 as method 2.
  const Case cases[] = {
      {0, de, "lbl_bront_td_cal_fact", "2.3. Kalibrierfaktor Kk (Ke, Kd)"},
      {0, de, "lbl_q_limit", "2.6. Q-Schwelle"},
      {0, en, "chk_ref_sens", "2.9. Ref. Sensor"},
      {1, de, "lbl_bront_td_cal_fact", "2.2. Kalibrierfaktor Kk (Ke, Kd)"},
      {1, de, "lbl_exp_d100", "2.5. Schüttdichte"},
      {1, fr, "lbl_unit_factor", "2.6. Unit factor"},
      {1, en, "lbl_bront_fall", "2.7. Fall height"},
      {1, de, "lbl_q_limit", "2.8. Q-Schwelle"},
      {1, fr, "lbl_d100_raw", "2.9. Densité en vrac (brute)"},
      {1, de, "chk_ref_sens", "2.11. Ref. Sensor"},
      {2, de, "lbl_exp_d100", "2.6. Schüttdichte"},
      {7, de, "lbl_exp_d100", "2.6. Schüttdichte"},
      {7, en, "lbl_unit_factor", "2.7. Unit factor"},
      {-1, fr, "lbl_bront_td_cal_fact", "2.3. Facteur de calibration Kk (Ke, Kd)"},
      {2, en, "chk_ref_sens", "2.11. Ref. Sensor"},
  };
  for (const auto& c : cases) {
    // The method is read from the calibration image during the call, so it has to be in place
    // before it.
    image::calib_regs[193] = c.method;
    set_lang_main(*main_form::Main_Form, c.lang);
    EXPECT_EQ(cap(c.name), c.text) << "method " << c.method;
  }
  // The rule runs for every sensor type; a method leaves the items it does not name as they were.
  image::sensor_type() = 0;
  image::calib_regs[193] = 1;
  set_lang_main(*main_form::Main_Form, en);
  // Method and language change together, so the language of a caption tells which call wrote it.
  // lbl_q_limit turns German with its new number; lbl_bront_fall and lbl_exp_d100 stay English
  // with the numbers of method 1.
  image::calib_regs[193] = 0;
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cap("lbl_q_limit"), "2.6. Q-Schwelle");
  EXPECT_EQ(cap("lbl_bront_fall"), "2.7. Fall height");
  EXPECT_EQ(cap("lbl_exp_d100"), "2.5. Bulk density");
}

TEST_F(LangMain, RopingGroupFollowsTheCalibrationPages) {
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cap("grp_rop_comp"), "2.5. Strähnenkompensation");
  EXPECT_EQ(cap("lbl_4_7_1"), "2.5.1. Förderart");
  // The group takes 2.5 while TabSheet6 is visible and 2.7 while it is hidden. Its sub-items take
  // over the group's number.
  tab("TabSheet6").set_tab_visible(false);
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cap("grp_rop_comp"), "2.7. Strähnenkompensation");
  EXPECT_EQ(cap("lbl_4_7_2"), "2.7.2. Intensität");
  EXPECT_EQ(cap("lbl_rop_ka"), "2.7.3. Ka");
  // The roping setter also works on its own. It looks at the tab's visibility itself, so no
  // set_lang_main call is needed after the tab changes.
  set_lang_rop_comp(*main_form::Main_Form, en);
  EXPECT_EQ(cap("grp_rop_comp"), "2.7. Roping Compenstion");
  EXPECT_EQ(cap("lbl_4_7_1"), "2.7.1. Conveyor");
  tab("TabSheet6").set_tab_visible(true);
  set_lang_rop_comp(*main_form::Main_Form, fr);
  EXPECT_EQ(cap("grp_rop_comp"), "2.5. Compensation des turbulences");
  EXPECT_EQ(cap("lbl_4_7_2"), "2.5.2. Intensité");
}

// ---- item lists ----

using Items = std::vector<std::string>;

TEST_F(LangMain, ReplacedListsKeepTheirLength) {
  // The lists are given known lengths first, because the setter overwrites items by position and
  // adds none. The roping list has five items and only four texts, so "6" must survive; in
  // cmb_brontf_calib only the third item has a translation.
  cmb("cmb_rop_comp").set_items({"2", "3", "4", "5", "6"});
  cmb("cmb_brontf_calib").set_items({"Tandor", "Tandix", "einzeln"});
  cmb("cmb_al1mode").set_items({"AST", "RST"});
  set_lang_main(*main_form::Main_Form, fr);
  EXPECT_EQ(cmb("cmb_rop_comp").items(),
            (Items{"OFF", "Pneumatique", "Chute libre", "Réglages Vantrel", "6"}));
  EXPECT_EQ(cmb("cmb_brontf_calib").items(), (Items{"Tandor", "Tandix", "separate"}));
  set_lang_main(*main_form::Main_Form, de);
  // The German text lacks the last point of "N.C." while the English has it. The two are compared
  // as they stand.
  EXPECT_EQ(cmb("cmb_al1mode").items(), (Items{"N.O.", "N.C"}));
  EXPECT_EQ(cmb("cmb_brontf_calib").items(), (Items{"Tandor", "Tandix", "einzeln"}));
  EXPECT_EQ(cmb("cmb_rop_comp").items(),
            (Items{"AUS", "pneumatisch", "gravimetrisch", "manuell", "6"}));
  set_lang_main(*main_form::Main_Form, en);
  EXPECT_EQ(cmb("cmb_al1mode").items(), (Items{"N.O.", "N.C."}));
}

TEST_F(LangMain, ItemListsPerLanguage) {
  struct Case {
    int lang;
    const char* name;
    Items items;
  };
  // These lists start from the items the window was created with. Some French ones keep English
  // words, such as "Flow value", "update" and "hold", and must match as written.
  const std::vector<Case> cases = {
      {de, "cmb_aout_fun2", {"Durchsatz", "Dichte", "Geschwindigkeit"}},
      {fr, "cmb_aout_fun3", {"Flow value", "Densité", "Vitesse"}},
      {en, "cmb_aout_al_mode", {"Alarm", "Freeze"}},
      {de, "cmb_imp_fun_1", {"Keine", "Reinigung", "Menge"}},
      {fr, "cmb_imp_fun_2", {"Aucune", "Nettoyage"}},
      {en, "cmb_cin_corr", {"OFF", "ON"}},
      {fr, "cmb_imp_p", {"secondes", "minutes", "heures"}},
      {de, "cmb_inp2_dir", {"direkt", "invertiert"}},
      {en, "cmb_inp1_dir", {"N.O.", "N.C."}},
      {de, "cmb_al_messw", {"aktualisieren", "halten"}},
      {fr, "cmb_al_messw", {"update", "hold"}},
      {fr, "cmb_al1sens_1", {"Aucune", "ERR", "PROC"}},
      {fr, "cmb_cal_mode", {"indépendante", "moyenne"}},
      {en, "cmb_dsp_warn", {"OFF", "ON"}},
      {de, "cmb_sens_avg_3", {"AUS", "EIN"}},
      {fr, "cmb_bront_conv", {"Chute libre", "glissière"}},
  };
  for (int lang : {de, en, fr}) {
    set_lang_main(*main_form::Main_Form, lang);
    for (const auto& c : cases) {
      if (c.lang != lang) continue;
      EXPECT_EQ(cmb(c.name).items(), c.items) << c.name;
    }
  }
}

TEST_F(LangMain, DigitalInputListsRefilledInGermanAndEnglishReplacedInFrench) {
  // One item is too short on purpose. German and English clear and refill these lists, so they
  // grow to three; French then finds three items to replace.
  for (const char* n : {"cmb_inp1_fun", "cmb_inp2_fun"}) cmb(n).set_items({"keine"});
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cmb("cmb_inp1_fun").items(), (Items{"keine", "reset Totalisator", "Autokalibration"}));
  set_lang_main(*main_form::Main_Form, fr);
  EXPECT_EQ(cmb("cmb_inp2_fun").items(), (Items{"Aucune", "Reset du totalisateur", "Auto-Cal"}));
  set_lang_main(*main_form::Main_Form, en);
  EXPECT_EQ(cmb("cmb_inp1_fun").items(), (Items{"none", "reset Totalizator", "Auto-Cal"}));
  set_lang_main(*main_form::Main_Form, de);
  EXPECT_EQ(cmb("cmb_inp2_fun").items(), (Items{"keine", "reset Totalisator", "Autokalibration"}));

  // French replaces in place: a one-item list stays one item long.
  cmb("cmb_inp1_fun").set_items({"keine"});
  set_lang_main(*main_form::Main_Form, fr);
  EXPECT_EQ(cmb("cmb_inp1_fun").items(), (Items{"Aucune"}));
}

TEST_F(LangMain, AlarmTypeListBySensorTypeAndFirmware) {
  struct Case {
    std::int32_t type, fw;
    int lang;
    Items items;
  };
  // Types 5 and 6 add "No Flow" whatever the firmware. Type 8 has it too and gains three more
  // entries from 630 on, so 629 gives four items and 630 gives seven. The remaining types stop at
  // MAX. The order makes the list shrink as well as grow on the same control, for example from
  // seven items to four to three.
  const Case cases[] = {
      {0, 630, de, {"keine", "MIN", "MAX"}},
      {5, 600, de, {"keine", "MIN", "MAX", "No Flow"}},
      {6, 630, fr, {"Aucune", "MIN", "MAX", "No Flow"}},
      {8, 620, en, {"none", "MIN", "MAX", "No Flow"}},
      {8, 630, en, {"none", "MIN", "MAX", "No Flow", "Flow", "Temp.MIN", "Temp.MAX"}},
      {8, 629, fr, {"Aucune", "MIN", "MAX", "No Flow"}},
      {9, 630, en, {"none", "MIN", "MAX"}},
      {7, 630, fr, {"Aucune", "MIN", "MAX"}},
  };
  for (const auto& c : cases) {
    image::sensor_type() = c.type;
    image::fw_version() = c.fw;
    set_lang_main(*main_form::Main_Form, c.lang);
    EXPECT_EQ(cmb("cmb_al1typ").items(), c.items) << "type " << c.type << " fw " << c.fw;
  }
}

// ---- through the layout and the refresh, as the window runs them ----

// The default image of a sensor type, laid out and shown in a language: the numbers must match
// what the layout left visible.
class LangMainLayout : public LangMain {
 protected:
  // Prepares the images and runs the window's own steps. Type and firmware are set after the
  // defaults are copied, so the copy cannot overwrite them. adapt_form comes before show_params,
  // because the numbers depend on what the layout leaves visible. The language is passed through
  // main_form::language, since set_lang_main is not called directly here.
  void show(std::int32_t type, std::int32_t fw, std::int32_t lang) {
    std::copy(image::param_defaults.begin(), image::param_defaults.end(),
              image::param_regs.begin());
    std::copy(image::calib_defaults.begin(), image::calib_defaults.end(),
              image::calib_regs.begin());
    image::sensor_type() = type;
    image::fw_version() = fw;
    main_form::language = lang;
    main_form::Main_Form->adapt_form();
    main_form::Main_Form->show_params();
  }
};

TEST_F(LangMainLayout, Type8From630ShowsTheTemperatureItemsAndTheOutputGroups47To49) {
  // No flag is set by hand here: the layout itself must show lbl_1_3 and hide lbl_aout_fun_1, and
  // the calibration item must still be 4.7.2 with no 4.7.1 in sight.
  show(8, 630, en);
  EXPECT_TRUE(ctl("lbl_1_3").visible());
  EXPECT_EQ(cap("lbl_1_3"), "1.3 Temperature unit");
  EXPECT_EQ(cap("lbl_quorin_buf"), "1.8 Filter Buffer");
  EXPECT_EQ(cap("lbl_quorin_flim"), "1.9 High pass filter");
  EXPECT_EQ(cap("lbl_3_4"), "4.5 Temperature 4mA");
  EXPECT_EQ(cap("grp_aout_1"), "4.7 Analog output 1");
  EXPECT_FALSE(ctl("lbl_aout_fun_1").visible());
  EXPECT_EQ(cap("lbl_3_7_1"), "4.7.2 Calibration 4mA");
  EXPECT_EQ(cmb("cmb_al1typ").count(), 7);
  // The same window is laid out again for older firmware, so the three extra alarm entries must
  // disappear.
  show(8, 620, en);
  EXPECT_EQ(cmb("cmb_al1typ").count(), 4);
}

TEST_F(LangMainLayout, StandardTypesNumberWhatTheirLayoutShows) {
  struct Case {
    std::int32_t type;
    int lang;
    std::vector<std::pair<const char*, const char*>> captions;
  };
  // The numbers reveal the layout. Type 0 has 1.4 for the decimal point, so its lbl_1_3 is shown,
  // and 8.1 for the language, so its digital-input tab is too. Type 2 has 1.3 and 7.1, so both are
  // hidden, and 7.3.3 for the backlight means no totaliser item. For type 5, lbl_q_limit at 2.6 is
  // the number that method 0 gives, here taken from the calibration defaults.
  const Case cases[] = {
      {0,
       de,
       {{"lbl_1_4", "1.4 Kommastelle"},
        {"lbl_1_8", "1.8 Schleichmenge (Low flow)"},
        {"grp_aout_1", "4.5 Analogausgang 1"},
        {"lbl_3_7_1", "4.5.1 Kalibrierung 4mA"},
        {"lbl_7_1", "8.1. Sprache - Auswerteeinheit"},
        {"lbl_7_3_3", "8.3.4. Backlight"},
        {"lbl_contrast_1", "8.3.5.Kontrast"},
        {"lbl_8_1_1", "9.1.1. Messbereich"}}},
      {2,
       fr,
       {{"lbl_1_4", "1.3 Position de la virgule"},
        {"lbl_quorin_flim", "1.8 Filtre pare haut"},
        {"lbl_3_8_1", "4.5.3 Calibration 20mA"},
        {"lbl_7_1", "7.1. Langue"},
        {"lbl_7_3_3", "7.3.3. Rétroéclairge"},
        {"lbl_contrast_1", "7.3.4. Contraste"},
        {"lbl_8_1_2", "8.1.2. Filtre de correction"}}},
      {5,
       de,
       {{"lbl_7_2_3", "7.2.1. Kalibrierung"},
        {"lbl_7_2_5", "7.2.3. Sensor"},
        {"lbl_q_limit", "2.6. Q-Schwelle"}}},
  };
  for (const auto& c : cases) {
    // The window is reused from case to case, so the layout must also undo what the type before it
    // had hidden or shown.
    show(c.type, 630, c.lang);
    for (const auto& [name, text] : c.captions) EXPECT_EQ(cap(name), text) << "type " << c.type;
  }
  show(5, 630, de);
  EXPECT_EQ(cmb("cmb_al1typ").items(), (Items{"keine", "MIN", "MAX", "No Flow"}));
}

}  // namespace
