/*
 * Checks that the calibration tables show the right rows, the right register values and the right
 * colours. The tests write raw words through C and set_float, refresh the form with show_params or
 * call one of the narrower steps directly, and look the controls up by names built from table and
 * row. Rows count from 1 and registers from 0, so row k shows base + k - 1, or base + 2 * (k - 1)
 * where a value takes two registers. Most expected texts are literals with a decimal comma, which
 * pins the scaling as well as the register.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "pages_fixture.h"

using namespace forms;
using image::C;
using main_form::Main_Form;

namespace {

class CalTablesTest : public PagesTest {
 protected:
  // Stores a float as the form reads it: the low 16 bits in register r and the high 16 bits in r +
  // 1. For 1.5f the pattern is 0x3FC00000, so r gets 0 and r + 1 gets 0x3FC0, that is 16320.
  // Neighbouring floats must therefore lie two registers apart.
  static void set_float(int r, float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    // The cast makes the word signed, so a half with its top bit set becomes a negative number.
    C(r) = static_cast<std::int16_t>(bits & 0xFFFF);
    C(r + 1) = static_cast<std::int16_t>(bits >> 16);
  }
};

// The six controls of row k of the four standard tables.
std::vector<std::string> cal_row(const std::string& table, int k) {
  // The averaged table has no table number in its names: table "1" and row 3 give txt_cal_1_3,
  // while an empty table gives txt_cal_3.
  const std::string s = table.empty() ? std::to_string(k) : table + "_" + std::to_string(k);
  return {"lbl_cal_" + s, "txt_cal_" + s, "lbl_calun_" + s,
          "lbl_roh_" + s, "txt_raw_" + s, "cmd_cal_" + s};
}

// The 25 controls of row k of the multi-point and the two expert tables.
std::vector<std::string> bront_row(int k) {
  const std::string n = std::to_string(k);
  std::vector<std::string> v;
  for (const char* p : {"txt_td_val_", "lbl_td_pt_", "pnl_td_qd_", "pnl_td_qq_", "pnl_td_qv_",
                        "pnl_td_nd_", "pnl_td_nq_", "pnl_td_nv_", "pnl_td_ntot_", "pnl_td_vel_",
                        "txt_td_raw_d_", "txt_td_raw_q_", "cmd_td_"})
    v.push_back(p + n);
  // The expert names carry the table letter before the row, as in txt_cal_exp_d_3 and
  // txt_cal_exp_v_3.
  for (const char* x : {"d_", "v_"})
    for (const char* p : {"lbl_cal_exp_", "txt_cal_exp_", "lbl_unit_exp_", "lbl_raw_exp_",
                          "txt_raw_exp_", "cmd_cal_exp_"})
      v.push_back(std::string(p) + x + n);
  return v;
}

TEST_F(CalTablesTest, RowsOfTheStandardTablesFollowThePointCount) {
  // The row count is the register held within 2 to 5: 0 and -1 give 2 rows, and 9 gives 5.
  struct Case {
    int points;  // register 3002
    int rows;
  };
  for (const Case& c :
       {Case{3, 3}, Case{2, 2}, Case{5, 5}, Case{4, 4}, Case{0, 2}, Case{9, 5}, Case{-1, 2}}) {
    C(3002) = c.points;
    // Takes register 3002 over into the controls before the rows are checked; writing the register
    // alone changes nothing on the form.
    f->show_params();
    for (const std::string t : {"1", "2", "3", ""})
      for (int k = 3; k <= 5; ++k)
        for (const auto& n : cal_row(t, k))
          EXPECT_EQ(ctl(n)->visible(), k <= c.rows) << n << " with 3002 = " << c.points;
  }
  // Rows 1 and 2 are never touched: a hidden first row stays hidden.
  f->txt_cal_1_1->set_visible(false);
  // Called directly, so that the check concerns the row step by itself and not the rest of the
  // refresh.
  f->show_cal_rows();
  EXPECT_FALSE(f->txt_cal_1_1->visible());
  // Without a selection only rows 1 and 2 are shown.
  f->cmb_cal_pts3->set_item_index(-1);
  f->show_cal_rows();
  EXPECT_FALSE(f->txt_cal_3->visible());
  EXPECT_FALSE(f->cmd_cal_2_3->visible());
}

TEST_F(CalTablesTest, RowsOfTheMultiPointAndExpertTablesFollowThePointCount) {
  for (int points : {1, 5, 3, 0, 8}) {
    C(3194) = points;
    f->show_params();
    // Here the lower limit is one row, not two as in the standard tables: 0 gives 1 row and 8
    // gives 5. That is why the loop starts at row 2.
    const int rows = points < 1 ? 1 : points > 5 ? 5 : points;
    for (int k = 2; k <= 5; ++k)
      for (const auto& n : bront_row(k))
        EXPECT_EQ(ctl(n)->visible(), k <= rows) << n << " with 3194 = " << points;
  }
  // Row 1 is always in use, so the step must leave it alone; a control hidden by hand shows
  // whether it does.
  f->pnl_td_qq_1->set_visible(false);
  f->show_bront_rows();
  EXPECT_FALSE(f->pnl_td_qq_1->visible());
}

TEST_F(CalTablesTest, StandardTablesShowTheirRegisters) {
  // Sets one decimal for the point values, so a register value of 100 reads 10,0 and -301 reads
  // -30,1.
  image::param_regs[14] = 1;
  for (int k = 0; k < 5; ++k) {
    C(3006 + k) = 100 + k;
    C(3026 + k) = 200 + k;
    C(3046 + k) = -300 - k;
    set_float(3066 + 2 * k, 1.5f + k);
    set_float(3106 + 2 * k, 20.25f);
    set_float(3146 + 2 * k, 0.125f);
  }
  C(3005) = 5;
  C(3003) = 12;
  // The three factors have two decimals of their own, whatever the setting above: 101 reads 1,01
  // and 7 reads 0,07.
  C(3186) = 101;
  C(3187) = 99;
  C(3188) = 7;
  f->show_params();
  EXPECT_EQ(f->txt_cal_1_1->text(), "10,0");
  EXPECT_EQ(f->txt_cal_2_5->text(), "20,4");
  EXPECT_EQ(f->txt_cal_3_2->text(), "-30,1");
  EXPECT_EQ(f->txt_raw_1_4->text(), "4,500000");
  // Raw values keep seven digits in all, so the number of decimals shrinks as the integer part
  // grows: 4,500000 but 20,25000.
  EXPECT_EQ(f->txt_raw_2_1->text(), "20,25000");
  EXPECT_EQ(f->txt_raw_3_3->text(), "0,125000");
  // The averaged table shows the points of sensor 1.
  EXPECT_EQ(f->txt_cal_3->text(), "10,2");
  EXPECT_EQ(f->txt_raw_5->text(), "5,500000");
  // Register 3005 = 5: sensors 1 and 3 in use.
  EXPECT_EQ(f->cmb_sens_avg_1->item_index(), 1);
  EXPECT_EQ(f->cmb_sens_avg_2->item_index(), 0);
  EXPECT_EQ(f->cmb_sens_avg_3->item_index(), 1);
  EXPECT_EQ(f->txt_cal_filt3->text(), "12");
  EXPECT_EQ(f->txt_faktor_s1n->text(), "1,01");
  EXPECT_EQ(f->txt_Faktor_s2n->text(), "0,99");
  EXPECT_EQ(f->txt_faktor_s3n->text(), "0,07");
}

TEST_F(CalTablesTest, MultiPointAndExpertTablesShowTheirRegisters) {
  // Two decimals this time: 4200 reads 42,00. The offsets below address row 2 (1, or 2 for floats)
  // and row 5 (4, or 8 for two-register values).
  image::param_regs[14] = 2;
  C(3208 + 1) = 4200;
  C(3213 + 1) = 91;
  C(3218 + 1) = 92;
  C(3223 + 1) = 93;
  C(3258 + 1) = 11;
  C(3203 + 1) = 12;
  C(3263 + 1) = 13;
  C(3268 + 1) = 36;
  set_float(3228 + 2, 2.75f);
  set_float(3238 + 2, 123.5f);
  set_float(3248 + 2, 0.5f);
  // The expert points have fixed decimals: 150 reads 1,50 in the d table and the pair 2500 reads
  // 2,500 in the v table.
  C(3288 + 4) = 150;
  set_float(3303 + 8, 3.0f);
  C(3278 + 8) = 2500;  // pair 2.500
  C(3279 + 8) = 0;
  set_float(3293 + 8, 9.0f);
  C(3313) = 7530;  // pair, one decimal
  C(3314) = 0;
  C(3001) = 1000;
  f->show_params();
  EXPECT_EQ(f->txt_td_val_2->text(), "42,00");
  EXPECT_EQ(f->pnl_td_qd_2->caption(), "91");
  EXPECT_EQ(f->pnl_td_qq_2->caption(), "92");
  EXPECT_EQ(f->pnl_td_qv_2->caption(), "93");
  EXPECT_EQ(f->pnl_td_nd_2->caption(), "11");
  EXPECT_EQ(f->pnl_td_nq_2->caption(), "12");
  EXPECT_EQ(f->pnl_td_nv_2->caption(), "13");
  EXPECT_EQ(f->pnl_td_ntot_2->caption(), "36");
  EXPECT_EQ(f->pnl_td_vel_2->caption(), "2,750000");
  EXPECT_EQ(f->txt_td_raw_d_2->text(), "123,5000");
  EXPECT_EQ(f->txt_td_raw_q_2->text(), "0,500000");
  EXPECT_EQ(f->txt_cal_exp_d_5->text(), "1,50");
  EXPECT_EQ(f->txt_raw_exp_d_5->text(), "3,000000");
  EXPECT_EQ(f->txt_cal_exp_v_5->text(), "2,500");
  EXPECT_EQ(f->txt_raw_exp_v_5->text(), "9,000000");
  EXPECT_EQ(f->txt_exp_d100->text(), "753,0");
  EXPECT_EQ(f->txt_brontf_kd->text(), "1,000");
}

// Qualities Q and V below the q-limit are red, and so is the row's raw-Q value; the comparison is
// signed and strict, quality D is not compared.
TEST_F(CalTablesTest, QualitiesBelowTheLimitAreRed) {
  // The flag raw_red is true as soon as either qq or qv is below the limit. In the first case 50
  // is not below 50 but 49 is, so qv and the raw value turn red and qq stays black. With a limit
  // of 0, a quality of -1 must count as below, which an unsigned comparison would miss.
  struct Case {
    int limit, qd, qq, qv;
    bool qq_red, qv_red, raw_red;
  };
  for (const Case& c :
       {Case{50, 50, 50, 49, false, true, true}, Case{50, 0, 49, 50, true, false, true},
        Case{50, 0, 50, 50, false, false, false}, Case{50, 0, 10, 20, true, true, true},
        Case{0, 0, -1, 0, true, false, true}, Case{-5, -100, -5, -4, false, false, false}}) {
    C(3201) = c.limit;
    for (int k = 0; k < 5; ++k) {
      C(3213 + k) = c.qd;
      C(3218 + k) = c.qq;
      C(3223 + k) = c.qv;
    }
    C(3194) = 1;  // rows 2 to 5 hidden: they are marked all the same
    f->show_params();
    for (int k = 1; k <= 5; ++k) {
      const std::string n = std::to_string(k);
      const std::string ctx = "limit " + std::to_string(c.limit) + " row " + n;
      // Black is checked as strictly as red, because the same form runs through all cases: the
      // second case paints qq red and the third must set it back to black.
      EXPECT_EQ(ctl("pnl_td_qq_" + n)->font().color, c.qq_red ? clRed : clBlack) << ctx;
      EXPECT_EQ(ctl("pnl_td_qv_" + n)->font().color, c.qv_red ? clRed : clBlack) << ctx;
      EXPECT_EQ(ctl("txt_td_raw_q_" + n)->font().color, c.raw_red ? clRed : clBlack) << ctx;
      EXPECT_NE(ctl("pnl_td_qd_" + n)->font().color, clRed) << ctx;
    }
  }
}

TEST_F(CalTablesTest, MarkingIsPerRow) {
  C(3201) = 60;
  for (int k = 0; k < 5; ++k) C(3218 + k) = C(3223 + k) = 100;
  C(3218 + 2) = 59;
  C(3223 + 4) = 10;
  // No show_params runs after the writes, so the marking has to work from the registers and not
  // from the captions on the panels.
  f->mark_q_limit();
  EXPECT_EQ(f->txt_td_raw_q_3->font().color, clRed);
  EXPECT_EQ(f->txt_td_raw_q_5->font().color, clRed);
  for (TEdit* e : {f->txt_td_raw_q_1, f->txt_td_raw_q_2, f->txt_td_raw_q_4})
    EXPECT_EQ(e->font().color, clBlack);
  // Row 3 fails on Q and row 5 on V. The other panel of each row stays black although the raw
  // value of that row is red.
  EXPECT_EQ(f->pnl_td_qv_3->font().color, clBlack);
  EXPECT_EQ(f->pnl_td_qq_5->font().color, clBlack);
}

// Every cell of every table at once, each register with its own value, so that a cell showing a
// neighbour's register or a swapped field shows the wrong number.
TEST_F(CalTablesTest, EveryCellShowsItsOwnRegister) {
  // Uses the form's own number formatter, so this test is about which register a cell shows; the
  // tests with literal texts pin the format itself.
  const auto flt = [](float x) { return image::magnitude_format(x); };
  const int point_base[] = {3006, 3026, 3046};
  const int raw_base[] = {3066, 3106, 3146};
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 5; ++k) {
      // The value tells where it belongs: sensor 2, row 4 holds 203.
      C(point_base[s] + k) = 100 * (s + 1) + k;
      // The eighths are exact in binary, and five of them stay below 1, so no two sensors share a
      // raw value. Sensor 2, row 4 gets 1 + 0.125 * 4 = 1.5.
      set_float(raw_base[s] + 2 * k, static_cast<float>(s) + 0.125f * static_cast<float>(k + 1));
    }
  for (int k = 0; k < 5; ++k) {
    // Each integer column gets its own hundred and each row its own last digit, so a wrong text
    // shows both the column and the row it came from.
    C(3208 + k) = 1100 + k;
    C(3213 + k) = 1200 + k;
    C(3218 + k) = 1300 + k;
    C(3223 + k) = 1400 + k;
    C(3258 + k) = 1500 + k;
    C(3203 + k) = 1600 + k;
    C(3263 + k) = 1700 + k;
    C(3268 + k) = 1800 + k;
    C(3288 + k) = 1900 + k;
    C(3278 + 2 * k) = 2000 + k;  // pair, high word 0
    set_float(3228 + 2 * k, 1.0f + 0.125f * static_cast<float>(k));
    set_float(3238 + 2 * k, 2.0f + 0.125f * static_cast<float>(k));
    set_float(3248 + 2 * k, 3.0f + 0.125f * static_cast<float>(k));
    set_float(3303 + 2 * k, 4.0f + 0.125f * static_cast<float>(k));
    set_float(3293 + 2 * k, 5.0f + 0.125f * static_cast<float>(k));
  }
  f->show_params();
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    // Matches the columns written with a zero-based k; the raw values of the standard tables were
    // written with k + 1 and use k directly below.
    const float fk = 0.125f * static_cast<float>(k - 1);
    for (int s = 1; s <= 3; ++s) {
      const std::string c = std::to_string(s) + "_" + n;
      EXPECT_EQ(f->find_as<TEdit>("txt_cal_" + c)->text(), std::to_string(100 * s + k - 1)) << c;
      EXPECT_EQ(f->find_as<TEdit>("txt_raw_" + c)->text(),
                flt(static_cast<float>(s - 1) + 0.125f * static_cast<float>(k)))
          << c;
    }
    // The averaged table has no values of its own here and must repeat sensor 1, so row 3 reads
    // 102.
    EXPECT_EQ(f->find_as<TEdit>("txt_cal_" + n)->text(), std::to_string(100 + k - 1)) << n;
    EXPECT_EQ(f->find_as<TEdit>("txt_raw_" + n)->text(), flt(0.125f * static_cast<float>(k))) << n;

    EXPECT_EQ(f->find_as<TEdit>("txt_td_val_" + n)->text(), std::to_string(1100 + k - 1)) << n;
    struct Panel {
      const char* name;
      int base;
    };
    for (const Panel& p :
         {Panel{"pnl_td_qd_", 1200}, Panel{"pnl_td_qq_", 1300}, Panel{"pnl_td_qv_", 1400},
          Panel{"pnl_td_nd_", 1500}, Panel{"pnl_td_nq_", 1600}, Panel{"pnl_td_nv_", 1700},
          Panel{"pnl_td_ntot_", 1800}})
      EXPECT_EQ(f->find_as<TPanel>(p.name + n)->caption(), std::to_string(p.base + k - 1))
          << p.name << n;
    EXPECT_EQ(f->find_as<TPanel>("pnl_td_vel_" + n)->caption(), flt(1.0f + fk)) << n;
    EXPECT_EQ(f->find_as<TEdit>("txt_td_raw_d_" + n)->text(), flt(2.0f + fk)) << n;
    EXPECT_EQ(f->find_as<TEdit>("txt_td_raw_q_" + n)->text(), flt(3.0f + fk)) << n;
    // Row 3 holds 1902 and reads 19,02. Appending a single digit works because k - 1 does not
    // exceed 4.
    EXPECT_EQ(f->find_as<TEdit>("txt_cal_exp_d_" + n)->text(), "19,0" + std::to_string(k - 1)) << n;
    EXPECT_EQ(f->find_as<TEdit>("txt_raw_exp_d_" + n)->text(), flt(4.0f + fk)) << n;
    EXPECT_EQ(f->find_as<TEdit>("txt_cal_exp_v_" + n)->text(), "2,00" + std::to_string(k - 1)) << n;
    EXPECT_EQ(f->find_as<TEdit>("txt_raw_exp_v_" + n)->text(), flt(5.0f + fk)) << n;
  }
}

}  // namespace
