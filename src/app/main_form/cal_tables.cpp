#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/main_form/bindings.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace main_form {

namespace {

using forms::TButton;
using forms::TControl;
using forms::TEdit;
using forms::TLabel;
using forms::TPanel;
using image::C;

// One point row of a standard calibration table.
struct CalRow {
  TLabel* label;
  TEdit* value;
  TLabel* unit;
  TLabel* raw_label;
  TEdit* raw;
  TButton* capture;
};
using CalTable = std::array<CalRow, 5>;

#define CAL_ROW(s, k)                                                                           \
  CalRow {                                                                                      \
    f.lbl_cal_##s##k, f.txt_cal_##s##k, f.lbl_calun_##s##k, f.lbl_roh_##s##k, f.txt_raw_##s##k, \
        f.cmd_cal_##s##k                                                                        \
  }
#define CAL_TABLE(s) \
  CalTable { CAL_ROW(s, 1), CAL_ROW(s, 2), CAL_ROW(s, 3), CAL_ROW(s, 4), CAL_ROW(s, 5) }

// Sensors 1 to 3, then the averaged table (which shows the points of sensor 1).
std::array<CalTable, 4> cal_tables(TMain_Form& f) {
  return {CAL_TABLE(1_), CAL_TABLE(2_), CAL_TABLE(3_), CAL_TABLE()};
}
#undef CAL_TABLE
#undef CAL_ROW

// One point of the multi-point table of types 5 and 6.
struct TdRow {
  TEdit* value;
  TLabel* label;
  TPanel *qd, *qq, *qv, *nd, *nq, *nv, *ntot, *vel;
  TEdit *raw_d, *raw_q;
  TButton* capture;
};
// One point of an expert table (density or velocity): the six controls of a standard row.
using ExpRow = CalRow;

#define TD_ROW(k)                                                                               \
  TdRow {                                                                                       \
    f.txt_td_val_##k, f.lbl_td_pt_##k, f.pnl_td_qd_##k, f.pnl_td_qq_##k, f.pnl_td_qv_##k,       \
        f.pnl_td_nd_##k, f.pnl_td_nq_##k, f.pnl_td_nv_##k, f.pnl_td_ntot_##k, f.pnl_td_vel_##k, \
        f.txt_td_raw_d_##k, f.txt_td_raw_q_##k, f.cmd_td_##k                                    \
  }
#define EXP_ROW(x, k)                                                             \
  ExpRow {                                                                        \
    f.lbl_cal_exp_##x##_##k, f.txt_cal_exp_##x##_##k, f.lbl_unit_exp_##x##_##k,   \
        f.lbl_raw_exp_##x##_##k, f.txt_raw_exp_##x##_##k, f.cmd_cal_exp_##x##_##k \
  }

std::array<TdRow, 5> td_rows(TMain_Form& f) {
  return {TD_ROW(1), TD_ROW(2), TD_ROW(3), TD_ROW(4), TD_ROW(5)};
}
std::array<ExpRow, 5> exp_rows(TMain_Form& f, bool density) {
  if (density) return {EXP_ROW(d, 1), EXP_ROW(d, 2), EXP_ROW(d, 3), EXP_ROW(d, 4), EXP_ROW(d, 5)};
  return {EXP_ROW(v, 1), EXP_ROW(v, 2), EXP_ROW(v, 3), EXP_ROW(v, 4), EXP_ROW(v, 5)};
}
#undef EXP_ROW
#undef TD_ROW

void show_all(std::initializer_list<TControl*> cs, bool on) {
  for (TControl* c : cs) c->set_visible(on);
}

void show_row(const CalRow& r, bool on) {
  show_all({r.label, r.value, r.unit, r.raw_label, r.raw, r.capture}, on);
}

}  // namespace

void TMain_Form::show_cal_params() {
  // Register 3005 bits 0-2: sensors 1 to 3 in use.
  image::set_combo_index(cmb_sens_avg_1, C(3005) & 1);
  image::set_combo_index(cmb_sens_avg_2, (C(3005) >> 1) & 1);
  image::set_combo_index(cmb_sens_avg_3, (C(3005) >> 2) & 1);
  show_bindings(*this, Group::cal_params);
  show_cal_points();
}

void TMain_Form::show_cal_points() { show_bindings(*this, Group::cal_points); }

void TMain_Form::show_cal_rows() {
  // Selection 0..3 stands for 2..5 points; rows 1 and 2 are always there.
  const int n = cmb_cal_pts3->item_index();
  for (const CalTable& t : cal_tables(*this))
    for (int row = 3; row <= 5; ++row) show_row(t[row - 1], n >= row - 2);
  close_up_rows();
}

void TMain_Form::show_brontf_cal() { show_bindings(*this, Group::brontf_cal); }

void TMain_Form::show_bront_rows() {
  // Selection 0..4 stands for 1..5 points; row 1 is always there.
  const int m = cmb_bront_pts->item_index();
  const auto td = td_rows(*this);
  const auto dens = exp_rows(*this, true);
  const auto vel = exp_rows(*this, false);
  for (int k = 2; k <= 5; ++k) {
    const bool on = m >= k - 1;
    const TdRow& r = td[k - 1];
    show_all({r.value, r.label, r.qd, r.qq, r.qv, r.nd, r.nq, r.nv, r.ntot, r.vel, r.raw_d, r.raw_q,
              r.capture},
             on);
    show_row(dens[k - 1], on);
    show_row(vel[k - 1], on);
  }
  close_up_rows();
}

void TMain_Form::mark_q_limit() {
  // Register 3201: q-limit in %; qualities Q and V below it are marked red, quality D is not
  // compared. Hidden rows are marked too.
  const std::int32_t q = C(3201);
  const auto td = td_rows(*this);
  for (int k = 0; k < 5; ++k) {
    const bool q_low = C(3218 + k) < q;
    const bool v_low = C(3223 + k) < q;
    td[k].qq->set_font_color(q_low ? forms::clRed : forms::clBlack);
    td[k].qv->set_font_color(v_low ? forms::clRed : forms::clBlack);
    td[k].raw_q->set_font_color(q_low || v_low ? forms::clRed : forms::clBlack);
  }
}

}  // namespace main_form
