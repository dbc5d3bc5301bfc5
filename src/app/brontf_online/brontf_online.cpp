#include "app/brontf_online/brontf_online.h"

#include <cstdint>
#include <string>

#include "core/dp_util/encodings.h"
#include "core/dp_util/registers.h"
#include "core/dp_util/shared.h"
#include "core/serial_if/modbus.h"
#include "app/live/live_tick.h"
#include "platform/rtl/numbers.h"

namespace brontf_online {

using namespace dp_util;
using namespace forms;
using namespace vkd_online3;

TBrontf_Online* Brontf_Online = nullptr;
bool brontf_live_busy = false;

namespace {

constexpr int kClientW = 649;
constexpr int kClientH = 341;

// Columns of the table: caption, raw value, relative, quality, calibrated.
constexpr int kCaptionX = 12;
constexpr int kRawX = 140;
constexpr int kRawW = 120;
constexpr int kRelX = 272;
constexpr int kRelW = 70;
constexpr int kQualX = 382;
constexpr int kQualW = 60;
constexpr int kCalX = 490;
constexpr int kCalW = 146;

// Firmware 6.20 and above: module error codes and the live ke, kd.
constexpr std::int32_t fw_module_codes = 620;

TLabel* label(TForm* f, const char* name, const std::string& caption, int x, int y, int w) {
  return add_label(f, nullptr, name, caption, x, y, w);
}

TPanel* display(TForm* f, const char* name, int x, int y, int w) {
  return add_display(f, nullptr, name, x, y, w);
}


}  // namespace

TBrontf_Online::TBrontf_Online() : TForm("Brontf_Online") {
  position = forms::TPosition::poMainFormCenter;
  set_caption("Vantrel ZK Online");
  set_bounds(0, 0, kClientW, kClientH);

  Timer1 = make_component<TTimer>("Timer1");
  Timer1->set_interval(poll_interval_ms);
  Timer1->set_enabled(false);

  // Measured value and total at the top left, the constants at the top right.
  constexpr int kValueX = 110, kValueW = 150, kUnitX = 268;
  label4 = label(this, "label4", "Messwert", kCaptionX, 12, 96);
  pnl_main = display(this, "pnl_main", kValueX, 12, kValueW);
  pnl_main->set_font_bold(true);
  lbl_unit = label(this, "lbl_unit", "", kUnitX, 12, 92);
  lbl_total = label(this, "lbl_total", "Totalisator", kCaptionX, 42, 96);
  pnl_total = display(this, "pnl_total", kValueX, 42, kValueW);
  lbl_unit_total = label(this, "lbl_unit_total", "", kUnitX, 42, 68);
  BitBtn2 = make<TBitBtn>(nullptr, "BitBtn2");
  BitBtn2->set_caption("R");
  BitBtn2->set_bounds(340, 41, 26, 25);
  lbl_kx = label(this, "lbl_kx", "kx", kCalX + 20, 6, 120);
  lbl_kd = label(this, "lbl_kd", "kd", kCalX + 20, 26, 120);
  lbl_ke = label(this, "lbl_ke", "ke", kCalX + 20, 46, 120);

  // The state and its error codes in one row; the process indication takes the state's place.
  constexpr int kErrY = 78;
  lbl_err_1 = add_state_label(this, "lbl_err_1", "Sensorfehler", kCaptionX, kErrY, 120);
  lbl_err_1->set_visible(false);
  lbl_err_p = add_state_label(this, "lbl_err_p", "Prozessindik.", kCaptionX, kErrY, 120);
  lbl_err_p->set_visible(false);
  TLabel** codes[] = {&lbl_err_s, &lbl_err_d, &lbl_err_v, &lbl_err_q, &lbl_err_r, &lbl_err_x};
  const char* code_names[] = {"lbl_err_s", "lbl_err_d", "lbl_err_v", "lbl_err_q", "lbl_err_r",
                              "lbl_err_x"};
  for (int k = 0; k < 6; ++k)
    *codes[k] = add_state_label(this, code_names[k], "", kRawX + k * 84, kErrY, 80);

  // The table of the three measurements.
  constexpr int kHeadY = 108, kDensY = 130, kVolY = 158, kSpeedY = 186, kTempY = 214, kNoiseY = 242;
  Label1 = label(this, "Label1", "Rohwert", kRawX, kHeadY - 3, kRawW);
  lbl_quality = label(this, "lbl_quality", "Quality", kQualX, kHeadY - 3, 100);
  lbl_calib = label(this, "lbl_calib", "Kalibriert", kCalX, kHeadY - 3, kCalW);
  for (TLabel* h : {Label1, lbl_quality, lbl_calib}) h->set_font_bold(true);

  lbl_dens = label(this, "lbl_dens", "Dichte", kCaptionX, kDensY, 124);
  pnl_raw_1 = display(this, "pnl_raw_1", kRawX, kDensY, kRawW);
  pnl_rel_d = display(this, "pnl_rel_d", kRelX, kDensY, kRelW);
  Label12 = label(this, "Label12", "[%]", kRelX + kRelW + 6, kDensY, 30);
  pnl_q_1 = display(this, "pnl_q_1", kQualX, kDensY, kQualW);
  Label7 = label(this, "Label7", "[%]", kQualX + kQualW + 6, kDensY, 30);
  pnl_calib_1 = display(this, "pnl_calib_1", kCalX, kDensY, kCalW);

  lbl_volume = label(this, "lbl_volume", "Durchsatz", kCaptionX, kVolY, 124);
  pnl_raw_2 = display(this, "pnl_raw_2", kRawX, kVolY, kRawW);
  pnl_q_2 = display(this, "pnl_q_2", kQualX, kVolY, kQualW);
  Label10 = label(this, "Label10", "[%]", kQualX + kQualW + 6, kVolY, 30);

  lbl_speed = label(this, "lbl_speed", "Geschwindigkeit", kCaptionX, kSpeedY, 124);
  pnl_raw_3 = display(this, "pnl_raw_3", kRawX, kSpeedY, kRawW);
  pnl_q_3 = display(this, "pnl_q_3", kQualX, kSpeedY, kQualW);
  Label11 = label(this, "Label11", "[%]", kQualX + kQualW + 6, kSpeedY, 30);
  pnl_calib_3 = display(this, "pnl_calib_3", kCalX, kSpeedY, kCalW);

  label3 = label(this, "label3", "Temperatur", kCaptionX, kTempY, 124);
  pnl_temp = display(this, "pnl_temp", kRawX, kTempY, kRawW);
  Label9 = label(this, "Label9", "[°C]", kRawX + kRawW + 6, kTempY, 40);

  lbl_noise = label(this, "lbl_noise", "N", kCaptionX, kNoiseY, 124);
  pnl_noise = display(this, "pnl_noise", kQualX, kNoiseY, kQualW);

  const live_bottom bottom = add_bottom(this, 276);
  chk_datalogger = bottom.chk_datalogger;
  BitBtn1 = bottom.BitBtn1;
  stb_status = bottom.stb_status;

  bind_live_handlers(*this);
}

void TBrontf_Online::BitBtn1Click(TObject*) { close_by_button(*this); }

void TBrontf_Online::BitBtn2Click(TObject*) { reset_totalizer(*Timer1); }

void TBrontf_Online::chk_dataloggerClick(TObject*) { logger_clicked(*chk_datalogger); }

void TBrontf_Online::FormClose(TObject*, TCloseAction&) { chk_datalogger->set_checked(false); }

void TBrontf_Online::Timer1Timer(TObject*) {
  run_poll_tick(
      brontf_live_busy,
      {this, chk_datalogger, stb_status,
       [] {
         return serial_if::modbus_read_once(live_address(), live_base, 125, &L(1000)) ==
                serial_if::link_ok;
       },
       [this] { show_live_data(); }, [this] { return log_data_fields(); }, 8,
       [this] { show_constants(); }});
}

void TBrontf_Online::show_live_data() {
  const int d = flow_decimals();
  pnl_main->set_caption(format_scaled(L(1033), d) + "  ");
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
  pnl_temp->set_caption(format_scaled(L(1015), 1) + "  ");
  pnl_noise->set_caption(std::to_string(L(1101)));
  // Register 1100: relative density in hundredths of a per cent; its last digit is dropped.
  pnl_rel_d->set_caption(format_scaled(L(1100) / 10, 1));

  const bool sensor_ok = L(1005) != 0;
  const bool process = L(1061) != 0;
  lbl_err_1->set_visible(!sensor_ok);
  lbl_err_p->set_visible(sensor_ok && process);
  show_error_codes();
}

void TBrontf_Online::show_error_codes() {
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
  const bool codes_shown = L(1005) == 0 || L(1061) != 0;
  const bool modules = fw_version() >= fw_module_codes;
  for (const auto& s : sources) {
    const bool module_code = s.kind >= 1120;
    // Without a sensor error or process indication no code stands; the module codes need
    // firmware 6.20.
    if (!codes_shown || (module_code && !modules) || L(s.kind) == 0) {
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
  const std::int32_t ke = live ? L(1097) : C(3000);
  const std::int32_t kd = live ? L(1098) : C(3001);
  lbl_ke->set_caption("ke   " + format_scaled(ke & 0xFFFF, 3));
  lbl_kd->set_caption("kd   " + format_scaled(kd & 0xFFFF, 3));
}

std::string TBrontf_Online::log_data_fields() {
  return ";" + trimmed(pnl_main->caption()) + ";" + trimmed(pnl_total->caption()) +
         log_error_field() + ";" + float_text(1023) + ";" + std::to_string(L(1075)) + ";" +
         float_text(1021) + ";" + std::to_string(L(1074)) + ";" + float_text(1025) + ";" +
         format_scaled(L(1105), 2) + ";" + std::to_string(L(1076)) + ";" +
         trimmed(pnl_temp->caption()) + hex_field({1014, 1012, 1101}) + hex_field({1013, 1009}) +
         hex_field({1102, 1103, 1104}) + ";" + format_scaled(L(1095), 2) + ";" +
         format_scaled(L(1096), 2);
}

std::string TBrontf_Online::log_error_field() {
  auto part = [](const TLabel* l) { return l->caption().empty() ? std::string(".") : l->caption(); };
  return ";" + part(lbl_err_s) + "/" + part(lbl_err_d) + "/" + part(lbl_err_v);
}

}  // namespace brontf_online
