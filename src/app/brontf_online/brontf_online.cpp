/*
 * Lays out and runs the live window that shows density, flow rate and velocity with their
 * qualities. The constructor turns a list of named controls into the window and binds the names to
 * members. Each timer tick then hands run_poll_tick the callbacks that read the unit, refresh the
 * window, write the log fields and show the constants. These share the register image: one read
 * fills the live registers, and the display and log methods take their values from there. The log
 * also reuses captions the display has set, so show_live_data must have run before
 * log_data_fields.
 */
#include "app/brontf_online/brontf_online.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/live/live_tick.h"
#include "app/window_design/window_design.h"
#include "core/image/encodings.h"
#include "core/image/registers.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/lang_live_tables.h"
#include "platform/rtl/numbers.h"

namespace brontf_online {

using namespace image;
using namespace forms;
using namespace live;

TBrontf_Online* Brontf_Online = nullptr;
// Lives at namespace scope, so its value outlasts any one window object.
bool brontf_live_busy = false;

namespace {

// The calibrated column ends at 490 + 146 = 636, which leaves 13 at the right edge, about the
// margin of 12 at the left.
constexpr int kClientW = 649;
constexpr int kClientH = 341;

// Columns of the table: caption, raw value, relative, quality, calibrated.
constexpr int kCaptionX = 12;
// Each column must clear the next one including its unit label: the relative value ends at 342,
// its [%] runs from 348 to 378, and quality starts at 382. Widening a column means moving those to
// its right.
constexpr int kRawX = 140;
constexpr int kRawW = 120;
constexpr int kRelX = 272;
constexpr int kRelW = 70;
constexpr int kQualX = 382;
constexpr int kQualW = 60;
constexpr int kCalX = 490;
constexpr int kCalW = 146;

// Rows of the table: heads, density, flow rate, velocity, temperature, noise; the logger box below.
constexpr int kHeadY = 108, kDensY = 130, kVolY = 158, kSpeedY = 186, kTempY = 214, kNoiseY = 242;
// The value rows are 28 apart and the last is at 242; another at 270 would leave only 6 before
// this box.
constexpr int kBottomY = 276;

// Firmware 6.20 and above: module error codes and the live ke, kd.
constexpr std::int32_t fw_module_codes = 620;

// The names given here are the keys the constructor binds by, so a renamed control must be renamed
// there too.
std::vector<window_design::control> design() {
  using window_design::display;
  using window_design::kind;
  using window_design::label;
  const std::string top;  // the window itself
  // Measured value and total at the top left, the constants at the top right.
  std::vector<window_design::control> d = value_design({"label4", 96, 110, 150, 268, 68, 340});
  d.insert(d.end(), {
                        label("lbl_kx", top, kCalX + 20, 6, 120, "kx"),
                        label("lbl_kd", top, kCalX + 20, 26, 120, "kd"),
                        label("lbl_ke", top, kCalX + 20, 46, 120, "ke"),
                    });
  // The state and its error codes in one row; the process indication takes the state's place.
  constexpr int kErrY = 78;
  // Both labels occupy the same place, so at most one may be visible at a time; show_live_data
  // sees to that.
  d.push_back(state_label("lbl_err_1", kCaptionX, kErrY, 120));
  d.push_back(state_label("lbl_err_p", kCaptionX, kErrY, 120));
  int k = 0;
  for (const char* c :
       {"lbl_err_s", "lbl_err_d", "lbl_err_v", "lbl_err_q", "lbl_err_r", "lbl_err_x"}) {
    // Steps of 84 with a width of 80 leave gaps of 4; the sixth label runs from 560 to 640, just
    // inside the client width of 649.
    d.push_back(state_label(c, kRawX + k * 84, kErrY, 80));
    // The code labels stay visible and are blanked through their captions instead, which is also
    // what log_error_field tests.
    d.back().look &= ~window_design::hidden;
    ++k;
  }

  // The table of the three measurements.
  constexpr int kRelUnitX = kRelX + kRelW + 6, kQualUnitX = kQualX + kQualW + 6;
  // Not every row fills every column: flow rate has no calibrated value, temperature has no
  // quality, and noise has only a number in the quality column.
  d.insert(d.end(), {
                        label("Label1", top, kRawX, kHeadY - 3, kRawW, {}, window_design::bold),
                        label("lbl_quality", top, kQualX, kHeadY - 3, 100, {}, window_design::bold),
                        label("lbl_calib", top, kCalX, kHeadY - 3, kCalW, {}, window_design::bold),

                        label("lbl_dens", top, kCaptionX, kDensY, 124),
                        display("pnl_raw_1", top, kRawX, kDensY, kRawW),
                        display("pnl_rel_d", top, kRelX, kDensY, kRelW),
                        label("Label12", top, kRelUnitX, kDensY, 30, "[%]"),
                        display("pnl_q_1", top, kQualX, kDensY, kQualW),
                        label("Label7", top, kQualUnitX, kDensY, 30, "[%]"),
                        display("pnl_calib_1", top, kCalX, kDensY, kCalW),

                        label("lbl_volume", top, kCaptionX, kVolY, 124),
                        display("pnl_raw_2", top, kRawX, kVolY, kRawW),
                        display("pnl_q_2", top, kQualX, kVolY, kQualW),
                        label("Label10", top, kQualUnitX, kVolY, 30, "[%]"),

                        label("lbl_speed", top, kCaptionX, kSpeedY, 124),
                        display("pnl_raw_3", top, kRawX, kSpeedY, kRawW),
                        display("pnl_q_3", top, kQualX, kSpeedY, kQualW),
                        label("Label11", top, kQualUnitX, kSpeedY, 30, "[%]"),
                        display("pnl_calib_3", top, kCalX, kSpeedY, kCalW),

                        label("label3", top, kCaptionX, kTempY, 124),
                        display("pnl_temp", top, kRawX, kTempY, kRawW),
                        label("Label9", top, kRawX + kRawW + 6, kTempY, 40, "[°C]"),

                        label("lbl_noise", top, kCaptionX, kNoiseY, 124, "N"),
                        display("pnl_noise", top, kQualX, kNoiseY, kQualW),
                    });
  return d;
}

}  // namespace

// The order of steps matters: build creates the controls, bind then sets the member pointers, and
// the row stacks at the end dereference those pointers.
TBrontf_Online::TBrontf_Online()
    : live_window("Brontf_Online", vkd_messages::lang_live::brontf_online_captions(), kClientW,
                  kClientH) {
  const auto texts = vkd_messages::lang_live::brontf_online_captions();
  window_design::build(*this, design(), texts);
  window_design::build(*this, bottom_design(kBottomY), texts);
  window_design::bind<TLabel>(
      *this, {{&label4, "label4"},         {&lbl_kx, "lbl_kx"},           {&lbl_kd, "lbl_kd"},
              {&lbl_ke, "lbl_ke"},         {&lbl_err_1, "lbl_err_1"},     {&lbl_err_p, "lbl_err_p"},
              {&lbl_err_s, "lbl_err_s"},   {&lbl_err_d, "lbl_err_d"},     {&lbl_err_v, "lbl_err_v"},
              {&lbl_err_q, "lbl_err_q"},   {&lbl_err_r, "lbl_err_r"},     {&lbl_err_x, "lbl_err_x"},
              {&Label1, "Label1"},         {&lbl_quality, "lbl_quality"}, {&lbl_calib, "lbl_calib"},
              {&lbl_dens, "lbl_dens"},     {&Label12, "Label12"},         {&Label7, "Label7"},
              {&lbl_volume, "lbl_volume"}, {&Label10, "Label10"},         {&lbl_speed, "lbl_speed"},
              {&Label11, "Label11"},       {&label3, "label3"},           {&Label9, "Label9"},
              {&lbl_noise, "lbl_noise"}});
  // Entries made with display are bound as panels and those made with label as labels; a control
  // that changes kind in design must change lists here.
  window_design::bind<TPanel>(*this, {{&pnl_raw_1, "pnl_raw_1"},
                                      {&pnl_rel_d, "pnl_rel_d"},
                                      {&pnl_q_1, "pnl_q_1"},
                                      {&pnl_calib_1, "pnl_calib_1"},
                                      {&pnl_raw_2, "pnl_raw_2"},
                                      {&pnl_q_2, "pnl_q_2"},
                                      {&pnl_raw_3, "pnl_raw_3"},
                                      {&pnl_q_3, "pnl_q_3"},
                                      {&pnl_calib_3, "pnl_calib_3"},
                                      {&pnl_temp, "pnl_temp"},
                                      {&pnl_noise, "pnl_noise"}});

  finish_frame();
  // The constants beside the value rows; the error row, kept for the polls, and the table below
  // both.
  auto constants = std::make_shared<window_design::row_stack>();
  for (TControl* k : std::initializer_list<TControl*>{lbl_kx, lbl_kd, lbl_ke})
    constants->row(k, lbl_kx->left());
  constants->finish(0);
  auto table = std::make_shared<window_design::row_stack>();
  // One control stands for each row; the others of that row share its top position in design.
  table->kept_row(lbl_err_1);
  for (TControl* k :
       std::initializer_list<TControl*>{Label1, lbl_dens, lbl_volume, lbl_speed, label3, lbl_noise})
    table->row(k);
  collect_rows({label4, lbl_total}, lbl_kx->left(), constants, table);
}

// With single set, the flow rate row disappears and the calibrated column appears; otherwise the
// reverse. Only visibility changes: hidden panels are still refreshed, and the log still records
// flow rate.
void TBrontf_Online::show_method(bool single) {
  for (TControl* c : std::initializer_list<TControl*>{lbl_volume, pnl_raw_2, pnl_q_2, Label10})
    c->set_visible(!single);
  for (TControl* c : std::initializer_list<TControl*>{lbl_calib, pnl_calib_1, pnl_calib_3})
    c->set_visible(single);
}

void TBrontf_Online::Timer1Timer(TObject*) {
  run_poll_tick(brontf_live_busy,
                {this, chk_datalogger, stb_status,
                 [this] {
                   // One request for 125 registers, the most a Modbus read allows, covers 1000 to
                   // 1124. The highest register used here is 1123, so all live values of a refresh
                   // come from the same reply. The link pointer must be set before the timer runs.
                   return serial_if::modbus_read_once(*link, live_base, 125, &L(1000)) ==
                          serial_if::link_result::ok;
                 },
                 [this] { show_live_data(); }, [this] { return log_data_fields(); }, 8,
                 [this] { show_constants(); }});
}

void TBrontf_Online::show_live_data() {
  const int d = flow_decimals();
  // The trailing spaces only pad the display; log_data_fields trims them off again.
  pnl_main->set_caption(format_scaled(L(1033), d) + "  ");
  // L takes a register number, but get_live32 and the float readers take an offset into the live
  // block: 21 below is register 1021. A float fills two registers, hence the steps of two.
  pnl_total->set_caption(format_scaled(get_live32(1049 - live_base), d) + "  ");
  pnl_raw_1->set_caption(format_float_reg(21, image_live) + "  ");
  pnl_raw_2->set_caption(format_float_reg(23, image_live) + "  ");
  pnl_raw_3->set_caption(format_float_reg(25, image_live) + "  ");
  pnl_q_1->set_caption(std::to_string(L(1074)));
  pnl_q_2->set_caption(std::to_string(L(1075)));
  pnl_q_3->set_caption(std::to_string(L(1076)));
  // Density in g/l to the nearest whole number, velocity in m/s with two decimals.
  pnl_calib_1->set_caption(rtl::format_fixed(get_float_reg(92, image_live), 0, decimal_sep, 5) +
                           " g/l ");
  pnl_calib_3->set_caption(rtl::format_fixed(get_float_reg(90, image_live), 2, decimal_sep, 4) +
                           " m/s ");
  // The register counts tenths of a degree: 235 shows as 23.5.
  pnl_temp->set_caption(format_scaled(L(1015), 1) + "  ");
  pnl_noise->set_caption(std::to_string(L(1101)));
  // Register 1100: relative density in hundredths of a per cent; its last digit is dropped.
  pnl_rel_d->set_caption(format_scaled(L(1100) / 10, 1));

  // Register 1005 is zero on a sensor error, whereas 1061 is nonzero for a process indication. If
  // both apply, the sensor error wins.
  const bool sensor_ok = L(1005) != 0;
  const bool process = L(1061) != 0;
  lbl_err_1->set_visible(!sensor_ok);
  lbl_err_p->set_visible(sensor_ok && process);
  show_error_codes();
}

void TBrontf_Online::show_error_codes() {
  // Here kind and value are register numbers, not their contents; they are looked up through L on
  // each refresh.
  struct code_source {
    TLabel* label;
    const char* prefix;
    int kind;
    int value;
    int width;
  };
  const code_source sources[] = {
      {lbl_err_s, "S:", 1066, 1062, 1}, {lbl_err_d, "D:", 1067, 1063, 1},
      {lbl_err_v, "V:", 1068, 1064, 1}, {lbl_err_q, "Q:", 1069, 1065, 1},
      {lbl_err_r, "R:", 1120, 1122, 2}, {lbl_err_x, "X:", 1121, 1123, 2},
  };
  // This is the condition under which one of the two state labels is visible, so codes never stand
  // without a state beside them.
  const bool codes_shown = L(1005) == 0 || L(1061) != 0;
  const bool modules = fw_version() >= fw_module_codes;
  for (const auto& s : sources) {
    const bool module_code = s.kind >= 1120;
    // Without a sensor error or process indication no code stands; the module codes need
    // firmware 6.20.
    if (!codes_shown || (module_code && !modules) || L(s.kind) == 0) {
      // Blanking removes a code left from an earlier poll, which would otherwise stay on the
      // window and go into the log.
      s.label->set_caption("");
    } else {
      s.label->set_caption(s.prefix + error_code_text(L(s.kind), L(s.value), s.width));
    }
  }
}

void TBrontf_Online::show_constants() {
  lbl_kx->set_caption("kx   " + format_scaled(C(3195), 2));
  // ke and kd are unsigned; below firmware 6.20 the unit does not report the ones in use.
  const bool live = fw_version() >= fw_module_codes;
  // Older firmware falls back to the calibration image, so the figures are only as current as its
  // last update. The same holds for kx on any firmware.
  const std::int32_t ke = live ? L(1097) : C(3000);
  const std::int32_t kd = live ? L(1098) : C(3001);
  // The mask undoes sign extension of a 16-bit register: a stored -25536 becomes 40000 and shows
  // as 40.000.
  lbl_ke->set_caption("ke   " + format_scaled(ke & 0xFFFF, 3));
  lbl_kd->set_caption("kd   " + format_scaled(kd & 0xFFFF, 3));
}

// The fields follow their own order, flow rate before density and then velocity, unlike the rows
// on the window. Anything that reads the log by position depends on it. Measured value, total and
// temperature come from the captions, so they are logged exactly as displayed.
std::string TBrontf_Online::log_data_fields() {
  return ";" + trimmed(pnl_main->caption()) + ";" + trimmed(pnl_total->caption()) +
         log_error_field() + ";" + float_text(1023) + ";" + std::to_string(L(1075)) + ";" +
         float_text(1021) + ";" + std::to_string(L(1074)) + ";" + float_text(1025) + ";" +
         format_scaled(L(1105), 2) + ";" + std::to_string(L(1076)) + ";" +
         trimmed(pnl_temp->caption()) + hex_field({1014, 1012, 1101}) + hex_field({1013, 1009}) +
         hex_field({1102, 1103, 1104}) + ";" + format_scaled(L(1095), 2) + ";" +
         format_scaled(L(1096), 2);
}

// Only the S, D and V codes are logged. A dot holds the place of a blank one, so with a D code
// alone the first and third parts are dots and the field keeps its three parts.
std::string TBrontf_Online::log_error_field() {
  auto part = [](const TLabel* l) {
    return l->caption().empty() ? std::string(".") : l->caption();
  };
  return ";" + part(lbl_err_s) + "/" + part(lbl_err_d) + "/" + part(lbl_err_v);
}

}  // namespace brontf_online
