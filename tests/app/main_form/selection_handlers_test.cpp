#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_form/entry_handlers_fixture.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace {

using main_form::TMain_Form;

class SelectionTest : public EditTest {};

// The choice of flow decimals is the whole register 2014: bits above bits 0 and 1 are cleared.
TEST_F(SelectionTest, FlowDecimalsWriteTheWholeRegister) {
  image::param_regs[14] = 0x7F0;
  image::param_regs[16] = 1000;
  app.user.pick(reveal(form->cmb_decp), 1);
  EXPECT_EQ(image::param_regs[14], 1);
  app.user.pick(*form->cmb_decp, 3);
  EXPECT_EQ(image::param_regs[14], 3);
  // The raw flow values are kept; only their decimal point moves.
  EXPECT_EQ(image::param_regs[16], 1000);
}

TEST_F(SelectionTest, UnitChoicesWriteTheirItemIndex) {
  struct Case {
    forms::TComboBox* TMain_Form::*combo;
    int item;
    int reg_index;
  };
  for (Case c : {Case{&TMain_Form::cmb_imp_p, 2, 41}, Case{&TMain_Form::cmb_imp_p, 0, 41},
                 Case{&TMain_Form::cmb_unit_sp, 2, 21}, Case{&TMain_Form::cmb_unit_sp, 1, 21},
                 Case{&TMain_Form::cmb_unit_temp, 1, 67}}) {
    forms::TComboBox& cmb = reveal(form.get()->*c.combo);
    image::param_regs[c.reg_index] = 9;
    app.user.pick(cmb, c.item);
    EXPECT_EQ(image::param_regs[c.reg_index], c.item) << cmb.name();
  }
}

// "Reset" puts the auto-calibration factor back to 1.00 in the image only.
TEST_F(SelectionTest, ResetOfTheAutoCalibrationSetsTheFactorToOne) {
  image::param_regs[54] = 137;
  app.user.click(reveal(form->cmd_reset_ac));
  EXPECT_EQ(image::param_regs[54], 100);
  EXPECT_EQ(form->pnl_ac_factor->caption(), "1,00");  // the pages are refreshed
}

// Register 2034 follows every change of the box, the user's and the program's.
TEST_F(SelectionTest, InitScreenRegisterEndsAsZeroOrOne) {
  forms::TCheckBox& box = reveal(form->chk_init_scr);
  box.set_checked(false);
  image::param_regs[34] = 5;
  box.set_checked(true);  // as a refresh does for a register that is not 0
  EXPECT_EQ(image::param_regs[34], 1);
  app.user.click(box);
  EXPECT_EQ(image::param_regs[34], 0);
  app.user.click(box);
  EXPECT_EQ(image::param_regs[34], 1);
}

// The user's tick sets bit 0 of register 3196 and keeps the rest; the untick clears the register
// and puts kc and kd back to 1.000; a box set by the refresh changes no register.
TEST_F(SelectionTest, ReferenceSensorTickUntickAndRefresh) {
  image::calib_regs[196] = 6;
  image::calib_regs[0] = 1234;
  image::calib_regs[1] = 2345;
  lay_out(5);
  app.user.select_page(*form->tab_calib_Brontf);
  forms::TCheckBox& box = *form->chk_ref_sens;
  ASSERT_FALSE(box.checked());

  app.user.click(box);
  EXPECT_EQ(image::calib_regs[196], 7);
  EXPECT_EQ(image::calib_regs[0], 1234);
  EXPECT_EQ(image::calib_regs[1], 2345);
  EXPECT_TRUE(form->cmb_ref_mode->visible());  // the layout followed

  app.user.click(box);
  EXPECT_EQ(image::calib_regs[196], 0);
  EXPECT_EQ(image::calib_regs[0], 1000);
  EXPECT_EQ(image::calib_regs[1], 1000);
  EXPECT_FALSE(form->cmb_ref_mode->visible());

  // A unit read with bit 0 set: the refresh ticks the box, the layout follows, and no register
  // changes.
  image::calib_regs[196] = 3;
  image::calib_regs[0] = 1500;
  image::calib_regs[1] = 900;
  form->show_params();
  EXPECT_TRUE(box.checked());
  EXPECT_TRUE(form->cmb_ref_mode->visible());
  EXPECT_EQ(image::calib_regs[196], 3);
  EXPECT_EQ(image::calib_regs[0], 1500);
  EXPECT_EQ(image::calib_regs[1], 900);
  // And one with bit 0 clear unticks it, again without touching the registers.
  image::calib_regs[196] = 2;
  form->show_params();
  EXPECT_FALSE(box.checked());
  EXPECT_FALSE(form->cmb_ref_mode->visible());
  EXPECT_EQ(image::calib_regs[196], 2);
  EXPECT_EQ(image::calib_regs[0], 1500);
  EXPECT_EQ(image::calib_regs[1], 900);
}

// A refresh ticks the box for any register value but 0, and the handler makes it 1; a box that
// is already ticked raises nothing and the value stays.
TEST_F(SelectionTest, RefreshOfTheInitScreenBox) {
  lay_out(0);
  ASSERT_FALSE(form->chk_init_scr->checked());
  image::param_regs[34] = 5;
  form->show_params();
  EXPECT_TRUE(form->chk_init_scr->checked());
  EXPECT_EQ(image::param_regs[34], 1);
  image::param_regs[34] = 5;
  form->show_params();
  EXPECT_EQ(image::param_regs[34], 5);
}

// Another number of decimals moves the decimal point of every raw flow value.
TEST_F(SelectionTest, FlowDecimalsMoveTheDecimalPointOfStoredValues) {
  image::param_regs[16] = 1000;
  lay_out(0);
  const char* expected[] = {"1000", "100,0", "10,00", "1,000"};
  for (int d : {1, 2, 0, 3}) {
    app.user.pick(reveal(form->cmb_decp), d);
    EXPECT_EQ(form->txt_mes_end->text(), expected[d]);
    EXPECT_EQ(image::param_regs[16], 1000);
  }
}

// cmb_aout_al_mode has no handler: a refresh before the next copy into the image shows the
// stored selection again; leaving a control that copies the selections stores it.
TEST_F(SelectionTest, AlarmModeOfTheOutputsReachesTheImageWithTheNextReadBack) {
  image::param_regs[38] = 0;
  lay_out(0);
  forms::TComboBox& mode = reveal(form->cmb_aout_al_mode);
  app.user.pick(mode, 1);
  app.user.pick(reveal(form->cmb_decp), 1);
  EXPECT_EQ(mode.item_index(), 0);
  EXPECT_EQ(image::param_regs[38], 0);

  app.user.pick(reveal(form->cmb_aout_al_mode), 1);
  app.user.focus(reveal(form->cmb_aout_fun1));
  park();  // leaves cmb_aout_fun1
  EXPECT_EQ(image::param_regs[38], 1);
  app.user.pick(reveal(form->cmb_decp), 2);
  EXPECT_EQ(form->cmb_aout_al_mode->item_index(), 1);
}

// Register 2030 keeps its raw value through a change of the alarm type; the editor that becomes
// visible shows it with its own decimals.
TEST_F(SelectionTest, AlarmTypeShowsTheAlarmValueInTheEditorOfTheType) {
  image::param_regs[14] = 2;
  image::param_regs[30] = 250;
  lay_out(8);  // the temperature alarms are those of type 8
  struct Case {
    int type;
    forms::TEdit* TMain_Form::*editor;
    const char* shown;
  };
  for (Case c :
       {Case{5, &TMain_Form::txt_altemp_val, "25,0"}, Case{3, &TMain_Form::txt_alflow_val, "250"},
        Case{1, &TMain_Form::txt_al1val, "2,50"}}) {
    forms::TComboBox& types = reveal(form->cmb_al1typ);
    ASSERT_GT(types.count(), c.type);
    app.user.pick(types, c.type);
    forms::TEdit& e = *(form.get()->*c.editor);
    EXPECT_EQ(image::param_regs[28], c.type);
    EXPECT_TRUE(e.visible()) << e.name();
    EXPECT_EQ(e.text(), c.shown) << e.name();
    EXPECT_EQ(image::param_regs[30], 250);
  }
}

// Choosing the sensor type copies it into the image and lays the pages out for it.
TEST_F(SelectionTest, SensorTypeSelectionLaysThePagesOutAgain) {
  lay_out(0);
  forms::TComboBox& types = reveal(form->cmb_sens_mode);
  ASSERT_GT(types.count(), 5);
  app.user.pick(types, 5);
  EXPECT_EQ(image::sensor_type(), 5);
  EXPECT_TRUE(form->tab_calib_Brontf->tab_visible());
  EXPECT_TRUE(form->cmb_ovr_calib->checked());
  app.user.pick(reveal(form->cmb_sens_mode), 0);
  EXPECT_EQ(image::sensor_type(), 0);
  EXPECT_FALSE(form->tab_calib_Brontf->tab_visible());
}

// The reference mode and the pulse function change the layout only: values stored behind the
// pages are not shown. The reference mode is copied into the image at once; the pulse function
// follows its list and reaches register 2023 when the list is left.
TEST_F(SelectionTest, ReferenceModeAndPulseFunctionLayThePagesOutWithoutARefresh) {
  image::calib_regs[196] = 1;
  image::calib_regs[197] = 0;
  image::param_regs[17] = 50;
  lay_out(5);
  ASSERT_TRUE(form->cmd_man_comp->visible());
  image::param_regs[17] = 77;
  app.user.pick(reveal(form->cmb_ref_mode), 1);
  EXPECT_EQ(image::calib_regs[197], 1);
  EXPECT_FALSE(form->cmd_man_comp->visible());
  app.user.pick(reveal(form->cmb_ref_mode), 0);
  EXPECT_EQ(image::calib_regs[197], 0);
  EXPECT_TRUE(form->cmd_man_comp->visible());
  EXPECT_EQ(form->txt_filter->text(), "5,0");

  image::param_regs[23] = 0;
  lay_out(0);
  forms::TComboBox& fun =
      form->cmb_imp_fun_1->visible() ? *form->cmb_imp_fun_1 : *form->cmb_imp_fun_2;
  ASSERT_FALSE(form->txt_imp_cycle->enabled());
  image::param_regs[17] = 88;
  app.user.pick(reveal(&fun), 1);  // cleaning: period and duration
  EXPECT_TRUE(form->txt_imp_cycle->enabled());
  EXPECT_TRUE(form->txt_imp_len->enabled());
  EXPECT_EQ(image::param_regs[23], 0);
  EXPECT_EQ(form->txt_filter->text(), "7,7");
  park();
  EXPECT_EQ(image::param_regs[23], 1);
}

// Another page re-applies the layout but shows no new values.
TEST_F(SelectionTest, PageChangeShowsNoNewValues) {
  image::param_regs[17] = 50;
  lay_out(0);
  ASSERT_EQ(form->txt_filter->text(), "5,0");
  image::param_regs[17] = 77;
  for (forms::TTabSheet* page : form->pagecontrol1->pages())
    if (page->tab_visible() && page != form->pagecontrol1->active_page()) {
      app.user.select_page(*page);
      break;
    }
  app.user.select_page(*form->TabSheet1);
  EXPECT_EQ(form->txt_filter->text(), "5,0");
}

// The number of points shows the rows of the calibration tables at once; the register follows
// when the list is left.
TEST_F(SelectionTest, NumberOfPointsShowsTheRowsAtOnce) {
  image::calib_regs[2] = 5;
  lay_out(0);
  forms::TComboBox& pts = reveal(form->cmb_cal_pts3);
  ASSERT_TRUE(form->txt_cal_1_5->visible());
  app.user.pick(pts, 0);
  EXPECT_FALSE(form->txt_cal_1_3->visible());
  EXPECT_FALSE(form->txt_cal_1_5->visible());
  EXPECT_EQ(image::calib_regs[2], 5);
  park();
  EXPECT_EQ(image::calib_regs[2], 2);

  // The Tandor and expert tables likewise: row 1 always, rows 2 to 5 by the number of points.
  image::calib_regs[194] = 5;
  lay_out(5);
  forms::TComboBox& td = reveal(form->cmb_bront_pts);
  ASSERT_TRUE(form->txt_td_val_5->visible());
  app.user.pick(td, 1);
  EXPECT_TRUE(form->txt_td_val_1->visible());
  EXPECT_TRUE(form->txt_td_val_2->visible());
  EXPECT_FALSE(form->txt_td_val_3->visible());
  EXPECT_FALSE(form->txt_td_val_5->visible());
  EXPECT_EQ(image::calib_regs[194], 5);
  park();
  EXPECT_EQ(image::calib_regs[194], 2);
}

// Each key typed into the flow unit shows in the unit captions before the text is stored.
TEST_F(SelectionTest, TypingTheFlowUnitUpdatesTheUnitCaptionsAtEachKey) {
  image::param_regs[41] = 2;
  image::regs_from_text(0, 2, "kg");
  lay_out(0);
  forms::TEdit& unit = reveal(form->txt_unit_p);
  app.user.retype(unit, "t");
  EXPECT_EQ(form->lbl_unit_me->caption(), "[t/h]");
  app.user.type(unit, "on");
  EXPECT_EQ(form->lbl_unit_me->caption(), "[ton/h]");
  EXPECT_EQ(image::regs_to_text(0, 2), "kg  ");
  park();
  EXPECT_EQ(image::regs_to_text(0, 2), "ton ");
}

// Selections that live in the calibration block tick "overwrite calibration"; nothing unticks it.
TEST_F(SelectionTest, CalibrationBlockSelectionsTickOverwriteCalibration) {
  for (forms::TComboBox* TMain_Form::*combo :
       {&TMain_Form::cmb_sens_mode, &TMain_Form::cmb_cal_mode, &TMain_Form::cmb_brontf_calib,
        &TMain_Form::cmb_sens_avg_1, &TMain_Form::cmb_sens_avg_2, &TMain_Form::cmb_sens_avg_3}) {
    forms::TComboBox& cmb = reveal(form.get()->*combo);
    form->cmb_ovr_calib->set_checked(false);
    app.user.pick(cmb, 1);
    EXPECT_TRUE(form->cmb_ovr_calib->checked()) << cmb.name();
  }
  // Other selections leave it as it is.
  app.user.pick(reveal(form->cmb_decp), 2);
  app.user.pick(reveal(form->cmb_al1typ), 1);
  EXPECT_TRUE(form->cmb_ovr_calib->checked());
  form->cmb_ovr_calib->set_checked(false);
  app.user.pick(*form->cmb_al1typ, 0);
  app.user.pick(reveal(form->cmb_unit_temp), 1);
  EXPECT_FALSE(form->cmb_ovr_calib->checked());
}

// The separator key passes in the flow-scaled edits only while the flow values have decimals;
// the minus sign always; a second separator never.
TEST_F(SelectionTest, KeyFiltersFollowTheFlowDecimals) {
  forms::TEdit& flow = reveal(form->txt_mes_anf);
  forms::TEdit& dp = reveal(form->txt_filter);
  forms::TEdit& integer = reveal(form->txt_pass);
  app.user.pick(reveal(form->cmb_decp), 0);
  for (forms::TEdit* e : {&flow, &dp, &integer}) e->set_text("1");
  EXPECT_EQ(flow.user_key(U','), 0u);
  EXPECT_EQ(dp.user_key(U','), U',');
  EXPECT_EQ(integer.user_key(U','), 0u);

  app.user.pick(*form->cmb_decp, 2);
  flow.set_text("1");
  EXPECT_EQ(flow.user_key(U','), U',');
  EXPECT_EQ(flow.text(), "1,");
  EXPECT_EQ(flow.user_key(U','), 0u);
  for (forms::TEdit* e : {&flow, &dp, &integer}) {
    EXPECT_EQ(e->user_key(U'-'), U'-') << e->name();
    EXPECT_EQ(e->user_key(U'x'), 0u) << e->name();
    EXPECT_EQ(e->user_key(U'7'), U'7') << e->name();
    EXPECT_EQ(e->user_key(U'\b'), U'\b') << e->name();
  }
  // A separator is refused while the edit holds one, even if a selection would replace it.
  dp.set_text("2,5");
  EXPECT_EQ(dp.user_key(U','), 0u);
}

}  // namespace
