/*
 * Checks the main form as designed. Each test gets a newly created form under a headless
 * application and looks its controls up by name. Tables of names, shortened with a # notation that
 * expand() unrolls, hold the expected containers, tags, captions, length limits and states, while
 * the expected kind comes from the name's prefix. The last tests work on coordinates: controls
 * that take turns on one spot must coincide, and other siblings must neither overlap nor stick out
 * of their parent. Renaming, moving or hiding a control on the form therefore usually means
 * changing a table here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "platform/forms/forms.h"
#include "support/headless.h"

using namespace forms;
using main_form::Main_Form;

namespace {

// The headless application is a member, so gtest constructs it before SetUp() creates the form and
// destroys it after the test. The tests go through the global Main_Form, which they may use only
// once SetUp() has run.
class MainFormStructure : public ::testing::Test {
 protected:
  void SetUp() override { Application().create_form(Main_Form, false); }
  // Records a failure with the name when no such control exists. The ASSERT macros cannot be used
  // in a function that returns a value, so the null still reaches the caller; the placement loop
  // tests for it and goes on with the next name.
  TControl* control(const std::string& name) {
    auto* c = Main_Form->find_as<TControl>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  headless::HeadlessApp app;
};

// "lbl_cal_1_#" stands for the five names with # = 1..5 ("#3": 1..3).
std::vector<std::string> expand(const std::string& names) {
  // Splitting on white space lets a table string be spread over several literals, as long as a
  // blank stays between two names; without it the last name of one literal and the first of the
  // next would fuse. Order and duplicates are kept.
  std::vector<std::string> out;
  std::istringstream in(names);
  std::string n;
  while (in >> n) {
    auto p = n.find('#');
    if (p == std::string::npos) {
      out.push_back(n);
      continue;
    }
    int count = 5;
    std::string tail = n.substr(p + 1);
    // A 3 directly after the # is a count, not part of the name, and is cut from the tail:
    // grp_sens_#3 gives grp_sens_1 to grp_sens_3, while txt_cal_1_# has an empty tail and gives
    // five names. Any other text after the # is appended behind the index.
    if (!tail.empty() && tail[0] == '3') {
      count = 3;
      tail = tail.substr(1);
    }
    for (int k = 1; k <= count; ++k) out.push_back(n.substr(0, p) + std::to_string(k) + tail);
  }
  return out;
}

// The walk starts at the parent, not at the control itself, and goes up to the root, so any
// ancestor will do: lbl_dlg_srate on grp_dlog is also inside Panel1.
bool inside(const TControl* c, const std::string& container) {
  for (const TControl* p = c->parent(); p; p = p->parent())
    if (p->name() == container) return true;
  return false;
}

// Where the pages, the register refresh and the calibration and status tables put each control.
const std::vector<std::pair<std::string, std::string>> kPlaces = {
    {"Panel1",
     "lbl_com cmb_com lbl_devadr cmb_addr lbl_baud cmb_baud cmd_read cmd_write cmd_online cmd_save "
     "cmd_Load cmd_print cmb_ovr_calib chk_ovr_baud grp_dlog"},
    {"grp_dlog", "lbl_dlg_srate cmb_srate lbl_dlog_file txt_file cmd_file_sel"},
    {"TabSheet1",
     "lbl_1_1 lbl_1_2 lbl_1_3 lbl_1_4 lbl_1_5 lbl_1_6 lbl_1_7 lbl_1_8 txt_tag txt_unit_p "
     "txt_unit_l "
     "cmb_imp_p cmb_unit_sp cmb_unit_temp cmb_decp txt_mes_anf txt_mes_end txt_filter txt_lo_flow "
     "txt_quorin_buff txt_quorin_flim lbl_quorin_buf lbl_quorin_flim lbl_quorin_lim_unit "
     "lbl_quorin_smp lbl_unit_lofl lbl_unit_ma lbl_unit_me"},
    {"tab_calib_sep",
     "m3_lbl_4_1 m3_lbl_4_2 m3_lbl_4_3 txt_cal_faktor_3n txt_cal_filt3 cmb_cal_pts3 "
     "PageControl2 grp_rop_comp"},
    {"TabSheet8",
     "lbl_4_4_2 txt_faktor_s1n lbl_cal_1_# txt_cal_1_# lbl_calun_1_# lbl_roh_1_# txt_raw_1_# "
     "cmd_cal_1_#"},
    {"TabSheet9",
     "lbl_4_5_2 txt_Faktor_s2n lbl_cal_2_# txt_cal_2_# lbl_calun_2_# lbl_roh_2_# txt_raw_2_# "
     "cmd_cal_2_#"},
    {"TabSheet10",
     "lbl_4_6_2 txt_faktor_s3n lbl_cal_3_# txt_cal_3_# lbl_calun_3_# lbl_roh_3_# txt_raw_3_# "
     "cmd_cal_3_#"},
    {"TabSheet6", "lbl_cal_# txt_cal_# lbl_calun_# lbl_roh_# txt_raw_# cmd_cal_#"},
    {"grp_rop_comp",
     "lbl_4_7_1 lbl_4_7_2 lbl_rop_ka cmb_rop_comp txt_rop_intens txt_rop_ka Label27"},
    {"tab_calib_Brontf",
     "lbl_bront_conv cmb_bront_conv txt_dens_conv lbl_bront_pts cmb_bront_pts "
     "lbl_bront_td_cal_fact txt_td_factor "
     "txt_brontf_kc txt_brontf_kd txt_exp_d100 lbl_exp_d100 lbl_exp_d100_unit txt_unit_factor "
     "lbl_unit_factor "
     "lbl_unit_fact_unit lbl_bront_fall txt_bront_fall lbl_bront_fall_u txt_fix_speed "
     "lbl_fix_speed_u txt_q_limit "
     "lbl_q_limit lbl_q_lim_u chk_ref_sens lbl_ref_mode cmb_ref_mode cmd_brontf_empty "
     "cmd_brontf_full cmd_brontf_min "
     "cmd_brontf_flow cmd_ref_empty cmd_ref_full cmd_man_comp pgctrl_brontf_cal"},
    {"tab_Tandor",
     "lbl_td_pt_# txt_td_val_# pnl_td_qd_# pnl_td_qq_# pnl_td_qv_# pnl_td_vel_# txt_td_raw_d_# "
     "txt_td_raw_q_# cmd_td_# pnl_td_nd_# pnl_td_nq_# pnl_td_nv_# pnl_td_ntot_# lbl_td_messw "
     "lbl_td_qd "
     "lbl_td_qq lbl_td_qv lbl_td_unit lbl_td_perc_#3 lbl_td_nd lbl_td_nq lbl_td_nv lbl_td_ntot "
     "lbl_td_vel lbl_td_raw_d lbl_td_raw_q"},
    {"tab_expert", "pgctrl_expert"},
    {"tab_exp_dens",
     "cmd_cal_d100 txt_cal_exp_d_# lbl_cal_exp_d_# lbl_unit_exp_d_# lbl_raw_exp_d_# "
     "txt_raw_exp_d_# "
     "cmd_cal_exp_d_#"},
    {"tab_exp_speed",
     "txt_cal_exp_v_# lbl_cal_exp_v_# lbl_unit_exp_v_# lbl_raw_exp_v_# txt_raw_exp_v_# "
     "cmd_cal_exp_v_#"},
    {"tab_cal_tdfull", "txt_d100_raw lbl_d100_raw cmd_tdfull_full"},
    {"TabSheet2",
     "lbl_2_1_1 lbl_2_1_2 lbl_2_1_3 lbl_2_1_4 lbl_2_1_5 lbl_2_1_6 lbl_2_1_7 cmb_al1typ txt_al1val "
     "txt_alflow_val txt_altemp_val txt_al1del txt_al1hyst cmb_al1mode cmb_al1sens_1 cmb_al_messw "
     "lbl_unit_al1 lbl_unit_altemp Label15 Label16"},
    {"TabSheet3",
     "lbl_3_1 lbl_3_2 lbl_3_3 lbl_3_4 lbl_3_5 lbl_aout_al_mode txt_aout_min txt_aout_max "
     "txt_aout_alarm "
     "cmb_aout_al_mode txt_vel_r0 txt_vel_r100 txt_temp_r0 txt_temp_r100 Label4 Label6 Label35 "
     "Label37 "
     "Label39 grp_aout_#3"},
    {"grp_aout_1",
     "lbl_aout_fun_1 cmb_aout_fun1 lbl_3_7_1 lbl_3_8_1 cmd_calib_4ma_1 cmd_calib_20ma_1 "
     "pgb_aout_4ma_1 "
     "pgb_aout_20ma_1"},
    {"grp_aout_2",
     "lbl_aout_fun_2 cmb_aout_fun2 lbl_3_7_2 lbl_3_8_2 cmd_calib_4ma_2 cmd_calib_20ma_2 "
     "pgb_aout_4ma_2 "
     "pgb_aout_20ma_2"},
    {"grp_aout_3",
     "lbl_aout_fun_3 cmb_aout_fun3 lbl_3_7_3 lbl_3_8_3 cmd_calib_4ma_3 cmd_calib_20ma_3 "
     "pgb_aout_4ma_3 "
     "pgb_aout_20ma_3"},
    {"tab_imp_out",
     "lbl_5_1 lbl_5_2 lbl_5_3 lbl_5_4 cmb_imp_fun_1 cmb_imp_fun_2 txt_imp_cycle txt_imp_len "
     "txt_imp "
     "Label24 Label25"},
    {"tab_current_in",
     "lbl_cin_1 lbl_cin_2 lbl_cin_correct pgb_cin_cal4 pgb_cin_cal20 cmd_cin_cal4 cmd_cin_cal20 "
     "cmb_cin_corr grp_cin_cortab"},
    {"grp_cin_cortab", "lbl_cin_input lbl_cin_factor txt_cin_inp_# txt_cin_fact_#"},
    {"grp_6_1", "lbl_6_1_1 lbl_6_1_2 lbl_6_1_3 cmb_inp1_fun cmb_inp1_dir txt_inp1_filt Label19"},
    {"grp_6_2", "lbl_6_2_1 lbl_6_2_2 lbl_6_2_3 cmb_inp2_fun cmb_inp2_dir txt_inp2_filt Label31"},
    {"tab_din", "grp_6_1 grp_6_2"},
    {"TabSheet12",
     "lbl_7_1 cmb_lang lbl_7_4 cmb_dev_adr lbl_7_5 cmb_baudrate lbl_pass txt_pass chk_init_scr "
     "grp_syst_calib grp_syst_dsp"},
    {"grp_syst_calib",
     "lbl_7_2_1 lbl_7_2_2 lbl_7_2_3 lbl_7_2_4 lbl_7_2_5 cmb_sens_avg_#3 cmb_cal_mode "
     "cmb_sens_mode cmb_brontf_calib"},
    {"grp_syst_dsp",
     "lbl_7_3_1 lbl_dsp_warning lbl_7_3_2 lbl_7_3_3 lbl_contrast_1 cmb_dsp_info cmb_dsp_warn "
     "cmb_dsp_total txt_backlight txt_contrast_1 Label32"},
    {"tab_service", "pg_service cmd_sensor_dump cmd_exec cmd_open_exec txt_file_exec"},
    {"tab_autocalib",
     "lbl_8_1_1 lbl_8_1_2 lbl_8_1_3 lbl_8_1_4 lbl_8_1_5 txt_9_1_1 txt_9_1_2 txt_9_1_3 txt_9_1_4 "
     "pnl_ac_factor lbl_unit_ac cmd_reset_ac"},
    {"tab_sens_stat_std", "grp_sens_#3 cmd_srv_refresh"},
    {"grp_sens_1",
     "pnl_s1_ver pnl_s1_temp pnl_s1_fw chk_s1_act chk_s1_0002 chk_s1_0020 chk_s1_0040 chk_s1_0080 "
     "chk_s1_0100 chk_s1_0200 chk_s1_0400 txt_s1_nr txt_s1_rev txt_htype_1 txt_maxt_1 lbl_srvc_t1 "
     "lbl_htype_1 lbl_maxt_1"},
    {"grp_sens_2",
     "pnl_s2_ver pnl_s2_temp pnl_s2_fw chk_s2_act chk_s2_0002 chk_s2_0020 chk_s2_0040 chk_s2_0080 "
     "chk_s2_0100 chk_s2_0200 chk_s2_0400 txt_s2_nr txt_s2_rev txt_htype_2 txt_maxt_2 lbl_srvc_t2 "
     "lbl_htype_2 lbl_maxt_2"},
    {"grp_sens_3",
     "pnl_s3_ver pnl_s3_temp pnl_s3_fw chk_s3_act chk_s3_0002 chk_s3_0020 chk_s3_0040 chk_s3_0080 "
     "chk_s3_0100 chk_s3_0200 chk_s3_0400 txt_s3_nr txt_s3_rev txt_htype_3 txt_maxt_3 lbl_srvc_t3 "
     "lbl_htype_3 lbl_maxt_3"},
    {"tab_sens_stat_brontf", "grp_bront_sens grp_r7k_sens grp_r8k_sens cmd_srv_refresh_1"},
    {"grp_bront_sens",
     "pnl_brontf_ver pnl_brontf_temp pnl_brontf_fw chk_brontf_act txt_brontf_nr txt_brontf_rev "
     "pnl_brontf_stat_s pnl_brontf_stat_d pnl_brontf_stat_v pnl_brontf_stat_q "
     "lbl_srvc_bront_syst lbl_srvc_bront_stat_d lbl_srvc_bront_stat_q lbl_srvc_bront_stat_v"},
    {"grp_r7k_sens",
     "pnl_r7k_ver pnl_r7k_temp pnl_r7k_fw chk_r7k_act txt_r7k_nr txt_r7k_rev pnl_r7k_val "
     "pnl_r7k_ref "
     "pnl_r7k_qu pnl_r7k_noise pnl_r7k_sys pnl_r7k_statd"},
    {"grp_r8k_sens",
     "pnl_r8k_ver pnl_r8k_fw chk_r8k_act txt_r8k_nr txt_r8k_rev pnl_r8k_str7k pnl_r8k_str8k "
     "pnl_r8k_ke "
     "pnl_r8k_kd"},
};

// The kind a name announces: cmd_ buttons, txt_ edits, cmb_ lists (but cmb_ovr_calib is a check
// box).
Kind expected_kind(const std::string& n, Kind actual) {
  auto starts = [&](const char* p) { return n.rfind(p, 0) == 0; };
  // The exception has to come before the cmb_ prefix below, which would otherwise demand a combo
  // box for cmb_ovr_calib.
  if (n == "cmb_ovr_calib" || starts("chk_")) return Kind::CheckBox;
  // Both button classes are accepted here; any other actual kind yields Button and so fails the
  // caller's comparison.
  if (starts("cmd_")) return actual == Kind::BitBtn ? Kind::BitBtn : Kind::Button;
  if (starts("txt_")) return Kind::Edit;
  if (starts("cmb_")) return Kind::ComboBox;
  if (starts("lbl_") || starts("Label") || starts("m3_lbl_")) return Kind::Label;
  if (starts("pnl_") || starts("Panel")) return Kind::Panel;
  if (starts("grp_")) return Kind::GroupBox;
  if (starts("pgb_")) return Kind::ProgressBar;
  if (starts("tab_") || starts("TabSheet")) return Kind::TabSheet;
  if (starts("pgctrl_") || starts("PageControl") || starts("pg_")) return Kind::PageControl;
  // A name without a known prefix announces nothing. Handing back the actual kind makes the
  // caller's comparison pass.
  return actual;
}

// Unrolls the rows of kPlaces and checks two things per name: the listed container is among its
// ancestors, and its kind agrees with its prefix. Because the container need not be the direct
// parent, a group gets a row of its own wherever the exact group matters.
TEST_F(MainFormStructure, EveryControlSitsOnItsPageWithTheKindItsNameSays) {
  for (const auto& [place, names] : kPlaces) {
    for (const std::string& n : expand(names)) {
      TControl* c = control(n);
      if (!c) continue;
      EXPECT_TRUE(inside(c, place)) << n << " should be on " << place << ", is under "
                                    << (c->parent() ? c->parent()->name() : "nothing");
      EXPECT_EQ(c->kind(), expected_kind(n, c->kind())) << n;
    }
  }
  // expected_kind() lets either button class through for cmd_, so these four are pinned to BitBtn
  // here.
  EXPECT_EQ(control("cmd_read")->kind(), Kind::BitBtn);
  EXPECT_EQ(control("cmd_write")->kind(), Kind::BitBtn);
  EXPECT_EQ(control("cmd_open_exec")->kind(), Kind::BitBtn);
  EXPECT_EQ(control("cmd_file_sel")->kind(), Kind::BitBtn);
  // These have to be direct children of the form; inside() would also accept a deeper nesting.
  for (const char* n : {"Panel1", "stb_stat", "pgb_main", "pagecontrol1"})
    EXPECT_EQ(control(n)->parent(), Main_Form) << n;
}

// Compares complete lists of page names, so a missing, additional or swapped page fails alike.
TEST_F(MainFormStructure, PagesComeInTheirOrder) {
  const std::map<std::string, std::vector<std::string>> order = {
      {"pagecontrol1",
       {"TabSheet1", "tab_calib_sep", "tab_calib_Brontf", "TabSheet2", "TabSheet3", "tab_imp_out",
        "tab_current_in", "tab_din", "TabSheet12", "tab_service"}},
      {"PageControl2", {"TabSheet8", "TabSheet9", "TabSheet10", "TabSheet6"}},
      {"pgctrl_brontf_cal", {"tab_Tandor", "tab_expert", "tab_cal_tdfull"}},
      {"pgctrl_expert", {"tab_exp_dens", "tab_exp_speed"}},
      {"pg_service", {"tab_autocalib", "tab_sens_stat_std", "tab_sens_stat_brontf"}},
  };
  for (const auto& [pc_name, pages] : order) {
    auto* pc = Main_Form->find_as<TPageControl>(pc_name);
    // The pages are read through pc right after this, so a missing page control has to end the
    // test instead of being dereferenced.
    ASSERT_NE(pc, nullptr) << pc_name;
    std::vector<std::string> got;
    for (TTabSheet* t : pc->pages()) got.push_back(t->name());
    EXPECT_EQ(got, pages) << pc_name;
    for (TTabSheet* t : pc->pages()) EXPECT_TRUE(t->tab_visible()) << t->name();
  }
  EXPECT_EQ(Main_Form->pagecontrol1->active_page(), Main_Form->TabSheet1);
  EXPECT_EQ(Main_Form->PageControl2->active_page(), Main_Form->TabSheet8);
}

// Goes from the form to the lists, not the other way round: each control the form owns must be
// visible and enabled unless its name is listed. A control newly hidden or disabled in the design
// therefore needs an entry here.
TEST_F(MainFormStructure, DesignStates) {
  const std::string hidden =
      "lbl_calun_1_3 lbl_calun_1_4 lbl_calun_1_5 lbl_calun_2_3 lbl_calun_2_4 lbl_calun_2_5 "
      "lbl_calun_3_3 "
      "lbl_calun_3_4 lbl_calun_3_5 lbl_calun_3 lbl_calun_4 lbl_calun_5 cmd_ref_empty cmd_ref_full "
      "cmd_man_comp "
      "lbl_unit_altemp lbl_maxt_#3 txt_maxt_#3 pgb_main";
  const std::string disabled =
      "txt_brontf_kc txt_brontf_kd txt_dens_conv txt_fix_speed cmd_write cmb_ovr_calib "
      "chk_ovr_baud grp_sens_#3 "
      "grp_bront_sens grp_r7k_sens grp_r8k_sens";
  std::set<std::string> h, d;
  for (const auto& n : expand(hidden)) h.insert(n);
  for (const auto& n : expand(disabled)) d.insert(n);
  for (const auto& c : Main_Form->components()) {
    auto* ctl = dynamic_cast<TControl*>(c.get());
    if (!ctl || ctl == Main_Form) continue;
    // Both calls report the control's own flag. Edits such as txt_s1_nr are not in the disabled
    // list although their group is, so they must answer enabled here; effectively_enabled()
    // further down is what takes the group into account.
    EXPECT_EQ(ctl->visible(), !h.count(ctl->name())) << ctl->name();
    EXPECT_EQ(ctl->enabled(), !d.count(ctl->name())) << ctl->name();
  }
  // The status groups are display only: their edits in the button face colour.
  for (const char* g : {"grp_sens_1", "grp_sens_2", "grp_sens_3", "grp_bront_sens", "grp_r7k_sens",
                        "grp_r8k_sens"}) {
    // Counted so that a group in which no edit is found cannot pass unexamined. grp_r7k_sens, for
    // instance, has txt_r7k_nr and txt_r7k_rev, just the two required.
    int edits = 0;
    for (TControl* c : Main_Form->find_as<TGroupBox>(g)->children())
      if (auto* e = dynamic_cast<TEdit*>(c)) {
        ++edits;
        EXPECT_EQ(e->color(), clBtnFace) << e->name();
        EXPECT_FALSE(e->effectively_enabled()) << e->name();
      }
    EXPECT_GE(edits, 2) << g;
  }
  EXPECT_TRUE(Main_Form->txt_file->read_only());
  EXPECT_EQ(Main_Form->Panel1->align(), TAlign::alLeft);
}

// The calibration bars for outputs and inputs have different ranges: a position of 2048 is about
// half way on the former and far beyond the end of the latter.
TEST_F(MainFormStructure, ProgressBarsStatusBarAndMenus) {
  for (const char* n : {"pgb_aout_4ma_1", "pgb_aout_4ma_2", "pgb_aout_4ma_3", "pgb_aout_20ma_1",
                        "pgb_aout_20ma_2", "pgb_aout_20ma_3"}) {
    auto* p = Main_Form->find_as<TProgressBar>(n);
    EXPECT_EQ(p->min(), 0) << n;
    EXPECT_EQ(p->max(), 4095) << n;
  }
  for (TProgressBar* p : {Main_Form->pgb_cin_cal4, Main_Form->pgb_cin_cal20}) {
    EXPECT_EQ(p->min(), 0);
    EXPECT_EQ(p->max(), 512);
  }
  const auto& panels = Main_Form->stb_stat->panels();
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(panels[0].text, " Version 6.30");
  EXPECT_EQ(panels[3].text, "");
  std::vector<int> widths;
  for (const auto& p : panels) widths.push_back(p.width);
  EXPECT_EQ(widths, (std::vector<int>{190, 200, 150, 50}));

  // Folds each item into name|caption|tag, so a single vector comparison covers the number of
  // items, their order and all three properties.
  auto items = [](TPopupMenu* m) {
    std::vector<std::string> v;
    for (const auto& i : m->items())
      v.push_back(i->name() + "|" + i->caption() + "|" + std::to_string(i->tag()));
    return v;
  };
  // All three languages have tag 0, so the tag cannot tell these items apart.
  EXPECT_EQ(items(Main_Form->men_popup),
            (std::vector<std::string>{"Deutsch1|Deutsch|0", "English1|English|0",
                                      "Francaise1|Français|0"}));
  // Here the tag is the version times one hundred, as in 6.20 and 620. The item's name is no
  // substitute for it: Ver6131 shows 6.14 and carries 614.
  EXPECT_EQ(items(Main_Form->men_popup_ver),
            (std::vector<std::string>{"Ver6001|Ver.: 6.00|600", "Ver6111|Ver.: 6.11|611",
                                      "Ver6121|Ver.: 6.12|612", "Ver6131|Ver.: 6.14|614",
                                      "Ver6201|Ver.: 6.20|620", "Ver6301|Ver.: 6.30|630"}));
}

// An edit has no limit (0), ten characters, or six if neither set names it. A new edit is thus
// expected to take six characters until it is listed.
TEST_F(MainFormStructure, EditLengthLimits) {
  const std::set<std::string> unlimited{"txt_tag",       "txt_unit_p",    "txt_unit_l", "txt_imp",
                                        "txt_inp1_filt", "txt_inp2_filt", "txt_file"};
  std::set<std::string> floats{"txt_d100_raw", "txt_unit_factor"};
  // Eight families of five, with the two single names above, make 42 edits of ten characters.
  for (const auto& n :
       expand("txt_raw_1_# txt_raw_2_# txt_raw_3_# txt_raw_# txt_td_raw_d_# txt_td_raw_q_# "
              "txt_raw_exp_d_# txt_raw_exp_v_#"))
    floats.insert(n);
  int edits = 0;
  for (const auto& c : Main_Form->components()) {
    auto* e = dynamic_cast<TEdit*>(c.get());
    if (!e) continue;
    ++edits;
    int want = unlimited.count(e->name()) ? 0 : floats.count(e->name()) ? 10 : 6;
    EXPECT_EQ(e->max_length(), want) << e->name();
  }
  // The loop above starts from the form's edits and would not notice an entry in floats that
  // matches none of them, so each one is looked up here.
  for (const auto& n : floats) EXPECT_NE(Main_Form->find_as<TEdit>(n), nullptr) << n;
  EXPECT_GE(edits, 130);  // the entry edits alone
}

// Families share a handler and tell their members apart by the tag.
TEST_F(MainFormStructure, FamilyTags) {
  const std::string points =
      "txt_cal_1_# txt_cal_# txt_cal_2_# txt_cal_3_# txt_raw_1_# txt_raw_# txt_raw_2_# txt_raw_3_# "
      "txt_td_val_# "
      "txt_td_raw_d_# txt_td_raw_q_# txt_cal_exp_v_# txt_cal_exp_d_# txt_raw_exp_v_# "
      "txt_raw_exp_d_# txt_cin_inp_# "
      "txt_cin_fact_# cmd_cal_1_# cmd_cal_2_# cmd_cal_3_# cmd_cal_# cmd_cal_exp_d_# "
      "cmd_cal_exp_v_# cmd_td_#";
  for (const auto& n : expand(points)) {
    // The index is the last character, so each family in the list has to end in its #. For
    // example, txt_cal_2_4 gives 4 and must carry tag 3; the tags run from 0 to 4.
    int k = n.back() - '0';
    EXPECT_EQ(control(n)->tag(), k - 1) << n;
  }
  // These are listed one by one because no single rule links name and tag: cmd_calib_4ma_2 carries
  // 1, but cmd_cin_cal20 also 1 and cmd_brontf_full 5. A tag need not be unique on the form, as
  // cmd_brontf_full and cmd_tdfull_full show.
  const std::vector<std::pair<std::string, int>> tags = {
      {"txt_faktor_s1n", 0},   {"txt_Faktor_s2n", 1},   {"txt_faktor_s3n", 2},
      {"cmd_calib_4ma_1", 0},  {"cmd_calib_4ma_2", 1},  {"cmd_calib_4ma_3", 2},
      {"cmd_calib_20ma_1", 0}, {"cmd_calib_20ma_2", 1}, {"cmd_calib_20ma_3", 2},
      {"cmd_brontf_min", 2},   {"cmd_brontf_flow", 3},  {"cmd_brontf_empty", 4},
      {"cmd_brontf_full", 5},  {"cmd_tdfull_full", 5},  {"cmd_ref_empty", 1024},
      {"cmd_ref_full", 1280},  {"cmd_man_comp", 1536},  {"cmd_cin_cal4", 0},
      {"cmd_cin_cal20", 1},
  };
  for (const auto& [n, t] : tags) EXPECT_EQ(control(n)->tag(), t) << n;
}

// The comparison is exact, inner blanks included. Three blanks follow 2.4.10 and four follow
// 2.4.8, so in both captions the text starts at the tenth character. Umlauts have to be encoded
// here just as they are in the form.
TEST_F(MainFormStructure, DesignCaptions) {
  const std::vector<std::pair<std::string, std::string>> captions = {
      {"cmd_read", "Gerät lesen"},
      {"cmd_write", "Gerät programmieren"},
      {"cmb_ovr_calib", "Kalibrierung überschreiben"},
      {"chk_ovr_baud", "Baudr./Adr. überschreiben"},
      {"lbl_1_1", "1.1 Name"},
      {"lbl_cal_1_5", "2.4.10   5. Kalibrierpunkt"},
      {"lbl_cal_1_4", "2.4.8    4. Kalibrierpunkt"},
      {"lbl_cal_1", "2.4.1    1. Kalibrierpunkt"},
      {"lbl_cal_3_1", "2.6.2    1. Kalibrierpunkt"},
      {"lbl_roh_2_3", "Rohwert"},
      {"lbl_cal_exp_v_2", "2. Kalibrierpunkt"},
      {"lbl_td_pt_1", "1.Pt"},
      {"lbl_td_ntot", "nTotal"},
      {"lbl_td_vel", "V [m/s]"},
      {"tab_service", "Service"},
      {"tab_autocalib", "Autocalibaration"},
      {"tab_Tandor", "Tandor"},
      {"tab_cal_tdfull", "Tandix"},
      {"grp_r7k_sens", "R7K"},
      {"grp_r8k_sens", "R8K"},
      {"chk_s2_0002", "SYS_IIC_DISCON"},
      {"chk_s3_0400", "SYS_RESET_REQ"},
      {"chk_init_scr", "Init Screen"},
      {"cmd_sensor_dump", "Sensor Dump"},
      {"cmd_reset_ac", "Reset"},
      {"cmd_man_comp", "Manual Corr."},
      {"cmd_cal_d100", "100%"},
      {"cmd_cin_cal4", "<--"},
      {"cmd_cal_2_4", "<-"},
      {"lbl_ref_mode", "Mode"},
      {"lbl_contrast_1", "8.3.5.Kontrast"},
  };
  for (const auto& [n, text] : captions) EXPECT_EQ(control(n)->caption(), text) << n;
}

// Controls that the start-up moves onto another's place already stand there, so nothing jumps.
TEST_F(MainFormStructure, AlternativesShareOnePlace) {
  struct Move {
    const char *control, *from;
    bool left, top;
  };
  // Each pair here also stands together in one set of the layout test's shared list. A new pair
  // has to go into both, since two siblings on one place would otherwise be reported there as
  // overlapping.
  const Move moves[] = {
      {"cmb_imp_fun_2", "cmb_imp_fun_1", true, false},
      {"txt_unit_l", "txt_unit_p", true, true},
      {"cmb_unit_sp", "txt_unit_p", true, true},
      {"cmb_brontf_calib", "cmb_sens_avg_3", true, false},
      {"txt_dens_conv", "cmb_bront_conv", true, true},
      {"txt_alflow_val", "txt_al1val", true, false},
      {"txt_altemp_val", "txt_al1val", true, false},
      {"lbl_unit_altemp", "lbl_unit_al1", true, false},
      {"txt_temp_r0", "txt_vel_r0", true, false},
      {"txt_temp_r100", "txt_vel_r100", true, false},
      {"lbl_quorin_buf", "lbl_1_8", true, true},
      {"txt_quorin_buff", "txt_lo_flow", true, true},
      {"lbl_quorin_smp", "lbl_unit_lofl", true, true},
      {"cmb_unit_temp", "cmb_imp_p", true, true},
  };
  for (const Move& m : moves) {
    TControl* c = control(m.control);
    TControl* f = control(m.from);
    // Positions are relative to the parent, so equal coordinates mean the same spot only if both
    // controls have the same one.
    EXPECT_EQ(c->parent(), f->parent()) << m.control;
    if (m.left) {
      EXPECT_EQ(c->left(), f->left()) << m.control;
    }
    if (m.top) {
      EXPECT_EQ(c->top(), f->top()) << m.control;
    }
    // Those that only take the left stand in the same row already.
    EXPECT_EQ(c->top(), f->top()) << m.control;
  }
}

// A rough text width of the default face, generous enough that a caption drawn in it fits.
int text_width(const std::string& s) {
  // Counts characters, not bytes: in UTF-8 the second and later bytes of a character have the form
  // 10xxxxxx and are skipped. The & is left out because in a caption it marks the accelerator key
  // and is not drawn. "Gerät lesen" has 12 bytes but 11 characters, which at 7 pixels each makes
  // 77.
  int chars = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80 && ch != '&') ++chars;
  return chars * 7;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with one spanning 0
// to 10 and its neighbour starting at 10, the test 10 < 10 fails. Both controls must have the same
// parent, because their coordinates are relative to it.
bool overlap(const TControl* a, const TControl* b) {
  return a->left() < b->left() + b->width() && b->left() < a->left() + a->width() &&
         a->top() < b->top() + b->height() && b->top() < a->top() + a->height();
}

// Measures controls against their parent and their own caption first, then siblings against each
// other. Visibility plays no part, so a control that is hidden at the start must already have a
// free place or share one listed below.
TEST_F(MainFormStructure, LayoutHasNothingOverlappingOrCutOff) {
  EXPECT_LE(Main_Form->width(), 1152);
  EXPECT_LE(Main_Form->height(), 740);
  // Places shared by alternatives, as in the test above, plus the unit captions that go with them.
  const std::vector<std::set<std::string>> shared = {
      {"txt_unit_p", "txt_unit_l", "cmb_unit_sp"},
      {"cmb_imp_p", "cmb_unit_temp"},
      {"lbl_1_8", "lbl_quorin_buf"},
      {"txt_lo_flow", "txt_quorin_buff"},
      {"lbl_unit_lofl", "lbl_quorin_smp"},
      {"cmb_bront_conv", "txt_dens_conv"},
      {"txt_al1val", "txt_alflow_val", "txt_altemp_val"},
      {"lbl_unit_al1", "lbl_unit_altemp"},
      {"txt_vel_r0", "txt_temp_r0"},
      {"txt_vel_r100", "txt_temp_r100"},
      {"cmb_imp_fun_1", "cmb_imp_fun_2"},
      {"cmb_sens_avg_3", "cmb_brontf_calib"},
      {"stb_stat", "pgb_main"},  // the dump's bar covers the last status panel
  };
  // Two controls may overlap only if one and the same set names both; standing in two different
  // sets does not excuse them.
  auto same_place = [&](const std::string& a, const std::string& b) {
    for (const auto& s : shared)
      if (s.count(a) && s.count(b)) return true;
    return false;
  };
  std::vector<const TControl*> all;
  for (const auto& c : Main_Form->components())
    if (auto* ctl = dynamic_cast<const TControl*>(c.get()); ctl && ctl != Main_Form)
      all.push_back(ctl);

  for (const TControl* c : all) {
    const TControl* p = c->parent();
    // Direct children of the form are held only to its right and bottom edges, and the tab sheets
    // of a page control are not measured at all. Neither reaches the caption checks below.
    if (c->kind() == Kind::TabSheet || p == Main_Form) {
      if (p == Main_Form) {
        EXPECT_LE(c->left() + c->width(), Main_Form->width()) << c->name();
        EXPECT_LE(c->top() + c->height(), Main_Form->height()) << c->name();
      }
      continue;
    }
    // Inside the parent's client area.
    EXPECT_GE(c->left(), 0) << c->name();
    EXPECT_GE(c->top(), 0) << c->name();
    EXPECT_LE(c->left() + c->width(), p->width()) << c->name() << " in " << p->name();
    EXPECT_LE(c->top() + c->height(), p->height()) << c->name() << " in " << p->name();
    // The caption fits.
    int need = text_width(c->caption());
    // Room needed besides the text: 20 for the box of a check box, 8 for the border of a button.
    // "Init Screen" has 11 characters, so chk_init_scr needs at least 77 + 20 = 97.
    if (c->kind() == Kind::CheckBox) need += 20;
    if (c->kind() == Kind::Button || c->kind() == Kind::BitBtn) need += 8;
    if (c->kind() == Kind::Label || c->kind() == Kind::CheckBox || c->kind() == Kind::Button ||
        c->kind() == Kind::BitBtn) {
      EXPECT_LE(need, c->width()) << c->name() << " \"" << c->caption() << "\"";
    }
    // A combo box shows its longest item.
    if (auto* cb = dynamic_cast<const TComboBox*>(c)) {
      // The extra 20 leaves room for the drop-down button; an item of five characters needs 35 +
      // 20 = 55.
      for (const auto& i : cb->items())
        EXPECT_LE(text_width(i) + 20, cb->width()) << c->name() << " " << i;
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const TControl *a = all[i], *b = all[j];
      // Coordinates can be compared only between siblings. The sheets of one page control occupy
      // the same area by nature and are left out.
      if (a->parent() != b->parent() || a->kind() == Kind::TabSheet) continue;
      if (same_place(a->name(), b->name())) continue;
      EXPECT_FALSE(overlap(a, b)) << a->name() << " overlaps " << b->name();
    }
}

}  // namespace
