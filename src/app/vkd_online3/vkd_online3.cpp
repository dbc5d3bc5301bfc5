/*
 * Builds a live window with one column for each of three sensors from a table of control
 * descriptions, then refreshes it on a timer. A tick hands three steps to run_poll_tick: reading
 * the unit's registers into the shared image, showing them, and composing the fields of a log row.
 * The log takes some fields straight from the image and others from captions and label visibility,
 * so it depends on the display step having run for the same data. Which fields a log row has is
 * decided by the sensor type, while the sensor mask decides which columns are filled.
 */
#include "app/vkd_online3/vkd_online3.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/live/live_tick.h"
#include "app/window_design/window_design.h"
#include "core/image/encodings.h"
#include "core/image/registers.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/lang_live.h"
#include "core/vkd_messages/lang_live_tables.h"
#include "platform/rtl/numbers.h"

namespace vkd_online3 {

using namespace image;
using namespace forms;
using namespace live;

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
// n counts from 0, giving 200, 336 and 472. The last column ends at 600, inside the client width
// of 616; a wider column or gap has to be checked against that.
constexpr int column_x(int n) { return kColumnX + n * (kColumnW + kColumnGap); }

// Log fields, each with its ";" in front.
std::string float_field(int r) { return ";" + float_text(r); }
// Takes the full register number, as L does, whereas the float functions used for the display take
// an offset: 28 there stands for register 1028.
std::string int_field(int r) { return ";" + std::to_string(L(r)); }

std::vector<window_design::control> design() {
  using window_design::display;
  using window_design::kind;
  using window_design::label;
  const std::string top;  // the window itself
  // Measured value, total and averaged raw value on the left.
  constexpr int kValueX = 140, kValueW = 140;
  std::vector<window_design::control> d =
      value_design({"Label4", 126, kValueX, kValueW, 288, 64, 354});
  // Places inside grp_ac count from the box's own corner: pnl_ac_stat at 10 with a width of 208
  // ends at 218 in a box 228 wide.
  d.insert(d.end(),
           {
               // The sensor type decides between average and ratio; the average is the design's.
               label("lbl_raw_avg", top, kCaptionX, 72, 126,
                     vkd_messages::lang_live::raw_average_caption.text[0]),
               display("pnl_raw_avg", top, kValueX, 72, kValueW),
               // Auto-calibration at the top right.
               {kind::GroupBox, "grp_ac", top, 384, 6, 228, 92, "A/C"},
               display("pnl_ac_stat", "grp_ac", 10, 22, 208),
               label("lbl_ac1", "grp_ac", 10, 56, 44, "Value"),
               display("pnl_ac", "grp_ac", 56, 56, 72),
               label("lbl_ac_unit", "grp_ac", 132, 56, 90),
           });
  // One column a sensor.
  constexpr int kHeadY = 108, kRawY = 130, kFiltY = 158, kTempY = 186, kNoiseY = 214;
  constexpr int kStateY = 242, kCodeY = 262;
  // The captions have to end before the first sensor column at 200: Label1 runs from 12 to 192,
  // and Label3 stops at 142 to leave room for the unit in Label2, from 150 to 190.
  d.insert(
      d.end(),
      {label("Label1", top, kCaptionX, kRawY, 180), label("Label5", top, kCaptionX, kFiltY, 180),
       label("Label3", top, kCaptionX, kTempY, 130), label("Label2", top, 150, kTempY, 40, "[°C]"),
       label("lbl_noise", top, kCaptionX, kNoiseY, 180, "Noise")});
  for (int n = 0; n < 3; ++n) {
    const std::string k = std::to_string(n + 1);
    const int x = column_x(n);
    d.push_back(label("lbl_sens_" + k, top, x, kHeadY - 3, kColumnW, {}, window_design::bold));
    for (auto [p, y] : {std::pair{"pnl_raw_", kRawY},
                        {"pnl_raw_filt_", kFiltY},
                        {"pnl_temp_", kTempY},
                        {"pnl_noise_", kNoiseY}})
      d.push_back(display(p + k, top, x, y, kColumnW));
    // The temperature and process labels are put on the sensor-error label's place by the
    // language routine.
    for (const char* l : {"lbl_err_", "lbl_temp_", "lbl_proc_"})
      d.push_back(state_label(l + k, x, kStateY, kColumnW));
    // The code gets a row of its own, 20 below the state, because it appears together with the
    // error or process label. Those and the temperature label can share one place, since
    // show_sensor_state shows at most one of them.
    d.push_back(state_label("lbl_espec_" + k, x, kCodeY, kColumnW));
  }
  return d;
}

}  // namespace

// The controls have to be built before they are bound, as binding finds them by name. The pointers
// in the class have no initial value, so a member added there must also be bound here before a
// poll uses it.
TVKD_Online3::TVKD_Online3()
    : live_window("VKD_Online3", vkd_messages::lang_live::vkd_online3_captions(), kClientW,
                  kClientH) {
  const auto texts = vkd_messages::lang_live::vkd_online3_captions();
  window_design::build(*this, design(), texts);
  window_design::build(*this, bottom_design(300), texts);
  window_design::bind<TLabel>(*this, {{&Label4, "Label4"},
                                      {&lbl_raw_avg, "lbl_raw_avg"},
                                      {&lbl_ac1, "lbl_ac1"},
                                      {&lbl_ac_unit, "lbl_ac_unit"},
                                      {&Label1, "Label1"},
                                      {&Label5, "Label5"},
                                      {&Label3, "Label3"},
                                      {&Label2, "Label2"},
                                      {&lbl_noise, "lbl_noise"}});
  window_design::bind<TPanel>(
      *this, {{&pnl_raw_avg, "pnl_raw_avg"}, {&pnl_ac_stat, "pnl_ac_stat"}, {&pnl_ac, "pnl_ac"}});
  grp_ac = window_design::get<TGroupBox>(*this, "grp_ac");
  // These arrays hold the addresses of the members, not their values, so that the loop can have
  // them filled in. Index n belongs to the sensor whose names end in n + 1.
  TLabel** heads[] = {&lbl_sens_1, &lbl_sens_2, &lbl_sens_3};
  TPanel** raw[] = {&pnl_raw_1, &pnl_raw_2, &pnl_raw_3};
  TPanel** filt[] = {&pnl_raw_filt_1, &pnl_raw_filt_2, &pnl_raw_filt_3};
  TPanel** temp[] = {&pnl_temp_1, &pnl_temp_2, &pnl_temp_3};
  TPanel** noise[] = {&pnl_noise_1, &pnl_noise_2, &pnl_noise_3};
  TLabel** err[] = {&lbl_err_1, &lbl_err_2, &lbl_err_3};
  TLabel** warn[] = {&lbl_temp_1, &lbl_temp_2, &lbl_temp_3};
  TLabel** proc[] = {&lbl_proc_1, &lbl_proc_2, &lbl_proc_3};
  TLabel** code[] = {&lbl_espec_1, &lbl_espec_2, &lbl_espec_3};
  for (int n = 0; n < 3; ++n) {
    const std::string k = std::to_string(n + 1);
    window_design::bind<TLabel>(*this, {{heads[n], "lbl_sens_" + k},
                                        {err[n], "lbl_err_" + k},
                                        {warn[n], "lbl_temp_" + k},
                                        {proc[n], "lbl_proc_" + k},
                                        {code[n], "lbl_espec_" + k}});
    window_design::bind<TPanel>(*this, {{raw[n], "pnl_raw_" + k},
                                        {filt[n], "pnl_raw_filt_" + k},
                                        {temp[n], "pnl_temp_" + k},
                                        {noise[n], "pnl_noise_" + k}});
  }

  finish_frame();
  // The auto-calibration group beside the value rows; the sensor rows below both, the state
  // labels' rows kept for the polls.
  auto ac = std::make_shared<window_design::row_stack>();
  ac->block(grp_ac);
  ac->finish(0);
  auto table = std::make_shared<window_design::row_stack>();
  // One key a row is enough: row also takes in the siblings at nearly the same top, so Label1
  // brings the three raw value panels with it and lbl_err_1 the state labels of the other sensors.
  for (TControl* k :
       std::initializer_list<TControl*>{lbl_sens_1, Label1, Label5, Label3, lbl_noise})
    table->row(k);
  table->kept_row(lbl_err_1);
  table->kept_row(lbl_espec_1);
  collect_rows({Label4, lbl_total, lbl_raw_avg}, grp_ac->left(), ac, table);
}

void TVKD_Online3::Timer1Timer(TObject*) {
  // The steps go in as lambdas, and log_data_fields relies on what show_live_data left in the
  // labels and panels, so the two must not be swapped.
  run_poll_tick(vkd_live_busy,
                {this, chk_datalogger, stb_status, [this] { return read_live_data(); },
                 [this] { show_live_data(); }, [this] { return log_data_fields(); }, 10, nullptr});
}

// One request fetches registers 1000 to 1124; 125 is the most a single Modbus register read
// allows, so a value above 1124 would need a request of its own. If this read fails, the second is
// not tried and C(3005) keeps its value. If only the second fails, the result is also false,
// although the live registers are already new.
bool TVKD_Online3::read_live_data() {
  if (serial_if::modbus_read_once(*link, live_base, 125, &L(1000)) != serial_if::link_result::ok)
    return false;
  // The sensors in use follow the unit while the window is open.
  return serial_if::modbus_read_once(*link, 3005, 1, &C(3005)) == serial_if::link_result::ok;
}

void TVKD_Online3::show_live_data() {
  // Measured value, auto-calibration value and total share this number of decimals. The two blanks
  // after a number keep it off the panel's edge, which is why log_data_fields trims the captions
  // it reuses.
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
    // Bit n stands for sensor n + 1. The shift binds tighter than the &, so with a mask of 5 the
    // results are 1, 0 and 1: sensors 1 and 3 are shown and column 2 is cleared.
    const bool in_use = (sensor_mask() >> n & 1) != 0;
    heads[n]->set_enabled(in_use);
    if (in_use) {
      // A float takes two registers, hence the step of 2; temperatures lie one apart and noise
      // values three apart. For sensor 3 (n = 2) this reads 25, 55, 1017 and 1107.
      raw[n]->set_caption(format_float_reg(21 + 2 * n, image_live) + "  ");
      filt[n]->set_caption(format_float_reg(51 + 2 * n, image_live) + "  ");
      temp[n]->set_caption(format_scaled(L(1015 + n), 1) + "  ");
      noise[n]->set_caption(std::to_string(L(1101 + 3 * n)));
      show_sensor_state(n);
    } else {
      // Emptied so that no old reading stays on display; log_fields_noise then writes empty fields
      // for this sensor and the columns of the row stay aligned.
      for (TPanel* p : {raw[n], filt[n], temp[n], noise[n]}) p->set_caption("");
      // The code label keeps its caption.
      for (TLabel* l : states[n]) l->set_visible(false);
    }
  }
}

// The order of the tests is the priority: a sensor that is not OK hides the other two conditions,
// and the bit in 1057 hides the one in 1061. The senses differ: in 1005 a cleared bit is the
// fault, in 1057 and 1061 a set one. For n = 2 the mask is 4, so 1005 holding 3 means that sensor
// 3 has failed.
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
  // Set in every case, so that the code is emptied once the fault has gone or only the temperature
  // label is shown.
  code_label[n]->set_caption(code);
}

// Each field brings its own ";" in front, so the row can be put straight behind the time: captions
// "12.5  " and "340  " start it as ";12.5;340". The total is logged for three of the types only,
// and an unknown type gets the measured value alone. Adding a field to one of the shared helpers
// changes the columns of every type that uses it.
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
    // The extra ";" at the end is needed because log_fields_noise puts its separators behind the
    // values instead of in front.
    case sensor_quorin3:
    case sensor_quorin_wr:
    case sensor_quorin2: return row + ";" + format_scaled(L(1099), 1) + ";" + log_fields_noise();
    default: return row;
  }
}

// Packs the codes of all three sensors into one field, with "." for a sensor whose code label is
// hidden. With only sensor 2 showing a code 17 the field is ";./17/.". Visibility is tested, not
// the caption, because a sensor taken out of use keeps its last caption.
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
  // This type has one field more than the others logged here, between the error field and the
  // sensor columns.
  if (sensor_type() == sensor_rizmo) s += ";" + ratio_text();
  for (int n = 1; n <= 3; ++n) {
    // Sensor 2 gives the floats at 1023 and 1102, the integers 1110 and 1107, and the hex
    // registers 1013, 1010 and 1113. What the registers from 1100 on hold depends on the sensor
    // type: 1106 is an integer here but starts a float in log_fields_ras.
    s += float_field(1021 + 2 * (n - 1)) + float_field(1100 + 2 * (n - 1)) + int_field(1108 + n) +
         int_field(1105 + n) + hex_field({1011 + n, 1008 + n, 1111 + n});
  }
  return s;
}

// Returns "-" when sensor 2 is not in use, so the field is still present and the columns after it
// keep their places.
std::string TVKD_Online3::ratio_text() {
  // Sensor 2 in use: register 1028 holds the ratio sensor 1 / sensor 2.
  if ((sensor_mask() & 2) == 0) return "-";
  return rtl::format_fixed(get_float_reg(28, image_live), 6, decimal_sep);
}

std::string TVKD_Online3::log_fields_ras() {
  std::string s = log_error_field();
  // For sensor 3 these are the floats at 1025 and 1110 and the hex register 1011. Sensors not in
  // use are logged too, which keeps the number of columns constant.
  for (int n = 1; n <= 3; ++n)
    s += float_field(1021 + 2 * (n - 1)) + float_field(1106 + 2 * (n - 1)) + hex_field({1008 + n});
  return s;
}

// Always six fields, taken from the panels as shown, including the blanks behind the raw values.
std::string TVKD_Online3::log_fields_noise() {
  std::string s;
  for (TPanel* p : {pnl_raw_1, pnl_noise_1, pnl_raw_2, pnl_noise_2, pnl_raw_3, pnl_noise_3})
    s += p->caption() + ";";
  return s;
}

}  // namespace vkd_online3
