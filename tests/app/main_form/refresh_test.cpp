#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "pages_fixture.h"

using namespace forms;
using image::C;
using image::P;
using main_form::Main_Form;

namespace {

class RefreshTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Start-up fills the unit's address list with 1..255.
    std::vector<std::string> addresses;
    for (int a = 1; a <= 255; ++a) addresses.push_back(std::to_string(a));
    f->cmb_dev_adr->set_items(addresses);
  }
  void refresh() {
    f->adapt_form();
    f->show_params();
  }
};

TEST_F(RefreshTest, SensorTypeListByFirmware) {
  struct Case {
    int fw, type;
    int items;
    const char* shown;
  };
  for (const Case& c :
       {Case{600, 10, 7, "Dolvar"}, Case{611, 10, 7, "Dolvar"}, Case{612, 10, 10, "QuorinWR"},
        Case{613, 10, 11, "Quorin2"}, Case{630, 10, 11, "Quorin2"}, Case{611, 8, 7, "Dolvar"},
        Case{612, 8, 10, "Quorin3"}, Case{630, -3, 11, "Granix"}, Case{630, 5, 11, "Brontil"}}) {
    image::fw_version() = c.fw;
    C(3192) = c.type;
    f->show_params();
    EXPECT_EQ(f->cmb_sens_mode->count(), c.items) << c.fw << "/" << c.type;
    EXPECT_EQ(f->cmb_sens_mode->text(), c.shown) << c.fw << "/" << c.type;
  }
  EXPECT_EQ(f->cmb_sens_mode->items(),
            (std::vector<std::string>{"Granix", "Minaro", "Tevrin", "Velkor", "Rizmo", "Brontil",
                                      "Dolvar", "Pavrel", "Quorin3", "QuorinWR", "Quorin2"}));
}

TEST_F(RefreshTest, SelectionsAreClampedToTheirLists) {
  struct Case {
    int reg, value;
    TComboBox* TMain_Form_combo;
    int index;
  };
  const int alarm_last = f->cmb_al1typ->count() - 1;
  for (const Case& c : {Case{2028, 13, f->cmb_al1typ, std::min(5, alarm_last)},
                        Case{2028, 2, f->cmb_al1typ, 2}, Case{2028, 10, f->cmb_al1typ, 2},
                        Case{2049, 0, f->cmb_dev_adr, 0}, Case{2049, 300, f->cmb_dev_adr, 254},
                        Case{2049, 17, f->cmb_dev_adr, 16}, Case{2048, -2, f->cmb_baudrate, 0},
                        Case{2048, 9, f->cmb_baudrate, 3}, Case{2014, 6, f->cmb_decp, 2},
                        Case{3002, 0, f->cmb_cal_pts3, 0}, Case{3002, 9, f->cmb_cal_pts3, 3},
                        Case{3194, 0, f->cmb_bront_pts, 0}, Case{3197, 3, f->cmb_ref_mode, 1}}) {
    (c.reg >= 3000 ? C(c.reg) : P(c.reg)) = c.value;
    f->show_params();
    EXPECT_EQ(c.TMain_Form_combo->item_index(), c.index) << c.reg << " = " << c.value;
  }
  EXPECT_EQ(f->cmb_dev_adr->text(), "17");
}

TEST_F(RefreshTest, BarsAreLimitedToTheirRanges) {
  struct Case {
    int reg, value;
    TProgressBar* bar;
    int position;
  };
  for (const Case& c :
       {Case{3189, 300, f->pgb_cin_cal4, 0}, Case{3189, 700, f->pgb_cin_cal4, 188},
        Case{3189, 2000, f->pgb_cin_cal4, 512}, Case{3190, 1024, f->pgb_cin_cal20, 512},
        Case{3190, 513, f->pgb_cin_cal20, 1}, Case{3335, 5000, f->pgb_aout_4ma_1, 4095},
        Case{3335, -3, f->pgb_aout_4ma_1, 0}, Case{3336, 1234, f->pgb_aout_4ma_2, 1234},
        Case{3337, 77, f->pgb_aout_4ma_3, 77}, Case{3338, 4095, f->pgb_aout_20ma_1, 4095},
        Case{3339, 3000, f->pgb_aout_20ma_2, 3000}, Case{3340, 4096, f->pgb_aout_20ma_3, 4095}}) {
    C(c.reg) = c.value;
    f->show_params();
    EXPECT_EQ(c.bar->position(), c.position) << c.reg << " = " << c.value;
  }
}

TEST_F(RefreshTest, ValuesInTheirForms) {
  P(2056) = -1;  // 65535 from the unit
  P(2014) = 2;
  P(2015) = -25;
  P(2016) = 12345;
  P(2030) = 1234;
  P(2063) = 1500;  // pair: 1.500
  P(2064) = 0;
  P(2065) = -31072;  // low word 34464, high word 1: 100000
  P(2065 + 1) = 1;
  P(2040) = 250;
  P(2054) = 100;
  P(2026) = -7;
  C(3004) = 105;
  C(3000) = -1;
  image::regs_from_text(2, 5, "FT-0815");
  refresh();
  EXPECT_EQ(f->txt_rop_ka->text(), "65,535");
  EXPECT_EQ(f->txt_mes_anf->text(), "-0,25");
  EXPECT_EQ(f->txt_mes_end->text(), "123,45");
  // Register 2030 in its three forms.
  EXPECT_EQ(f->txt_al1val->text(), "12,34");
  EXPECT_EQ(f->txt_alflow_val->text(), "1234");
  EXPECT_EQ(f->txt_altemp_val->text(), "123,4");
  EXPECT_EQ(f->txt_vel_r0->text(), "1,500");
  EXPECT_EQ(f->txt_vel_r100->text(), "100,000");
  EXPECT_EQ(f->txt_imp->text(), "2,50");
  EXPECT_EQ(f->pnl_ac_factor->caption(), "1,00");
  EXPECT_EQ(f->txt_quorin_buff->text(), "-7");
  EXPECT_EQ(f->txt_cal_faktor_3n->text(), "1,05");
  EXPECT_EQ(f->txt_brontf_kc->text(), "65,535");
  EXPECT_EQ(f->txt_tag->text().substr(0, 7), "FT-0815");
}

TEST_F(RefreshTest, UnitCaptionsByType) {
  main_form::language = 1;
  image::regs_from_text(0, 2, "t");
  image::regs_from_text(18, 3, "m3/h");
  P(2041) = 2;  // hour
  P(2021) = 1;  // mm/s
  P(2067) = 1;
  C(3192) = 0;
  refresh();
  const std::string t = f->txt_unit_p->text();
  ASSERT_EQ(t.substr(0, 1), "t");
  const std::vector<TLabel*> flow{f->lbl_unit_ma,   f->lbl_unit_me,   f->lbl_unit_ac,
                                  f->lbl_unit_al1,  f->lbl_calun_1,   f->lbl_calun_5,
                                  f->lbl_calun_1_1, f->lbl_calun_1_5, f->lbl_calun_2_3,
                                  f->lbl_calun_3_5, f->lbl_td_unit};
  for (TLabel* l : flow) EXPECT_EQ(l->caption(), "[" + t + "/h]") << l->name();
  EXPECT_EQ(f->lbl_unit_fact_unit->caption(), "[" + t + "/kg]");
  EXPECT_EQ(f->lbl_unit_altemp->caption(), "[°F]");

  C(3192) = 3;
  refresh();
  for (TLabel* l : flow) EXPECT_EQ(l->caption(), "[mm/s]") << l->name();
  EXPECT_EQ(f->lbl_unit_fact_unit->caption(), "[" + t + "/kg]");

  C(3192) = 9;
  refresh();
  for (TLabel* l : flow) EXPECT_EQ(l->caption(), "[" + f->txt_unit_l->text() + "]") << l->name();

  // Minutes with type 7 and a type outside the codes.
  for (int type : {7, 12}) {
    P(2041) = 1;
    C(3192) = type;
    refresh();
    EXPECT_EQ(f->lbl_unit_ma->caption(), "[" + t + "/min]") << type;
  }
}

TEST_F(RefreshTest, UnitCaptionsStayWithoutAValidTimeUnit) {
  image::regs_from_text(0, 2, "kg");
  P(2041) = 1;
  refresh();
  const std::string before = f->lbl_unit_ma->caption();
  const std::string fact = f->lbl_unit_fact_unit->caption();
  ASSERT_NE(before, "");
  image::regs_from_text(0, 2, "lb");
  f->txt_unit_p->set_text("lb");
  f->cmb_imp_p->set_item_index(-1);
  f->show_unit_labels();
  EXPECT_EQ(f->lbl_unit_ma->caption(), before);
  EXPECT_EQ(f->lbl_unit_fact_unit->caption(), fact);
  f->cmb_imp_p->set_items({"Sekunde", "Minute"});
  f->cmb_imp_p->set_item_index(1);
  f->show_unit_labels();
  EXPECT_EQ(f->lbl_unit_ma->caption(), before);
}

// The refresh runs the click handler of the init-screen box when it changes the box, and only then.
TEST_F(RefreshTest, InitScreenBoxStoresOneOrZero) {
  f->bind_edit_handlers();
  struct Case {
    bool ticked_before;
    int reg, after;
    bool ticked;
  };
  for (const Case& c : {Case{false, 5, 1, true}, Case{true, 5, 5, true}, Case{true, 0, 0, false},
                        Case{false, 0, 0, false}, Case{false, -1, 1, true}}) {
    P(2034) = c.ticked_before ? 1 : 0;
    f->show_params();
    ASSERT_EQ(f->chk_init_scr->checked(), c.ticked_before);
    P(2034) = c.reg;
    f->show_params();
    EXPECT_EQ(f->chk_init_scr->checked(), c.ticked) << c.reg;
    EXPECT_EQ(P(2034), c.after) << c.reg;
  }
}

// A refresh that finds the reference bit clear unticks the box, lays the page out again for the
// unticked box and leaves kc, kd and register 3196 as read.
TEST_F(RefreshTest, RefreshThatUnticksTheReferenceBoxKeepsTheRegisters) {
  f->bind_edit_handlers();
  image::port_open = true;
  C(3192) = 5;
  C(3193) = 2;
  C(3196) = 1;
  refresh();
  ASSERT_TRUE(f->chk_ref_sens->checked());
  ASSERT_TRUE(f->cmd_brontf_empty->visible());
  ASSERT_FALSE(f->txt_brontf_kc->enabled());

  // A read brings another image: bit 0 clear, other bits and kc, kd set.
  C(3196) = 6;
  C(3000) = 1234;
  C(3001) = 2345;
  refresh();
  EXPECT_FALSE(f->chk_ref_sens->checked());
  EXPECT_EQ(C(3196), 6);
  EXPECT_EQ(C(3000), 1234);
  EXPECT_EQ(C(3001), 2345);
  EXPECT_EQ(f->txt_brontf_kc->text(), "1,234");
  // The layout followed the box: single points without a reference sensor take kc and kd as
  // entered.
  EXPECT_FALSE(f->cmd_brontf_empty->visible());
  EXPECT_FALSE(f->cmd_brontf_flow->visible());
  EXPECT_TRUE(f->txt_brontf_kc->enabled());
  EXPECT_TRUE(f->txt_brontf_kd->enabled());
  EXPECT_FALSE(f->grp_r7k_sens->visible());

  // Ticking it back from the image keeps 3196 as it is, too.
  C(3196) = 3;
  refresh();
  EXPECT_TRUE(f->chk_ref_sens->checked());
  EXPECT_EQ(C(3196), 3);
  EXPECT_EQ(C(3000), 1234);
  EXPECT_TRUE(f->cmd_brontf_empty->visible());
  EXPECT_FALSE(f->txt_brontf_kc->enabled());
}

// The refresh raises no handler but those of the two check boxes and the two unit texts: no
// selection handler, no entry.
TEST_F(RefreshTest, RefreshStartsNoEntryAndNoSelectionHandler) {
  f->bind_edit_handlers();
  C(3192) = 5;
  C(3196) = 1;
  P(2034) = 1;
  refresh();
  std::vector<std::string> raised;
  for (const auto& comp : f->components()) {
    const std::string n = comp->name();
    if (auto* cb = dynamic_cast<TComboBox*>(comp.get())) {
      cb->on_click = [&raised, n](TObject*) { raised.push_back(n + " click"); };
      cb->on_change = [&raised, n](TObject*) { raised.push_back(n + " change"); };
    }
    if (auto* w = dynamic_cast<TWinControl*>(comp.get()))
      w->on_exit = [&raised, n](TObject*) { raised.push_back(n + " exit"); };
  }
  P(2013) = 2;
  P(2023) = 1;
  C(3191) = 1;
  C(3002) = 4;
  C(3194) = 3;
  refresh();
  EXPECT_EQ(raised, std::vector<std::string>{});
  EXPECT_EQ(f->cmb_lang->item_index(), 2);
  EXPECT_EQ(f->cmb_cal_pts3->item_index(), 2);
}

// A file with a valid checksum may hold any 32-bit value in any word: the extremes show as the
// ends of the lists and bars, as values beyond them do.
TEST_F(RefreshTest, ExtremeWordsShowAsTheEndsOfTheListsAndBars) {
  for (const std::int32_t v : {INT_MIN, INT_MAX}) {
    for (int r = 2000; r <= 2086; ++r) P(r) = v;
    for (int r = 3000; r <= 3340; ++r) C(r) = v;
    refresh();
    const bool low = v == INT_MIN;
    EXPECT_EQ(f->cmb_dev_adr->item_index(), low ? 0 : 254) << v;
    EXPECT_EQ(f->pgb_cin_cal4->position(), low ? 0 : 512) << v;
    EXPECT_EQ(f->pgb_cin_cal20->position(), low ? 0 : 512) << v;
    EXPECT_EQ(f->cmb_cal_pts3->item_index(), low ? 0 : f->cmb_cal_pts3->count() - 1) << v;
    EXPECT_EQ(f->cmb_bront_pts->item_index(), low ? 0 : f->cmb_bront_pts->count() - 1) << v;
  }
}

}  // namespace

namespace {

// Each row puts one value into one register (or pair) of an otherwise empty image, so a control
// that reads another register, or drops or adds a scaling or a mask, shows something else. Every
// row is checked with two and with one flow decimal: only the flow values may follow register 2014.
enum class Put { word, pair, flt };
struct MapRow {
  const char* control;
  int reg;
  double value;
  const char* at_fd2;
  const char* at_fd1 = nullptr;  // when it differs from at_fd2
  Put put = Put::word;
};

std::string shown(TControl* c) {
  if (auto* e = dynamic_cast<TEdit*>(c)) return e->text();
  if (auto* p = dynamic_cast<TPanel*>(c)) return p->caption();
  if (auto* b = dynamic_cast<TComboBox*>(c)) return "#" + std::to_string(b->item_index());
  if (auto* k = dynamic_cast<TCheckBox*>(c)) return k->checked() ? "on" : "off";
  if (auto* g = dynamic_cast<TProgressBar*>(c)) return "bar " + std::to_string(g->position());
  return "?";
}

const std::vector<MapRow> register_map{
    // Measuring range
    {"cmb_imp_p", 2041, 2, "#2"},
    {"cmb_unit_sp", 2021, 2, "#2"},
    {"cmb_unit_temp", 2067, 1, "#1"},
    {"txt_mes_anf", 2015, 1234, "12,34", "123,4"},
    {"txt_mes_end", 2016, 1234, "12,34", "123,4"},
    {"txt_filter", 2017, 1234, "123,4"},
    {"txt_lo_flow", 2022, 1234, "123,4"},
    {"txt_quorin_buff", 2026, 1234, "1234"},
    {"txt_quorin_flim", 2027, 1234, "1234"},
    // Alarm
    {"cmb_al1typ", 2028, 10, "#2"},
    {"cmb_al1typ", 2028, 1, "#1"},
    {"txt_al1val", 2030, 1234, "12,34", "123,4"},
    {"txt_alflow_val", 2030, 1234, "1234"},
    {"txt_altemp_val", 2030, 1234, "123,4"},
    {"txt_al1del", 2032, 1234, "123,4"},
    {"txt_al1hyst", 2031, 1234, "123,4"},
    {"cmb_al1mode", 2029, 4, "#0"},
    {"cmb_al1mode", 2029, 1, "#1"},
    {"cmb_al1sens_1", 2033, 5, "#1"},
    {"cmb_al_messw", 2035, 5, "#1"},
    // Analog outputs
    {"txt_vel_r0", 2063, 70000, "70,000", nullptr, Put::pair},
    {"txt_vel_r100", 2065, 70000, "70,000", nullptr, Put::pair},
    {"txt_temp_r0", 2068, 1234, "123,4"},
    {"txt_temp_r100", 2069, 1234, "123,4"},
    {"txt_aout_min", 2036, 1234, "123,4"},
    {"txt_aout_max", 2037, 1234, "123,4"},
    {"txt_aout_alarm", 2039, 1234, "123,4"},
    {"cmb_aout_al_mode", 2038, 2, "#0"},
    {"cmb_aout_al_mode", 2038, 1, "#1"},
    {"cmb_aout_fun1", 2060, 2, "#2"},
    {"cmb_aout_fun2", 2061, 2, "#2"},
    {"cmb_aout_fun3", 2062, 2, "#2"},
    {"pgb_aout_4ma_1", 3335, 1234, "bar 1234"},
    {"pgb_aout_4ma_2", 3336, 1234, "bar 1234"},
    {"pgb_aout_4ma_3", 3337, 1234, "bar 1234"},
    {"pgb_aout_20ma_1", 3338, 1234, "bar 1234"},
    {"pgb_aout_20ma_2", 3339, 1234, "bar 1234"},
    {"pgb_aout_20ma_3", 3340, 1234, "bar 1234"},
    // Pulse output
    {"cmb_imp_fun_1", 2023, 2, "#2"},
    {"cmb_imp_fun_2", 2023, 1, "#1"},
    {"txt_imp_cycle", 2024, 1234, "1234"},
    {"txt_imp_len", 2025, 1234, "1234"},
    {"txt_imp", 2040, 1234, "12,34"},
    // Current input
    {"pgb_cin_cal4", 3189, 1000, "bar 488"},
    {"pgb_cin_cal20", 3190, 1000, "bar 488"},
    {"cmb_cin_corr", 3315, 1, "#1"},
    {"txt_cin_inp_1", 3316, 1234, "123,4"},
    {"txt_cin_inp_2", 3317, 1234, "123,4"},
    {"txt_cin_inp_3", 3318, 1234, "123,4"},
    {"txt_cin_inp_4", 3319, 1234, "123,4"},
    {"txt_cin_inp_5", 3320, 1234, "123,4"},
    {"txt_cin_fact_1", 3321, 1234, "12,34"},
    {"txt_cin_fact_2", 3322, 1234, "12,34"},
    {"txt_cin_fact_3", 3323, 1234, "12,34"},
    {"txt_cin_fact_4", 3324, 1234, "12,34"},
    {"txt_cin_fact_5", 3325, 1234, "12,34"},
    // Digital inputs (the function lists hold one item)
    {"cmb_inp1_dir", 2044, 1, "#1"},
    {"cmb_inp2_dir", 2045, 1, "#1"},
    {"txt_inp1_filt", 2046, 1234, "123,4"},
    {"txt_inp2_filt", 2047, 1234, "123,4"},
    // System
    {"cmb_baudrate", 2048, 2, "#2"},
    {"cmb_dev_adr", 2049, 5, "#4"},
    {"cmb_lang", 2013, 2, "#2"},
    {"txt_pass", 2059, 1234, "1234"},
    {"chk_init_scr", 2034, 5, "on"},
    {"cmb_cal_mode", 3191, 1, "#1"},
    {"cmb_sens_mode", 3192, 3, "#3"},
    {"cmb_brontf_calib", 3193, 2, "#2"},
    {"cmb_dsp_warn", 2008, 1, "#1"},
    {"cmb_dsp_total", 2009, 1, "#1"},
    {"cmb_dsp_info", 2010, 1, "#1"},
    {"txt_backlight", 2011, 1234, "1234"},
    {"txt_contrast_1", 2012, 1234, "1234"},
    // Roping compensation
    {"cmb_rop_comp", 2057, 3, "#3"},
    {"txt_rop_intens", 2058, 1234, "1234"},
    {"txt_rop_ka", 2056, 1234, "1,234"},
    {"txt_rop_ka", 2056, -1, "65,535"},
    // Calibration of types 5 and 6
    {"cmb_bront_conv", 3199, 1, "#1"},
    {"txt_bront_fall", 3200, 5000, "5000"},
    {"txt_fix_speed", 3200, 5000, "9,905"},
    {"txt_q_limit", 3201, 1234, "1234"},
    {"txt_td_factor", 3195, 1234, "12,34"},
    {"txt_d100_raw", 3276, 2.5, "2,500000", nullptr, Put::flt},
    {"txt_unit_factor", 3274, 2.5, "2,500000", nullptr, Put::flt},
    {"chk_ref_sens", 3196, 3, "on"},
    {"chk_ref_sens", 3196, 2, "off"},
    {"cmb_ref_mode", 3197, 3, "#1"},
    {"cmb_ref_mode", 3197, 2, "#0"},
    // Auto-calibration
    {"txt_9_1_1", 2051, 1234, "12,34", "123,4"},
    {"txt_9_1_2", 2052, 1234, "1234"},
    {"txt_9_1_3", 2053, 1234, "1234"},
    {"txt_9_1_4", 2055, 1234, "1234"},
    {"pnl_ac_factor", 2054, 1234, "12,34"},
    // Around the calibration tables
    {"cmb_cal_pts3", 3002, 4, "#2"},
    {"txt_cal_filt3", 3003, 1234, "1234"},
    {"txt_cal_faktor_3n", 3004, 1234, "12,34"},
    {"txt_faktor_s1n", 3186, 1234, "12,34"},
    {"txt_Faktor_s2n", 3187, 1234, "12,34"},
    {"txt_faktor_s3n", 3188, 1234, "12,34"},
    {"cmb_sens_avg_1", 3005, 1, "#1"},
    {"cmb_sens_avg_1", 3005, 6, "#0"},
    {"cmb_sens_avg_2", 3005, 2, "#1"},
    {"cmb_sens_avg_2", 3005, 5, "#0"},
    {"cmb_sens_avg_3", 3005, 4, "#1"},
    {"cmb_sens_avg_3", 3005, 3, "#0"},
    {"cmb_bront_pts", 3194, 3, "#2"},
    {"txt_exp_d100", 3313, 70000, "7000,0", nullptr, Put::pair},
    {"txt_brontf_kc", 3000, -1, "65,535"},
    {"txt_brontf_kd", 3001, 1234, "1,234"},
    // Standard sensor status page
    {"pnl_s1_ver", 1018, 1234, "12,34"},
    {"pnl_s2_ver", 1019, 1234, "12,34"},
    {"pnl_s3_ver", 1020, 1234, "12,34"},
    {"pnl_s1_temp", 1015, 1234, "123,4"},
    {"pnl_s2_temp", 1016, 1234, "123,4"},
    {"pnl_s3_temp", 1017, 1234, "123,4"},
    {"pnl_s1_fw", 1006, 1234, "1234"},
    {"pnl_s2_fw", 1007, 1234, "1234"},
    {"pnl_s3_fw", 1008, 1234, "1234"},
    {"chk_s1_act", 1005, 1, "on"},
    {"chk_s1_act", 1005, 6, "off"},
    {"chk_s2_act", 1005, 2, "on"},
    {"chk_s2_act", 1005, 5, "off"},
    {"chk_s3_act", 1005, 4, "on"},
    {"chk_s3_act", 1005, 3, "off"},
    {"txt_s1_nr", 1042, 70000, "70000", nullptr, Put::pair},
    {"txt_s2_nr", 1044, 70000, "70000", nullptr, Put::pair},
    {"txt_s3_nr", 1046, 70000, "70000", nullptr, Put::pair},
    {"txt_s1_rev", 1058, 0x4231, "B1"},
    {"txt_s2_rev", 1059, 0x4231, "B1"},
    {"txt_s3_rev", 1060, 0x4231, "B1"},
    {"txt_htype_1", 1100, 15, "T120"},
    {"txt_htype_2", 1103, 15, "T120"},
    {"txt_htype_3", 1106, 15, "T120"},
    {"txt_maxt_1", 1102, 1234, "1234"},
    {"txt_maxt_2", 1105, 1234, "1234"},
    {"txt_maxt_3", 1108, 1234, "1234"},
    // Status page of types 5 and 6
    {"pnl_brontf_ver", 1018, 1234, "12,34"},
    {"pnl_brontf_temp", 1015, 1234, "123,4"},
    {"pnl_brontf_fw", 1006, 1234, "1234"},
    {"chk_brontf_act", 1005, 1, "on"},
    {"chk_brontf_act", 1005, 6, "off"},
    {"txt_brontf_nr", 1042, 70000, "70000", nullptr, Put::pair},
    {"txt_brontf_rev", 1058, 0x4231, "B1"},
    {"pnl_brontf_stat_s", 1009, 0xABC, "0ABC"},
    {"pnl_brontf_stat_d", 1012, 0xABC, "0ABC"},
    {"pnl_brontf_stat_v", 1013, 0xABC, "0ABC"},
    {"pnl_brontf_stat_q", 1014, 0xABC, "0ABC"},
    {"pnl_r7k_ver", 1019, 1234, "12,34"},
    {"pnl_r7k_temp", 1016, 1234, "123,4"},
    {"pnl_r7k_fw", 1007, 1234, "1234"},
    {"chk_r7k_act", 1120, 1, "off"},
    {"chk_r7k_act", 1120, 4, "on"},
    {"txt_r7k_nr", 1044, 70000, "70000", nullptr, Put::pair},
    {"txt_r7k_rev", 1059, 0x4231, "B1"},
    {"pnl_r7k_val", 1106, 2.5, "2,500000", nullptr, Put::flt},
    {"pnl_r7k_ref", 1111, 2.5, "2,500000", nullptr, Put::flt},
    {"pnl_r7k_qu", 1109, 1234, "1234"},
    {"pnl_r7k_noise", 1110, 1234, "1234"},
    {"pnl_r7k_sys", 1010, 0xABC, "0ABC"},
    {"pnl_r7k_statd", 1108, 0xABC, "0ABC"},
    {"pnl_r8k_ver", 1020, 1234, "12,34"},
    {"pnl_r8k_fw", 1008, 1234, "1234"},
    {"chk_r8k_act", 1121, 1, "off"},
    {"chk_r8k_act", 1121, 4, "on"},
    {"txt_r8k_nr", 1046, 70000, "70000", nullptr, Put::pair},
    {"txt_r8k_rev", 1060, 0x4231, "B1"},
    {"pnl_r8k_str7k", 1113, 0xABC, "0ABC"},
    {"pnl_r8k_str8k", 1123, 0xABC, "0ABC"},
    {"pnl_r8k_ke", 1114, -1, "65,535"},
    {"pnl_r8k_kd", 1115, 1234, "1,234"},
};

}  // namespace

TEST_F(RefreshTest, EveryControlShowsItsRegisterInItsForm) {
  for (const MapRow& row : register_map) {
    for (int decimals : {2, 1}) {
      image::param_regs.fill(0);
      image::calib_regs.fill(0);
      image::live_regs.fill(0);
      image::fw_version() = 630;
      P(2014) = decimals;
      if (row.put == Put::word) {
        R(row.reg) = static_cast<std::int32_t>(row.value);
      } else {
        // Low word at the lower register, each word sign-extended as a read stores it.
        const auto v = row.put == Put::pair
                           ? static_cast<std::uint32_t>(row.value)
                           : std::bit_cast<std::uint32_t>(static_cast<float>(row.value));
        R(row.reg) = static_cast<std::int16_t>(v & 0xFFFF);
        R(row.reg + 1) = static_cast<std::int16_t>(v >> 16);
      }
      f->show_params();
      const char* want = decimals == 1 && row.at_fd1 ? row.at_fd1 : row.at_fd2;
      EXPECT_EQ(shown(ctl(row.control)), want) << row.control << ": register " << row.reg << " = "
                                               << row.value << ", flow decimals " << decimals;
    }
  }
}

// The three texts, each filling its registers to the last character.
TEST_F(RefreshTest, TextsFromTheirRegisters) {
  image::regs_from_text(2, 5, "TAG-012345");
  image::regs_from_text(0, 2, "kg_t");
  image::regs_from_text(18, 3, "m3_std");
  f->show_params();
  EXPECT_EQ(f->txt_tag->text(), "TAG-012345");
  EXPECT_EQ(f->txt_unit_p->text(), "kg_t");
  EXPECT_EQ(f->txt_unit_l->text(), "m3_std");
}
