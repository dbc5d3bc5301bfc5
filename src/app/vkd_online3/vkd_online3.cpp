#include "app/vkd_online3/vkd_online3.h"

#include <cstdint>
#include <string>

#include "core/dp_util/encodings.h"
#include "core/dp_util/registers.h"
#include "core/dp_util/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/lang_live.h"
#include "app/live/live_tick.h"
#include "platform/rtl/numbers.h"

namespace vkd_online3 {

using namespace dp_util;
using namespace forms;

TVKD_Online3* VKD_Online3 = nullptr;
bool vkd_live_busy = false;

namespace {

constexpr int kClientW = 616;
constexpr int kClientH = 368;

// Sensor columns: the row captions on the left, then one column a sensor.
constexpr int kCaptionX = 12;
constexpr int kColumnX = 200;
constexpr int kColumnW = 128;
constexpr int kColumnGap = 8;
constexpr int column_x(int n) { return kColumnX + n * (kColumnW + kColumnGap); }

// A state label of a sensor column, hidden until a poll shows it.
TLabel* state_label(TForm* f, const std::string& name, const std::string& caption, int n, int y) {
  TLabel* l = add_state_label(f, name, caption, column_x(n), y, kColumnW);
  l->set_visible(false);
  return l;
}


// Log fields, each with its ";" in front.
std::string float_field(int r) { return ";" + float_text(r); }
std::string int_field(int r) { return ";" + std::to_string(L(r)); }

}  // namespace

TVKD_Online3::TVKD_Online3() : TForm("VKD_Online3") {
  position = forms::TPosition::poMainFormCenter;
  set_caption("Vantrel ZK Online");
  set_bounds(0, 0, kClientW, kClientH);

  Timer1 = make_component<TTimer>("Timer1");
  Timer1->set_interval(poll_interval_ms);
  Timer1->set_enabled(false);

  // Measured value, total and averaged raw value on the left.
  constexpr int kValueX = 140, kValueW = 140, kUnitX = 288;
  Label4 = add_label(this, nullptr, "Label4", "Messwert", kCaptionX, 12, 126);
  pnl_main = add_display(this, nullptr, "pnl_main", kValueX, 12, kValueW);
  pnl_main->set_font_bold(true);
  lbl_unit = add_label(this, nullptr, "lbl_unit", "", kUnitX, 12, 92);
  lbl_total = add_label(this, nullptr, "lbl_total", "Totalisator", kCaptionX, 42, 126);
  pnl_total = add_display(this, nullptr, "pnl_total", kValueX, 42, kValueW);
  lbl_unit_total = add_label(this, nullptr, "lbl_unit_total", "", kUnitX, 42, 64);
  BitBtn2 = make<TBitBtn>(nullptr, "BitBtn2");
  BitBtn2->set_caption("R");
  BitBtn2->set_bounds(354, 41, 26, 25);
  lbl_raw_avg = add_label(this, nullptr, "lbl_raw_avg", "Rohwert(Mittelw.)", kCaptionX, 72, 126);
  pnl_raw_avg = add_display(this, nullptr, "pnl_raw_avg", kValueX, 72, kValueW);

  // Auto-calibration at the top right.
  grp_ac = make<TGroupBox>(nullptr, "grp_ac");
  grp_ac->set_caption("A/C");
  grp_ac->set_bounds(384, 6, 228, 92);
  pnl_ac_stat = add_display(this, grp_ac, "pnl_ac_stat", 10, 22, 208);
  lbl_ac1 = add_label(this, grp_ac, "lbl_ac1", "Value", 10, 56, 44);
  pnl_ac = add_display(this, grp_ac, "pnl_ac", 56, 56, 72);
  lbl_ac_unit = add_label(this, grp_ac, "lbl_ac_unit", "", 132, 56, 90);

  // One column a sensor.
  constexpr int kHeadY = 108, kRawY = 130, kFiltY = 158, kTempY = 186, kNoiseY = 214;
  constexpr int kStateY = 242, kCodeY = 262;
  TLabel** heads[] = {&lbl_sens_1, &lbl_sens_2, &lbl_sens_3};
  TPanel** raw[] = {&pnl_raw_1, &pnl_raw_2, &pnl_raw_3};
  TPanel** filt[] = {&pnl_raw_filt_1, &pnl_raw_filt_2, &pnl_raw_filt_3};
  TPanel** temp[] = {&pnl_temp_1, &pnl_temp_2, &pnl_temp_3};
  TPanel** noise[] = {&pnl_noise_1, &pnl_noise_2, &pnl_noise_3};
  TLabel** err[] = {&lbl_err_1, &lbl_err_2, &lbl_err_3};
  TLabel** warn[] = {&lbl_temp_1, &lbl_temp_2, &lbl_temp_3};
  TLabel** proc[] = {&lbl_proc_1, &lbl_proc_2, &lbl_proc_3};
  TLabel** code[] = {&lbl_espec_1, &lbl_espec_2, &lbl_espec_3};
  Label1 = add_label(this, nullptr, "Label1", "Rohwert", kCaptionX, kRawY, 180);
  Label5 = add_label(this, nullptr, "Label5", "Rohwert (gefiltert)", kCaptionX, kFiltY, 180);
  Label3 = add_label(this, nullptr, "Label3", "Temperatur", kCaptionX, kTempY, 130);
  Label2 = add_label(this, nullptr, "Label2", "[°C]", 150, kTempY, 40);
  lbl_noise = add_label(this, nullptr, "lbl_noise", "Noise", kCaptionX, kNoiseY, 180);
  for (int n = 0; n < 3; ++n) {
    const std::string k = std::to_string(n + 1);
    const int x = column_x(n);
    *heads[n] = add_label(this, nullptr, "lbl_sens_" + k, "Sensor " + k, x, kHeadY - 3, kColumnW);
    (*heads[n])->set_font_bold(true);
    *raw[n] = add_display(this, nullptr, "pnl_raw_" + k, x, kRawY, kColumnW);
    *filt[n] = add_display(this, nullptr, "pnl_raw_filt_" + k, x, kFiltY, kColumnW);
    *temp[n] = add_display(this, nullptr, "pnl_temp_" + k, x, kTempY, kColumnW);
    *noise[n] = add_display(this, nullptr, "pnl_noise_" + k, x, kNoiseY, kColumnW);
    *err[n] = state_label(this, "lbl_err_" + k, "Sensorfehler", n, kStateY);
    // Put on the sensor-error label's place by the language routine.
    *warn[n] = state_label(this, "lbl_temp_" + k, "Temperatur", n, kStateY);
    *proc[n] = state_label(this, "lbl_proc_" + k, "Prozessindik.", n, kStateY);
    *code[n] = state_label(this, "lbl_espec_" + k, "", n, kCodeY);
  }

  const live_bottom bottom = add_bottom(this, 300);
  chk_datalogger = bottom.chk_datalogger;
  BitBtn1 = bottom.BitBtn1;
  stb_status = bottom.stb_status;

  bind_live_handlers(*this);
}

void TVKD_Online3::BitBtn1Click(TObject*) { close_by_button(*this); }

void TVKD_Online3::BitBtn2Click(TObject*) { reset_totalizer(*Timer1); }

void TVKD_Online3::chk_dataloggerClick(TObject*) { logger_clicked(*chk_datalogger); }

void TVKD_Online3::FormClose(TObject*, TCloseAction&) { chk_datalogger->set_checked(false); }

void TVKD_Online3::Timer1Timer(TObject*) {
  run_poll_tick(vkd_live_busy, {this, chk_datalogger, stb_status, [this] { return read_live_data(); },
                                [this] { show_live_data(); }, [this] { return log_data_fields(); },
                                10, nullptr});
}

bool TVKD_Online3::read_live_data() {
  const std::int32_t address = live_address();
  if (serial_if::modbus_read_once(address, live_base, 125, &L(1000)) != serial_if::link_ok)
    return false;
  // The sensors in use follow the unit while the window is open.
  return serial_if::modbus_read_once(address, 3005, 1, &C(3005)) == serial_if::link_ok;
}

void TVKD_Online3::show_live_data() {
  const int d = flow_decimals();
  pnl_main->set_caption(format_scaled(L(1033), d) + "  ");
  pnl_ac->set_caption(format_scaled(L(1089), d) + "  ");
  pnl_ac_stat->set_caption(vkd_messages::ac_status_text(L(1027)));
  pnl_raw_avg->set_caption(format_float_reg(28, image_live) + "  ");
  pnl_total->set_caption(format_scaled(get_live32(1049 - live_base), d) + "  ");

  TPanel* raw[] = {pnl_raw_1, pnl_raw_2, pnl_raw_3};
  TPanel* filt[] = {pnl_raw_filt_1, pnl_raw_filt_2, pnl_raw_filt_3};
  TPanel* temp[] = {pnl_temp_1, pnl_temp_2, pnl_temp_3};
  TPanel* noise[] = {pnl_noise_1, pnl_noise_2, pnl_noise_3};
  TLabel* heads[] = {lbl_sens_1, lbl_sens_2, lbl_sens_3};
  TLabel* states[][4] = {{lbl_err_1, lbl_temp_1, lbl_proc_1, lbl_espec_1},
                         {lbl_err_2, lbl_temp_2, lbl_proc_2, lbl_espec_2},
                         {lbl_err_3, lbl_temp_3, lbl_proc_3, lbl_espec_3}};
  for (int n = 0; n < 3; ++n) {
    const bool in_use = (sensor_mask() >> n & 1) != 0;
    heads[n]->set_enabled(in_use);
    if (in_use) {
      raw[n]->set_caption(format_float_reg(21 + 2 * n, image_live) + "  ");
      filt[n]->set_caption(format_float_reg(51 + 2 * n, image_live) + "  ");
      temp[n]->set_caption(format_scaled(L(1015 + n), 1) + "  ");
      noise[n]->set_caption(std::to_string(L(1101 + 3 * n)));
      show_sensor_state(n);
    } else {
      for (TPanel* p : {raw[n], filt[n], temp[n], noise[n]}) p->set_caption("");
      // The code label keeps its caption.
      for (TLabel* l : states[n]) l->set_visible(false);
    }
  }
}

void TVKD_Online3::show_sensor_state(int n) {
  TLabel* err[] = {lbl_err_1, lbl_err_2, lbl_err_3};
  TLabel* warn[] = {lbl_temp_1, lbl_temp_2, lbl_temp_3};
  TLabel* proc[] = {lbl_proc_1, lbl_proc_2, lbl_proc_3};
  TLabel* code_label[] = {lbl_espec_1, lbl_espec_2, lbl_espec_3};
  const std::int32_t mask = 1 << n;
  const std::string fault = error_code_text(L(1066 + n), L(1062 + n), 0);
  bool e = false, t = false, p = false, c = false;
  std::string code;
  if ((L(1005) & mask) == 0) {  // sensor not OK
    e = c = true;
    code = fault;
  } else if (L(1057) & mask) {
    t = true;
  } else if (L(1061) & mask) {
    p = c = true;
    code = fault;
  }
  err[n]->set_visible(e);
  warn[n]->set_visible(t);
  proc[n]->set_visible(p);
  code_label[n]->set_visible(c);
  code_label[n]->set_caption(code);
}

std::string TVKD_Online3::log_data_fields() {
  std::string row = ";" + trimmed(pnl_main->caption());
  const std::string total = ";" + trimmed(pnl_total->caption());
  switch (sensor_type()) {
    case sensor_granix:
    case sensor_pavrel: return row + total + log_fields_rc();
    case sensor_minaro: return row + total + log_fields_ras();
    case sensor_tevrin: return row + log_fields_ras();
    case sensor_velkor:
      return row + log_error_field() + float_field(1021) + ";" + format_scaled(L(1100), 2) +
             int_field(1101) + hex_field({1012, 1009}) + hex_field({1102, 1103, 1104});
    case sensor_rizmo: return row + log_fields_rc();
    case sensor_quorin3:
    case sensor_quorin_wr:
    case sensor_quorin2: return row + ";" + format_scaled(L(1099), 1) + ";" + log_fields_noise();
    default: return row;
  }
}

std::string TVKD_Online3::log_error_field() {
  TLabel* code[] = {lbl_espec_1, lbl_espec_2, lbl_espec_3};
  std::string s = ";";
  for (int n = 0; n < 3; ++n) {
    if (n > 0) s += "/";
    s += code[n]->visible() ? code[n]->caption() : ".";
  }
  return s;
}

std::string TVKD_Online3::log_fields_rc() {
  std::string s = log_error_field();
  if (sensor_type() == sensor_rizmo) s += ";" + ratio_text();
  for (int n = 1; n <= 3; ++n) {
    s += float_field(1021 + 2 * (n - 1)) + float_field(1100 + 2 * (n - 1)) + int_field(1108 + n) +
         int_field(1105 + n) + hex_field({1011 + n, 1008 + n, 1111 + n});
  }
  return s;
}

std::string TVKD_Online3::ratio_text() {
  // Sensor 2 in use: register 1028 holds the ratio sensor 1 / sensor 2.
  if ((sensor_mask() & 2) == 0) return "-";
  return rtl::format_fixed(get_float_reg(28, image_live), 6, decimal_sep);
}

std::string TVKD_Online3::log_fields_ras() {
  std::string s = log_error_field();
  for (int n = 1; n <= 3; ++n)
    s += float_field(1021 + 2 * (n - 1)) + float_field(1106 + 2 * (n - 1)) + hex_field({1008 + n});
  return s;
}

std::string TVKD_Online3::log_fields_noise() {
  std::string s;
  for (TPanel* p : {pnl_raw_1, pnl_noise_1, pnl_raw_2, pnl_noise_2, pnl_raw_3, pnl_noise_3})
    s += p->caption() + ";";
  return s;
}

}  // namespace vkd_online3
