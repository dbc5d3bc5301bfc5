#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "support/program_fixture.h"

namespace {

using forms::mrOk;
using main_form::Main_Form;

class EditingEndToEnd : public support::ProgramTest {
 protected:
  // Selects every page on the way to the control, outermost first, as a person clicks the tabs.
  void show_page_of(forms::TControl& c) {
    std::vector<forms::TTabSheet*> pages;
    for (forms::TControl* p = &c; p; p = p->parent())
      if (auto* t = dynamic_cast<forms::TTabSheet*>(p)) pages.insert(pages.begin(), t);
    for (forms::TTabSheet* t : pages) user.select_page(*t);
  }
  // A value typed into an edit and the edit left, with the locale's separator.
  void enter(forms::TEdit& e, std::string text) {
    for (char& ch : text)
      if (ch == ',') ch = image::decimal_sep[0];
    show_page_of(e);
    user.enter(e, text);
  }
  void choose_language(forms::TMenuItem& item) {
    user.right_click(*Main_Form->stb_stat, 450);
    user.choose(item);
  }
  std::string sep(std::string text) {
    for (char& ch : text)
      if (ch == ',') ch = image::decimal_sep[0];
    return text;
  }
};

// Read a unit, switch to English and French, edit values on several pages, program, read again:
// the unit holds the edited values and the pages show them.
TEST_F(EditingEndToEnd, EditedValuesReachTheUnitThroughLanguageChanges) {
  sim::Unit::Options o;
  o.sensor_type = 0;
  sim::Unit& u = start_unit(o);
  start_program();
  Main_Form->show();  // as the message loop shows the main window
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  ASSERT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
  user.clear_boxes();
  const std::string german_panel = Main_Form->stb_stat->panel_text(2);

  choose_language(*Main_Form->English1);
  EXPECT_EQ(main_form::language, 1);
  EXPECT_NE(Main_Form->stb_stat->panel_text(2), german_panel);
  show_page_of(*Main_Form->cmb_decp);
  user.pick(*Main_Form->cmb_decp, 1);
  enter(*Main_Form->txt_mes_end, "85,5");
  enter(*Main_Form->txt_filter, "2,57");  // cut to 2.5
  enter(*Main_Form->txt_aout_max, "20,5");

  choose_language(*Main_Form->Francaise1);
  EXPECT_EQ(main_form::language, 2);
  // The values entered in English are still shown after the refresh.
  EXPECT_EQ(Main_Form->txt_mes_end->text(), sep("85,5"));
  enter(*Main_Form->txt_pass, "1234");
  enter(*Main_Form->txt_cal_1_2, "12,3");
  enter(*Main_Form->txt_al1hyst, "3,5");
  user.click(*Main_Form->cmb_ovr_calib);  // the calibration point lives in the calibration block
  ASSERT_TRUE(Main_Form->cmb_ovr_calib->checked());
  EXPECT_TRUE(user.boxes().empty());

  user.answer(mrOk);
  user.click(*Main_Form->cmd_write);
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[1].text, vkd_messages::msg_table.msg_params_written);
  user.clear_boxes();

  struct Reg {
    int reg;
    std::uint16_t value;
  };
  for (Reg r : {Reg{2014, 1}, Reg{2016, 855}, Reg{2017, 25}, Reg{2037, 205}, Reg{2059, 1234},
                Reg{3007, 123}, Reg{2031, 35}})
    EXPECT_EQ(u.reg(r.reg), r.value) << "register " << r.reg;

  // The image replaced by the unit's again: the pages show what was programmed.
  image::param_regs[16] = 0;
  image::calib_regs[7] = 0;
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(Main_Form->txt_mes_end->text(), sep("85,5"));
  EXPECT_EQ(Main_Form->txt_filter->text(), sep("2,5"));
  EXPECT_EQ(Main_Form->txt_aout_max->text(), sep("20,5"));
  EXPECT_EQ(Main_Form->txt_pass->text(), "1234");
  EXPECT_EQ(Main_Form->txt_cal_1_2->text(), sep("12,3"));
  EXPECT_EQ(Main_Form->txt_al1hyst->text(), sep("3,5"));
}

// The language chosen from the status bar is saved at exit and in force at the next start.
TEST_F(EditingEndToEnd, TheChosenLanguageLastsIntoTheNextRun) {
  start_program();
  Main_Form->show();
  choose_language(*Main_Form->Francaise1);
  const std::string french_panel = Main_Form->stb_stat->panel_text(2);
  close_program();
  const std::string saved = read_settings();
  EXPECT_EQ(saved.substr(0, saved.find("||")), "0|1|1|2");

  forms::Application().destroy_forms();
  main_form::language = 0;
  start_program();
  EXPECT_EQ(main_form::language, 2);
  EXPECT_EQ(Main_Form->stb_stat->panel_text(2), french_panel);
}

// An assumed version lasts only until the next identification of a unit.
TEST_F(EditingEndToEnd, AReadPutsTheUnitsVersionInPlaceOfTheChosenOne) {
  sim::Unit::Options o;
  o.fw_version = 630;
  start_unit(o);
  start_program();
  Main_Form->show();
  user.right_click(*Main_Form->stb_stat, 300);
  user.choose(*Main_Form->Ver6001);
  EXPECT_EQ(image::fw_version(), 600);
  EXPECT_EQ(Main_Form->cmb_sens_mode->count(), 7);
  user.click(*Main_Form->cmd_read);
  EXPECT_EQ(image::fw_version(), 630);
  EXPECT_EQ(Main_Form->cmb_sens_mode->count(), 11);
}

}  // namespace
