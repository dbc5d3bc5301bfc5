/*
 * Checks which controls and tab pages the form shows and enables, and which captions it sets,
 * after adapt_form has run for a given sensor type. The inputs are shared globals: the sensor
 * type, the firmware version, the port and parameter flags, and a few registers. A test sets these
 * first, calls adapt, and then reads the widgets back. The form is not rebuilt between the cases
 * of a loop, so each case starts from the layout the previous one left. Some tests rely on this to
 * show that a step which does not apply leaves a control untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "pages_fixture.h"

using namespace forms;
using main_form::Main_Form;

namespace {

class AdaptTest : public PagesTest {
 protected:
  // kTabs names its pages by string; the typed lookup gives access to tab_visible, which is a
  // separate property from the visible() checked on ordinary controls.
  forms::TTabSheet* tab(const std::string& name) { return f->find_as<forms::TTabSheet>(name); }
  // The type is written to the shared image before the form is laid out and stays there
  // afterwards. Firmware, registers and list selections have to be set before this call, because
  // the layout is worked out during it.
  void adapt(int type) {
    image::sensor_type() = type;
    f->adapt_form();
  }
  static void set(int r, int v) { R(r) = v; }
};

// Sensor types in the order of the expectation strings; 11 and -1 lie outside the codes.
constexpr std::array<int, 13> kTypes{0, 1, 2, 9, 10, 8, 3, 4, 7, 5, 6, 11, -1};

// Character i of by_type belongs to kTypes[i]. In "vvhhhhhhvvvvv" positions 0 and 1 are v, so
// types 0 and 1 show the control; positions 2 to 7 hide it for types 2, 9, 10, 8, 3 and 4; the
// rest show it again. A string needs all 13 characters, since the loop indexes it without a length
// check. A reordering of kTypes means reordering every string.
struct Expect {
  const char* name;
  const char* by_type;  // per kTypes: v visible / h hidden / . not looked at
};

// Firmware 6.30, single-sensor calibration (3191 = 0), multi-point method (3193 = 0), no reference
// sensor, alarm type 0.
const std::vector<Expect> kVisible{
    {"txt_unit_p", "vvhhhhhhvvvvv"},       {"txt_unit_l", "hhvvvvhvhhhhh"},
    {"cmb_unit_sp", "hhhhhhvhhhhhh"},      {"lbl_1_3", "vvhhhvhhvvvvv"},
    {"cmb_unit_temp", "hhhhhvhhhhhhh"},    {"cmb_imp_p", "vvhhhhhhvvvvv"},
    {"cmb_imp_fun_1", "vvhhhhhhvvvvv"},    {"cmb_imp_fun_2", "hhvvvvvvhhhhh"},
    {"txt_lo_flow", "vvhhhhhhvvvvv"},      {"lbl_5_4", "vvhhhhhhvvvvv"},
    {"m3_lbl_4_2", "vvvvvvhvv..vv"},       {"m3_lbl_4_3", "vvvvvvhvv..vv"},
    {"txt_cal_filt3", "vvvvvvhvv..vv"},    {"cmb_cal_pts3", "vvvvvvhvv..vv"},
    {"PageControl2", "vvvvvvhvv..vv"},     {"grp_rop_comp", "vhhhhhhhhvvvv"},
    {"grp_sens_3", "vvvvvvhhh..vv"},       {"grp_sens_2", "vvvvvvhvh..vv"},
    {"lbl_srvc_t2", "vhhhhhvvv..vv"},      {"pnl_s1_temp", "vhhhhhvvv..vv"},
    {"chk_s2_0200", "vhhhhhvvv..vv"},      {"chk_s3_0400", "vhhhhhvvv..vv"},
    {"lbl_7_2_1", "vvvvvvvvvhhvv"},        {"cmb_sens_avg_1", "vvvvvvvvvhhvv"},
    {"lbl_7_2_2", "vvvvvvhvhhhvv"},        {"cmb_sens_avg_2", "vvvvvvhvhhhvv"},
    {"lbl_7_2_3", "vvvvvvhhhvvvv"},        {"cmb_sens_avg_3", "vvvvvvhhhhhvv"},
    {"lbl_7_2_4", "vvvvvvhhhhhvv"},        {"cmb_cal_mode", "vvvvvvhhhhhvv"},
    {"lbl_7_3_2", "vvhhhhhhvvvvv"},        {"cmb_dsp_total", "vvhhhhhhvvvvv"},
    {"cmb_brontf_calib", "hhhhhhhhhvvhh"}, {"txt_vel_r0", "hhhhhhhhhvvhh"},
    {"txt_vel_r100", "hhhhhhhhhvvhh"},     {"cmb_aout_fun2", "hhhhhhhhhvvhh"},
    {"txt_temp_r0", "hhhhhvhhhhhhh"},      {"lbl_3_4", "hhhhhvhhhvvhh"},
    {"Label6", "hhhhhvhhhvvhh"},           {"lbl_2_1_7", "hhhvvvhhhhhhh"},
    {"cmb_al_messw", "hhhvvvhhhhhhh"},     {"chk_s1_0002", "vvvhhhvvvvvvv"},
    {"chk_s2_0020", "vvvhhhvvvvvvv"},      {"chk_s3_0100", "vvvhhhvvvvvvv"},
    {"lbl_htype_2", "hhhvvvhhhhhhh"},      {"txt_htype_3", "hhhvvvhhhhhhh"},
    {"txt_maxt_1", "hhhhhhhhhhhhh"},       {"txt_quorin_buff", "hhhvvvhhhhhhh"},
    {"lbl_quorin_smp", "hhhvvvhhhhhhh"},   {"lbl_quorin_lim_unit", "hhhvvvhhhhhhh"},
};
// The dots stand at positions 9 and 10, types 5 and 6. Those types leave these pages as they were,
// so the result depends on the layout before, and StepsATypeDoesNotNameKeepTheirState covers it
// instead.
const std::vector<Expect> kTabs{
    {"tab_din", "vvhhhhhhhhhvv"},
    {"tab_calib_sep", "vvvvvvvvvhhvv"},
    {"tab_calib_Brontf", "hhhhhhhhhvvhh"},
    {"TabSheet8", "vvvvvvhhh..vv"},
    {"TabSheet10", "vvvvvvhhh..vv"},
    {"TabSheet6", "hhhhhhhvv..hh"},
    {"tab_autocalib", "vvhhhhhhhhhvv"},
    {"tab_sens_stat_std", "vvvvvvvvvhhvv"},
    {"tab_sens_stat_brontf", "hhhhhhhhhvvhh"},
};

// Every sensor type once from the state at creation and once after every other type, so that a
// step a type leaves alone cannot pass by luck.
TEST_F(AdaptTest, VisibilityAndTabsByEverySensorType) {
  // The value -99 is no sensor type but means that no adapt comes in between. In that pass each
  // type follows directly on its predecessor in kTypes; in the other passes it follows on the
  // layout of type 0, 3, 5 or 8.
  for (int before : {-99, 0, 3, 5, 8}) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
      if (before != -99) adapt(before);
      // Type 7 changes register 3191 from 0 to 1 as a side effect. Without this reset the types
      // after it in kTypes would run in averaged mode, and type 11, for example, would hide
      // TabSheet8 where the table expects it visible.
      image::calib_regs[191] = 0;
      adapt(kTypes[i]);
      const std::string ctx =
          "type " + std::to_string(kTypes[i]) + " after " + std::to_string(before);
      for (const Expect& e : kVisible) {
        const char want = e.by_type[i];
        if (want == '.') continue;
        EXPECT_EQ(ctl(e.name)->visible(), want == 'v') << e.name << ", " << ctx;
      }
      for (const Expect& e : kTabs) {
        const char want = e.by_type[i];
        if (want == '.') continue;
        EXPECT_EQ(tab(e.name)->tab_visible(), want == 'v') << e.name << ", " << ctx;
      }
      // The first sensor selector is enabled for the types with three sensors.
      EXPECT_EQ(f->cmb_sens_avg_1->enabled(), std::string("eeeeeedddddee").at(i) == 'e') << ctx;
    }
  }
}

// The captions of the 0020 and 0040 boxes change as a pair, and alike for all three sensors. Types
// 1, 2, 10 and 8 take one pair; types 0, 3, 4, 7 and the out-of-range -1 take the other.
TEST_F(AdaptTest, StatusBoxCaptionsByType) {
  struct Case {
    int type;
    const char* c0020;
    const char* c0040;
  };
  for (const Case& c :
       {Case{0, "SYS_SRAM_ERR", "SYS_TEMP_NODA"}, Case{1, "SYS_VITAL_ERR", "SYS_ADS_BUSY"},
        Case{2, "SYS_VITAL_ERR", "SYS_ADS_BUSY"}, Case{10, "SYS_VITAL_ERR", "SYS_ADS_BUSY"},
        Case{8, "SYS_VITAL_ERR", "SYS_ADS_BUSY"}, Case{3, "SYS_SRAM_ERR", "SYS_TEMP_NODA"},
        Case{4, "SYS_SRAM_ERR", "SYS_TEMP_NODA"}, Case{7, "SYS_SRAM_ERR", "SYS_TEMP_NODA"},
        Case{-1, "SYS_SRAM_ERR", "SYS_TEMP_NODA"}}) {
    // Type 0 gives the SRAM pair and type 1 the VITAL pair. Starting from the opposite one means
    // that a type which failed to write its captions would be caught, not pass on leftovers.
    adapt(std::string(c.c0020) == "SYS_VITAL_ERR" ? 0 : 1);  // start from the other caption
    adapt(c.type);
    for (const char* n : {"chk_s1_0020", "chk_s2_0020", "chk_s3_0020"})
      EXPECT_EQ(ctl(n)->caption(), c.c0020) << n << " type " << c.type;
    for (const char* n : {"chk_s1_0040", "chk_s2_0040", "chk_s3_0040"})
      EXPECT_EQ(ctl(n)->caption(), c.c0040) << n << " type " << c.type;
  }
}

// Types 5 and 6 leave the standard calibration and status controls as an earlier layout left them;
// the other types leave the controls of the type 5/6 calibration page alone.
TEST_F(AdaptTest, StepsATypeDoesNotNameKeepTheirState) {
  const std::vector<std::string> kept{"m3_lbl_4_2", "PageControl2", "grp_sens_2",
                                      "grp_sens_3", "pnl_s1_temp",  "chk_s1_0400"};
  // The three starting types leave different patterns behind: pnl_s1_temp is visible after 3 and 4
  // but hidden after 1, while m3_lbl_4_2 is hidden after 3 and visible after 1 and 4. A type that
  // forced a fixed value instead of keeping the state would therefore fail for at least one start.
  for (int before : {3, 1, 4}) {
    for (int type : {5, 6}) {
      // Repeated inside the inner loop so that type 6 also starts from the earlier layout and not
      // from what type 5 left.
      adapt(before);
      std::vector<bool> was;
      for (const auto& n : kept) was.push_back(ctl(n)->visible());
      const bool page8 = f->TabSheet8->tab_visible(), page6 = f->TabSheet6->tab_visible();
      const std::string caption = f->chk_s2_0020->caption();
      adapt(type);
      for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(ctl(kept[i])->visible(), was[i]) << kept[i] << " " << before << "->" << type;
      EXPECT_EQ(f->TabSheet8->tab_visible(), page8);
      EXPECT_EQ(f->TabSheet6->tab_visible(), page6);
      EXPECT_EQ(f->chk_s2_0020->caption(), caption);
    }
  }
  // Single points with firmware 6.30: the expert page alone, the four adjust buttons hidden.
  set(3193, 2);
  adapt(5);
  // These two asserts secure the starting point. If type 5 had not shown the expert page and
  // hidden the buttons, the loop below could pass without proving that the other types leave them
  // alone.
  ASSERT_TRUE(f->tab_expert->tab_visible());
  ASSERT_FALSE(f->cmd_brontf_empty->visible());
  for (int type : {0, 3, 8, 7}) {
    adapt(type);
    EXPECT_TRUE(f->tab_expert->tab_visible()) << type;
    EXPECT_FALSE(f->tab_Tandor->tab_visible()) << type;
    EXPECT_FALSE(f->cmd_brontf_empty->visible()) << type;
    // Method 2 on this firmware, with the reference box unticked, enables the field under type 5;
    // the other types must not disable it again.
    EXPECT_TRUE(f->txt_brontf_kc->enabled()) << type;
  }
}

TEST_F(AdaptTest, CalibrationPagesFollowTheCalibrationMode) {
  // The two page flags are not opposites: type 3 with mode 1 shows neither the three single pages
  // nor the averaged one. The field mode_after is what register 3191 holds after adapt, which
  // differs from mode for type 7 alone.
  struct Case {
    int type, mode;
    bool single_pages, averaged_page;
    int mode_after;
  };
  // For types 0, 1, 2 and 11 a mode of 0 gives the single pages and the non-zero modes tried here,
  // 1, 2 and 5, give the averaged page. Type 4 shows the averaged page even at mode 0 and leaves
  // the register at 0, whereas type 7 shows it and raises the register to 1.
  for (const Case& c :
       {Case{0, 0, true, false, 0}, Case{0, 1, false, true, 1}, Case{1, 2, false, true, 2},
        Case{2, 1, false, true, 1}, Case{8, 0, true, false, 0}, Case{3, 1, false, false, 1},
        Case{4, 0, false, true, 0}, Case{7, 0, false, true, 1}, Case{11, 5, false, true, 5}}) {
    set(3191, c.mode);
    adapt(c.type);
    for (TTabSheet* t : {f->TabSheet8, f->TabSheet9, f->TabSheet10})
      EXPECT_EQ(t->tab_visible(), c.single_pages)
          << t->name() << " type " << c.type << " mode " << c.mode;
    EXPECT_EQ(f->TabSheet6->tab_visible(), c.averaged_page)
        << "type " << c.type << " mode " << c.mode;
    EXPECT_EQ(image::C(3191), c.mode_after) << "type " << c.type;
  }
}

// The register has to change and not just the page, because type 7 hides the mode list and so
// leaves the user no way to select the averaged mode there.
TEST_F(AdaptTest, TypeSevenAlwaysWorksAveraged) {
  set(3191, 0);
  adapt(7);
  EXPECT_EQ(image::C(3191), 1);
  EXPECT_TRUE(f->TabSheet6->tab_visible());
  EXPECT_FALSE(f->TabSheet8->tab_visible());
  EXPECT_FALSE(f->cmb_cal_mode->visible());
  // Visible and enabled are set independently: the selector stays on view but cannot be changed.
  EXPECT_TRUE(f->cmb_sens_avg_1->visible());
  EXPECT_FALSE(f->cmb_sens_avg_1->enabled());
}

// The firmware number is the version times one hundred, so 630 is 6.30. The three flags are
// separate because the types differ: from 630 on, type 8 gets all three groups, while types 9 and
// 10 get just the messw items.
struct FwCase {
  int type, fw;
  bool temp_unit, temp_range, messw;
};

TEST_F(AdaptTest, FirmwareThresholdsOfTheTemperatureItems) {
  // The pairs 629 and 630 pin the threshold as inclusive for types 8 and 10. Type 0 at 630 shows
  // that the firmware alone is not enough.
  for (const FwCase& c : {FwCase{8, 629, false, false, false}, FwCase{8, 630, true, true, true},
                          FwCase{8, 700, true, true, true}, FwCase{9, 630, false, false, true},
                          FwCase{10, 630, false, false, true}, FwCase{10, 629, false, false, false},
                          FwCase{0, 630, false, false, false}}) {
    image::fw_version() = c.fw;
    // The unit is chosen before adapt because the captions of Label4 and Label6 are expected to
    // match it; with item 1 they read [°F].
    f->cmb_unit_temp->set_item_index(1);
    adapt(c.type);
    const std::string ctx = "type " + std::to_string(c.type) + " fw " + std::to_string(c.fw);
    EXPECT_EQ(f->cmb_unit_temp->visible(), c.temp_unit) << ctx;
    // This label also belongs to type 0, which shows it without the temperature unit list, hence
    // the extra condition.
    EXPECT_EQ(f->lbl_1_3->visible(), c.type == 0 || c.temp_unit) << ctx;
    EXPECT_EQ(f->txt_temp_r0->visible(), c.temp_range) << ctx;
    EXPECT_EQ(f->txt_temp_r100->visible(), c.temp_range) << ctx;
    EXPECT_EQ(f->lbl_3_5->visible(), c.temp_range) << ctx;
    EXPECT_FALSE(f->txt_vel_r0->visible()) << ctx;
    EXPECT_FALSE(f->cmb_aout_fun1->visible()) << ctx;
    EXPECT_EQ(f->cmb_al_messw->visible(), c.messw) << ctx;
    EXPECT_EQ(f->lbl_2_1_7->visible(), c.messw) << ctx;
    // The captions are compared just for cases that show the range; for the others this test makes
    // no claim about the text.
    if (c.temp_range) {
      EXPECT_EQ(f->Label4->caption(), "[°F]");
      EXPECT_EQ(f->Label6->caption(), "[°F]");
    }
  }
}

// Label4, Label6, lbl_3_4 and lbl_3_5 are shared with the temperature range of type 8. Visibility
// alone would not tell the two ranges apart, so the captions are checked too: [m/s] here against
// [°F] there.
TEST_F(AdaptTest, VelocityRangeOfTypesFiveAndSix) {
  adapt(5);
  for (const char* n : {"lbl_3_4", "txt_vel_r0", "Label4", "lbl_3_5", "txt_vel_r100", "Label6",
                        "lbl_aout_fun_1", "cmb_aout_fun1", "lbl_aout_fun_3", "cmb_aout_fun3"})
    EXPECT_TRUE(ctl(n)->visible()) << n;
  EXPECT_FALSE(f->txt_temp_r0->visible());
  EXPECT_EQ(f->Label4->caption(), "[m/s]");
  EXPECT_EQ(f->Label6->caption(), "[m/s]");
}

// At most one of the three page flags is true per method. The field groups overlap instead:
// q_limit goes with methods 0 and 1, fall with method 1, and density with methods 1 and 2.
struct MethodCase {
  int method;
  bool tandor, tdfull, expert;
  bool q_limit, fall, density;
};

TEST_F(AdaptTest, CalibrationMethodOfTypesFiveAndSix) {
  for (const MethodCase& c : {MethodCase{0, true, false, false, true, false, false},
                              MethodCase{1, false, true, false, true, true, true},
                              MethodCase{2, false, false, true, false, false, true}}) {
    set(3193, c.method);
    adapt(5);
    const std::string ctx = "method " + std::to_string(c.method);
    EXPECT_EQ(f->tab_Tandor->tab_visible(), c.tandor) << ctx;
    EXPECT_EQ(f->tab_cal_tdfull->tab_visible(), c.tdfull) << ctx;
    EXPECT_EQ(f->tab_expert->tab_visible(), c.expert) << ctx;
    for (const char* n : {"txt_q_limit", "lbl_q_lim_u", "lbl_q_limit"})
      EXPECT_EQ(ctl(n)->visible(), c.q_limit) << n << " " << ctx;
    for (const char* n : {"lbl_bront_fall", "txt_bront_fall", "lbl_bront_fall_u", "txt_fix_speed",
                          "lbl_fix_speed_u"})
      EXPECT_EQ(ctl(n)->visible(), c.fall) << n << " " << ctx;
    // The point-count controls are the exact inverse of the fall-height group, so methods 0 and 2
    // show them and method 1 does not.
    for (const char* n : {"lbl_bront_pts", "cmb_bront_pts"})
      EXPECT_EQ(ctl(n)->visible(), !c.fall) << n << " " << ctx;
    for (const char* n : {"lbl_exp_d100", "txt_exp_d100", "lbl_exp_d100_unit", "lbl_unit_factor",
                          "txt_unit_factor", "lbl_unit_fact_unit"})
      EXPECT_EQ(ctl(n)->visible(), c.density) << n << " " << ctx;
    // The adjust-button rule comes last: Full stays visible with the fall height shown.
    EXPECT_EQ(f->cmd_brontf_full->visible(), c.method != 2) << ctx;
  }
  // A method outside 0..2 changes none of the method pages and field groups.
  set(3193, 7);
  // The loop ended with method 2, so the expectations below are its leftovers: expert page shown,
  // q-limit hidden, unit factor shown. The buttons are the exception, since their rule asks just
  // whether the method is 2 and is evaluated again.
  adapt(5);
  EXPECT_TRUE(f->tab_expert->tab_visible());
  EXPECT_FALSE(f->tab_Tandor->tab_visible());
  EXPECT_FALSE(f->txt_q_limit->visible());
  EXPECT_TRUE(f->txt_unit_factor->visible());
  EXPECT_TRUE(f->cmd_brontf_full->visible());  // not method 2: the buttons come back
}

TEST_F(AdaptTest, ConveyingKindOfTypesFiveAndSix) {
  adapt(6);
  EXPECT_FALSE(f->cmb_bront_conv->visible());
  EXPECT_TRUE(f->txt_dens_conv->visible());
  // Running type 5 straight after type 6 makes both controls change over, so each type has to show
  // one and hide the other.
  adapt(5);
  EXPECT_TRUE(f->cmb_bront_conv->visible());
  EXPECT_FALSE(f->txt_dens_conv->visible());
}

// The flags follow from the inputs in steps. The box chk appears from firmware 620. The reference
// group needs chk and a non-zero 3196, and man_comp also needs 3197 to be 0. The buttons vanish
// when the method is 2 and chk is shown unticked, and k_enabled is their opposite. The flag d100
// depends on firmware 630 alone.
struct RefCase {
  int fw, r3196, r3197;
  bool ticked;
  int method;
  bool chk, ref_group, man_comp, buttons, k_enabled, d100;
};

TEST_F(AdaptTest, ReferenceSensorAndAdjustButtonsByFirmware) {
  for (const RefCase& c : {
           //     fw 3196 3197 tick meth  chk  group  man  buttons k_en  d100
           RefCase{630, 0, 0, false, 2, true, false, false, false, true, true},
           RefCase{619, 0, 0, false, 2, false, false, false, true, false, false},
           RefCase{620, 0, 0, false, 2, true, false, false, false, true, false},
           RefCase{629, 1, 0, false, 2, true, true, true, false, true, false},
           RefCase{630, 1, 1, false, 2, true, true, false, false, true, true},
           RefCase{630, 3, 0, true, 2, true, true, true, true, false, true},
           RefCase{630, 0, 0, false, 0, true, false, false, true, false, true},
           RefCase{619, 1, 0, true, 2, false, false, false, true, false, false},
       }) {
    // In the last row firmware 619 meets 3196 = 1 and a ticked box: the whole reference group
    // stays hidden all the same, and the buttons are shown because the box itself is not
    // available.
    image::fw_version() = c.fw;
    set(3196, c.r3196);
    set(3197, c.r3197);
    set(3193, c.method);
    f->chk_ref_sens->on_click = nullptr;  // the box as it stands, without its handler
    f->chk_ref_sens->set_checked(c.ticked);
    adapt(5);
    const std::string ctx = "fw " + std::to_string(c.fw) + " 3196=" + std::to_string(c.r3196) +
                            " tick " + std::to_string(c.ticked) + " method " +
                            std::to_string(c.method);
    EXPECT_EQ(f->chk_ref_sens->visible(), c.chk) << ctx;
    for (const char* n : {"grp_r7k_sens", "grp_r8k_sens", "lbl_ref_mode", "cmb_ref_mode",
                          "cmd_ref_empty", "cmd_ref_full"})
      EXPECT_EQ(ctl(n)->visible(), c.ref_group) << n << " " << ctx;
    EXPECT_EQ(f->cmd_man_comp->visible(), c.man_comp) << ctx;
    for (const char* n :
         {"cmd_brontf_empty", "cmd_brontf_full", "cmd_brontf_min", "cmd_brontf_flow"})
      EXPECT_EQ(ctl(n)->visible(), c.buttons) << n << " " << ctx;
    EXPECT_EQ(f->txt_brontf_kc->enabled(), c.k_enabled) << ctx;
    EXPECT_EQ(f->txt_brontf_kd->enabled(), c.k_enabled) << ctx;
    EXPECT_EQ(f->cmd_cal_d100->visible(), c.d100) << ctx;
  }
}

// Each case shows exactly one of the three editors: types 3 and 4 the flow editor, 5 and 6 the
// temperature editor, and the others tried the plain value. The values 12 and -4 both have 4 in
// their lowest three bits, so a comparison of those bits alone would wrongly pick the flow editor.
TEST_F(AdaptTest, AlarmValueEditorByTheWholeAlarmType) {
  struct Case {
    int type;
    bool al1val, flow, temp;
  };
  for (const Case& c :
       {Case{3, false, true, false}, Case{4, false, true, false}, Case{5, false, false, true},
        Case{6, false, false, true}, Case{7, true, false, false}, Case{0, true, false, false},
        Case{12, true, false, false}, Case{-4, true, false, false}}) {
    set(2028, c.type);
    adapt(0);
    EXPECT_EQ(f->txt_al1val->visible(), c.al1val) << c.type;
    EXPECT_EQ(f->lbl_unit_al1->visible(), c.al1val) << c.type;
    EXPECT_EQ(f->txt_alflow_val->visible(), c.flow) << c.type;
    EXPECT_EQ(f->txt_altemp_val->visible(), c.temp) << c.type;
    EXPECT_EQ(f->lbl_unit_altemp->visible(), c.temp) << c.type;
  }
}

// The steps build on one another, since both flags keep their value until changed. Read and online
// follow the port, write needs the port and a valid parameter set, and the override controls
// become available with the parameter set.
TEST_F(AdaptTest, LeftPanelButtonsByPortAndParameterSet) {
  adapt(0);  // port closed, nothing read: the state at creation
  EXPECT_FALSE(f->cmd_read->enabled());
  EXPECT_FALSE(f->cmd_write->enabled());
  EXPECT_FALSE(f->cmd_online->enabled());
  EXPECT_FALSE(f->cmb_ovr_calib->enabled());
  image::port_open = true;
  adapt(0);
  EXPECT_TRUE(f->cmd_read->enabled());
  EXPECT_TRUE(f->cmd_online->enabled());
  EXPECT_FALSE(f->cmd_write->enabled());
  EXPECT_FALSE(f->chk_ovr_baud->enabled());
  image::params_valid = true;
  adapt(0);
  EXPECT_TRUE(f->cmd_write->enabled());
  EXPECT_TRUE(f->cmb_ovr_calib->enabled());
  EXPECT_TRUE(f->chk_ovr_baud->enabled());
  // Closing the port takes away the three transfer buttons, but the override controls stay enabled
  // because params_valid is still true.
  image::port_open = false;
  adapt(0);
  EXPECT_FALSE(f->cmd_read->enabled());
  EXPECT_FALSE(f->cmd_write->enabled());
  EXPECT_FALSE(f->cmd_online->enabled());
  EXPECT_TRUE(f->cmb_ovr_calib->enabled());
  EXPECT_TRUE(f->chk_ovr_baud->enabled());
  image::port_open = true;
  adapt(0);
  EXPECT_TRUE(f->cmd_write->enabled());
}

TEST_F(AdaptTest, PulseFieldsFollowTheFunctionList) {
  // Index 1 enables cycle and length, index 2 the pulse value, and index 0 or no selection (-1)
  // neither of them.
  struct Case {
    int type, fun;
    bool cycle, imp;
  };
  // Types 0 and 7: the full pulse output; type 2: only cleaning.
  for (const Case& c :
       {Case{0, 1, true, false}, Case{0, 2, false, true}, Case{0, 0, false, false},
        Case{7, -1, false, false}, Case{2, 1, true, false}, Case{2, 0, false, false}}) {
    // Both lists get the same index, because type 2 shows the second list where types 0 and 7 show
    // the first; the case then holds whichever list is read.
    f->cmb_imp_fun_1->set_item_index(c.fun);
    f->cmb_imp_fun_2->set_item_index(c.fun);
    // Enabled beforehand so that both outcomes carry information: types 0 and 7 must actively
    // disable the field unless index 2 is chosen, and type 2 must leave it enabled.
    f->txt_imp->set_enabled(true);
    adapt(c.type);
    EXPECT_EQ(f->txt_imp_cycle->enabled(), c.cycle) << c.type << "/" << c.fun;
    EXPECT_EQ(f->txt_imp_len->enabled(), c.cycle) << c.type << "/" << c.fun;
    // The short list leaves the pulse value's state alone.
    EXPECT_EQ(f->txt_imp->enabled(), c.type == 2 ? true : c.imp) << c.type << "/" << c.fun;
  }
}

}  // namespace
