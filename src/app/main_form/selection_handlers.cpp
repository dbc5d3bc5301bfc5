#include <cstdint>
#include <string>

#include "app/main_form/bindings.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/entry.h"
#include "core/image/registers.h"
#include "core/image/shared.h"

namespace main_form {

using forms::TEdit;
using forms::TObject;
using image::C;
using image::P;

namespace {

// Register 2054 := 100 is an auto-calibration factor of 1.00.
constexpr int ac_factor_reset = 100;
// kc and kd (registers 3000, 3001) of 1.000 when the reference sensor is switched off.
constexpr int factor_one = 1000;
// The progress bar of the sensor dump sits in the status line, this far below its top edge.
constexpr int progress_bar_inset = 2;

void filter_edit_key(TObject* sender, char32_t& key, bool allow_sep) {
  auto* edit = dynamic_cast<TEdit*>(sender);
  dp_util::filter_key(key, 1, allow_sep, edit ? edit->text() : std::string());
}

// The picked item into the list's register, then a refresh of what it changes.
void select_and_show(TMain_Form& f, forms::TComboBox* TMain_Form::*list) {
  store_picked(f, list);
  f.show_params();
}

}  // namespace

// ---- key filters ----

void TMain_Form::check_key_dp(TObject* sender, char32_t& key) {
  filter_edit_key(sender, key, true);
}

void TMain_Form::check_key_int(TObject* sender, char32_t& key) {
  filter_edit_key(sender, key, false);
}

// The separator only while the flow values have decimals (register 2014 bits 0-1).
void TMain_Form::check_key_param(TObject* sender, char32_t& key) {
  filter_edit_key(sender, key, image::flow_decimals() != 0);
}

// ---- selections ----

void TMain_Form::update_form_s(TObject*) { read_form(); }

void TMain_Form::cmb_al1typClick(TObject*) {
  read_form();
  adapt_form();
  show_params();
}

// Sensor type, calibration mode and calibration method live in the calibration block, so the
// next program command writes it.
void TMain_Form::cmb_cal_modeClick(TObject*) {
  read_form();
  adapt_form();
  show_params();
  cmb_ovr_calib->set_checked(true);
}

void TMain_Form::cmb_sens_avg_1Click(TObject*) {
  cmb_ovr_calib->set_checked(true);
  read_form();
  adapt_form();
  show_params();
}

// The box shows bit 0 of register 3196. A state that differs from the register is the user's;
// one that matches it was set by the refresh, which needs only the layout and values again.
void TMain_Form::chk_ref_sensClick(TObject*) {
  std::int32_t& ref = C(3196);
  const bool by_user = chk_ref_sens->checked() != ((ref & 1) != 0);
  if (by_user) {
    if (chk_ref_sens->checked()) {
      ref |= 1;
    } else {
      ref = 0;
      C(3000) = factor_one;
      C(3001) = factor_one;
    }
  }
  adapt_form();
  show_params();
}

void TMain_Form::cmb_ref_modeChange(TObject*) {
  read_form();
  adapt_form();
}

// The pulse fields follow the list's own selection; the register follows on exit.
void TMain_Form::cmb_imp_fun_2Click(TObject*) { adapt_form(); }

void TMain_Form::pagecontrol1Change(TObject*) { adapt_form(); }

// The whole register: bits above the two decimal bits are cleared. Raw flow values keep their
// digits and only move the decimal point.
void TMain_Form::cmb_decpChange(TObject*) { select_and_show(*this, &TMain_Form::cmb_decp); }

// Registers 2041: time unit of the flow; 2021: speed unit of type 3 (m/s, mm/s, ft/s); 2067:
// temperature unit (°C, °F).
void TMain_Form::cmb_imp_pChange(TObject*) { select_and_show(*this, &TMain_Form::cmb_imp_p); }
void TMain_Form::cmb_unit_spChange(TObject*) { select_and_show(*this, &TMain_Form::cmb_unit_sp); }
void TMain_Form::cmb_unit_tempChange(TObject*) {
  select_and_show(*this, &TMain_Form::cmb_unit_temp);
}

// Only the image; the unit gets the factor with the next program command.
void TMain_Form::cmd_reset_acClick(TObject*) {
  P(2054) = ac_factor_reset;
  show_params();
}

// Runs on every change of the box, also from a refresh, so register 2034 ends as 0 or 1.
void TMain_Form::chk_init_scrClick(TObject*) { P(2034) = chk_init_scr->checked() ? 1 : 0; }

void TMain_Form::cmb_cal_pts3Change(TObject*) { show_cal_rows(); }

void TMain_Form::cmb_bront_ptsChange(TObject*) { show_bront_rows(); }

void TMain_Form::txt_unit_pChange(TObject*) { show_unit_labels(); }

// The status bar has moved to the window's new foot already.
void TMain_Form::FormResize(TObject*) { pgb_main->set_top(stb_stat->top() + progress_bar_inset); }

}  // namespace main_form
