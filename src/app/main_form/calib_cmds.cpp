// Calibration commands of the main window: the analog-output calibration, the captures of
// calibration points and multi-point flow points, the sensor-adjust commands, the current-input
// points and the 100 % density point; and the binding of every calibration button.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/lang_calib.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"

namespace main_form {

using namespace dp_util;
using namespace image;
using forms::Application;
using forms::TCursor;
using vkd_messages::msg_table;

namespace {

int sender_tag(forms::TObject* sender) {
  auto* c = dynamic_cast<forms::TComponent*>(sender);
  return c ? c->tag() : -1;
}

// DAC registers of outputs 1, 2 and 3 (output 3 lies apart from the other two).
constexpr std::int32_t kDacReg[] = {36, 37, 73};

// The row of a capture button: Tag 0..4.
bool is_row(int t) { return t >= 0 && t <= 4; }

}  // namespace

// ---- analog output ----

void TMain_Form::cmd_calib_4ma_1Click(forms::TObject* sender) {
  // Registers 3335..3337: DAC values for 4 mA of outputs 1..3.
  const int t = sender_tag(sender);
  if (t >= 0 && t <= 2) calib_aout_point(335 + t, kDacReg[t]);
}

void TMain_Form::cmd_calib_20ma_1Click(forms::TObject* sender) {
  // Registers 3338..3340: DAC values for 20 mA of outputs 1..3.
  const int t = sender_tag(sender);
  if (t >= 0 && t <= 2) calib_aout_point(338 + t, kDacReg[t]);
}

void TMain_Form::calib_aout_point(int i, int n) {
  Application().set_cursor(TCursor::crHourGlass);
  read_form();
  vkd_messages::set_lang_calib_out(*calib_out::Calib_Out, language);
  const std::int32_t v = run_aout_calib(i, n);
  if (v >= 0) {
    calib_regs[i] = v;
    show_params();
  }
  Application().set_cursor(TCursor::crDefault);
}

std::int32_t TMain_Form::run_aout_calib(int i, int n) {
  std::int32_t result = -1;
  if (!serial_if::identify_for_write(*link)) return result;
  calib_out::TCalib_Out& dlg = *calib_out::Calib_Out;
  const std::int32_t stored = calib_regs[i];
  dlg.pnl_raw->set_caption(std::to_string(stored));
  dlg.out_reg = n;
  // Moving the bar runs its change handler, which sends the clamped value when it differs.
  dlg.trk_cal_out->set_position(clamp_int(stored, dlg.trk_cal_out->min(), dlg.trk_cal_out->max()));

  // Register 1035 = 1: output calibration mode; then the stored value on the output, unclamped.
  L(1035) = 1;
  live_regs[n] = stored;
  if (serial_if::modbus_write_regs(*link, 1035, 1, &L(1035)) &&
      serial_if::modbus_write_regs(*link, 1000 + n, 1, &live_regs[n])) {
    Application().set_cursor(TCursor::crDefault);
    if (dlg.show_modal() == forms::mrOk) result = dlg.trk_cal_out->position();
    Application().set_cursor(TCursor::crHourGlass);
  }
  // The unit leaves calibration mode after every run it was identified for; a failure has shown
  // its box, and the result stands either way.
  L(1035) = 0;
  (void)serial_if::modbus_write_regs(*link, 1035, 1, &L(1035));
  return result;
}

// ---- calibration points ----

// Row Tag of sensor k's table: the raw value goes to the pair 3066 (sensor 1), 3106 (2) or
// 3146 (3) + 2 * Tag; the averaged table keeps its raw values in sensor 1's registers.
void TMain_Form::cmd_cal_1_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_cal_point(0, 66 + 2 * t, 1);
}

void TMain_Form::cmd_cal_2_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_cal_point(1, 106 + 2 * t, 2);
}

void TMain_Form::cmd_cal_3_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_cal_point(2, 146 + 2 * t, 4);
}

void TMain_Form::cmd_cal_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_cal_point(-1, 66 + 2 * t, sensor_mask());
}

// Expert points of types 5 and 6: density pairs from 3303, velocity pairs from 3293.
void TMain_Form::cmd_cal_exp_d_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_exp_point(303 + 2 * t, false);
}

void TMain_Form::cmd_cal_exp_v_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_exp_point(293 + 2 * t, true);
}

void TMain_Form::capture_cal_point(int selector, int target, int mask) {
  calib_full::TCalib_Full& dlg = *calib_full::Calib_Full;
  // Registers 1070..1072: measuring time (three times the calibration filter, register 3003),
  // sensor selector (-1, sent as 65535, for the averaged table) and 1 to start the measurement.
  L(1070) = C(3003) * 3;
  L(1071) = selector;
  L(1072) = 1;
  dlg.target = target;
  dlg.mask = mask;
  dlg.live_index = 85;  // 1085/1086: raw value of the point measurement
  dlg.cmd_ok->set_enabled(false);
  dlg.pnl_qmax->set_caption("");
  dlg.lbl_sens_err->set_visible(false);
  Application().set_cursor(TCursor::crHourGlass);
  if (!serial_if::modbus_write_regs(*link, 1070, 3, &L(1070))) {
    show_error_box(msg_table.msg_no_connection);
  } else {
    Application().set_cursor(TCursor::crDefault);
    vkd_messages::set_lang_calib_full(dlg, language);
    dlg.Timer1->set_enabled(true);
    if (dlg.show_modal() == forms::mrOk) show_cal_params();
  }
  Application().set_cursor(TCursor::crDefault);
}

void TMain_Form::capture_exp_point(int target, bool velocity) {
  calib_full::TCalib_Full& dlg = *calib_full::Calib_Full;
  dlg.target = target;
  dlg.mask = 1;
  dlg.cmd_ok->set_enabled(false);
  dlg.pnl_qmax->set_caption("");
  dlg.lbl_sens_err->set_visible(false);
  // 1025/1026: raw velocity V; 1021/1022: raw density D.
  dlg.live_index = velocity ? 25 : 21;
  vkd_messages::set_lang_calib_full(dlg, language);
  dlg.Timer1->set_enabled(true);
  if (dlg.show_modal() == forms::mrOk) show_brontf_cal();
}

// ---- multi-point flow calibration ----

void TMain_Form::cmd_td_1Click(forms::TObject* sender) {
  const int t = sender_tag(sender);
  if (is_row(t)) capture_td_point(t);
}

void TMain_Form::capture_td_point(int a) {
  calib_tandr::TCalib_Tandr& dlg = *calib_tandr::Calib_Tandr;
  Application().set_cursor(TCursor::crHourGlass);
  // Register 1072 going from 0 to 1 starts a new point in the unit.
  L(1072) = 0;
  bool ok = serial_if::modbus_write_regs(*link, 1072, 1, &L(1072));
  if (ok) {
    // 100 ms between the 0 and the 1, on the link's clock.
    link->ctx.clock->pause_us(100'000);
    L(1072) = 1;
    ok = serial_if::modbus_write_regs(*link, 1072, 1, &L(1072));
  }
  if (!ok) {
    Application().set_cursor(TCursor::crDefault);
    show_error_box(msg_table.msg_no_connection);
    return;
  }
  // The averages, average qualities and the total keep the previous point's values until the
  // first tick.
  for (forms::TPanel* p : {dlg.pnl_raw_d, dlg.pnl_raw_q, dlg.pnl_raw_v, dlg.pnl_q_d, dlg.pnl_q_q,
                           dlg.pnl_q_v, dlg.pnl_n_d, dlg.pnl_n_q, dlg.pnl_n_v})
    p->set_caption("");
  dlg.point = a;
  dlg.cmd_ok->set_enabled(false);
  Application().set_cursor(TCursor::crDefault);
  dlg.Timer1->set_enabled(true);
  dlg.show_modal();
  // However the dialog ended, the unit stops the point; one attempt, no message, and nothing to
  // do when it fails: the next point starts with its own 0.
  L(1072) = 0;
  (void)serial_if::modbus_write_once(*link, 1072, 1, &L(1072));
  show_brontf_cal();
  mark_q_limit();
}

// ---- sensor types 5 and 6: sensor adjust ----

void TMain_Form::cmd_brontf_emptyClick(forms::TObject* sender) {
  // The button's Tag is the command code for register 1084.
  const std::int32_t code = sender_tag(sender);
  if (!confirm_box(msg_table.msg_sensor_adjust)) return;
  Application().set_cursor(TCursor::crHourGlass);
  L(1084) = code;
  if (!serial_if::modbus_write_regs(*link, 1084, 1, &L(1084))) {
    Application().set_cursor(TCursor::crDefault);
    return;
  }
  if (code == 5) {
    // "Full": unit registers 18 and 19 hold the raw density at 100 % (float pair).
    if (!serial_if::modbus_read_regs(*link, 18, 2, &raw_regs[18])) {
      Application().set_cursor(TCursor::crDefault);
      return;
    }
    C(3276) = raw_regs[18];
    C(3277) = raw_regs[19];
    txt_d100_raw->set_text(format_float_reg(276, image_calib));
  }
  show_info_box(msg_table.msg_request_sent);
  // Register 1003 bit 15: the unit takes the adjust command. A failure has shown its box.
  L(1003) = 32768;
  (void)serial_if::modbus_write_regs(*link, 1003, 1, &L(1003));
  Application().set_cursor(TCursor::crDefault);
}

// ---- current input ----

void TMain_Form::cmd_cal_ain(forms::TObject* sender) {
  if (!serial_if::identify_for_read(*link)) return;
  // Tag 0: the 4 mA point (register 3189), 1: the 20 mA point (3190).
  const int t = sender_tag(sender);
  if (t < 0 || t > 1) return;
  // Register 1088: the unit's raw reading of the current input.
  if (serial_if::modbus_read_once(*link, 1088, 1, &L(1088)) != serial_if::link_result::ok) {
    show_error_box(msg_table.msg_no_connection);
    return;
  }
  C(3189 + t) = L(1088);
  show_params();
}

// ---- expert density: the 100 % point ----

void TMain_Form::cmd_cal_d100Click(forms::TObject*) {
  Application().set_cursor(TCursor::crHourGlass);
  // Registers 1137/1138: live raw density (float pair), copied unchanged.
  if (!serial_if::modbus_read_regs(*link, 1137, 2, &L(1137))) {
    Application().set_cursor(TCursor::crDefault);
    return;
  }
  set_calib32(303, get_live32(137));
  C(3288) = 10000;  // 3288: density of point 1, two decimals: 100.00 %
  show_params();
  Application().set_cursor(TCursor::crDefault);
}

// ---- binding ----

void TMain_Form::bind_calib_handlers() {
  auto bind = [this](std::initializer_list<forms::TButton*> buttons,
                     void (TMain_Form::*handler)(forms::TObject*)) {
    for (forms::TButton* b : buttons)
      b->on_click = [this, handler](forms::TObject* s) { (this->*handler)(s); };
  };
  bind({cmd_calib_4ma_1, cmd_calib_4ma_2, cmd_calib_4ma_3}, &TMain_Form::cmd_calib_4ma_1Click);
  bind({cmd_calib_20ma_1, cmd_calib_20ma_2, cmd_calib_20ma_3}, &TMain_Form::cmd_calib_20ma_1Click);
  bind({cmd_cal_1_1, cmd_cal_1_2, cmd_cal_1_3, cmd_cal_1_4, cmd_cal_1_5},
       &TMain_Form::cmd_cal_1_1Click);
  bind({cmd_cal_2_1, cmd_cal_2_2, cmd_cal_2_3, cmd_cal_2_4, cmd_cal_2_5},
       &TMain_Form::cmd_cal_2_1Click);
  bind({cmd_cal_3_1, cmd_cal_3_2, cmd_cal_3_3, cmd_cal_3_4, cmd_cal_3_5},
       &TMain_Form::cmd_cal_3_1Click);
  bind({cmd_cal_1, cmd_cal_2, cmd_cal_3, cmd_cal_4, cmd_cal_5}, &TMain_Form::cmd_cal_1Click);
  bind({cmd_cal_exp_d_1, cmd_cal_exp_d_2, cmd_cal_exp_d_3, cmd_cal_exp_d_4, cmd_cal_exp_d_5},
       &TMain_Form::cmd_cal_exp_d_1Click);
  bind({cmd_cal_exp_v_1, cmd_cal_exp_v_2, cmd_cal_exp_v_3, cmd_cal_exp_v_4, cmd_cal_exp_v_5},
       &TMain_Form::cmd_cal_exp_v_1Click);
  bind({cmd_td_1, cmd_td_2, cmd_td_3, cmd_td_4, cmd_td_5}, &TMain_Form::cmd_td_1Click);
  bind({cmd_brontf_min, cmd_brontf_flow, cmd_brontf_empty, cmd_brontf_full, cmd_tdfull_full,
        cmd_ref_empty, cmd_ref_full, cmd_man_comp},
       &TMain_Form::cmd_brontf_emptyClick);
  bind({cmd_cin_cal4, cmd_cin_cal20}, &TMain_Form::cmd_cal_ain);
  bind({cmd_cal_d100}, &TMain_Form::cmd_cal_d100Click);
}

}  // namespace main_form
