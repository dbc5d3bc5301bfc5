// Shows the two live windows offscreen with the values of a poll and writes a picture of each,
// for looking over the layout.
//   QT_QPA_PLATFORM=offscreen ./screenshot_live [folder]   (default docs/screenshots)
// Writes live-vkd_online3.png and live-vkd_online3-fr.png (the standard window with every row of
// its design), live-brontf_online.png and live-brontf_online-single-en.png; and
// live-vkd_online3-type0.png and live-vkd_online3-type8-en.png: the standard window as the
// live-view command opens it for a simulated unit of sensor type 0 (auto-calibration input and
// raw average, no noise row) and 8 (no total, no auto-calibration), its hidden rows closed up.

#include <QApplication>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/brontf_online/brontf_online.h"
#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/image/shared.h"
#include "core/serial_if/port.h"
#include "core/vkd_messages/lang_live.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"
#include "sim_unit.h"
#include "support/scratch.h"
#include "tools/shots.h"

using namespace forms;
using namespace image;

namespace {

void put(int reg, std::int32_t v) { L(reg) = v; }

// Stores a float as two 16-bit halves, low half at reg and high half at reg + 1. For example
// 2041.5 is 0x44FF3000, so register 1028 gets 0x3000 (12288) and 1029 gets 0x44FF (17663). The
// int16_t cast keeps the sign of a half: 2037.75 is 0x44FEB800, and its low half is stored as
// -18432.
void put_float(int reg, float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  put(reg, static_cast<std::int16_t>(bits & 0xFFFF));
  put(reg + 1, static_cast<std::int16_t>(bits >> 16));
}

// A unit of three sensors, sensor 2 with a sensor error, sensor 3 with a temperature warning.
void poll_values() {
  P(2014) = 2;
  // Binary 111, one bit for each of the three sensors.
  sensor_mask() = 7;
  fw_version() = 630;
  put(1005, 5);
  put(1057, 4);
  // Sensors count from 0 in register offsets, so + 1 addresses sensor 2.
  put(1066 + 1, 3), put(1062 + 1, 0x0123);
  put(1033, 12345);
  put(1049, 4567), put(1050, 1);
  put(1027, 1);
  put(1089, 9876);
  put_float(1028, 2041.5f);
  // The step per sensor differs by block: 1 for single registers, 2 for floats, 3 from 1101 on.
  // For n = 2 this writes 229 to 1017, 2075.25 to 1025 and 1026, 2068.75 to 1055 and 1056, and 14
  // to 1107.
  for (int n = 0; n < 3; ++n) {
    put(1015 + n, 215 + 7 * n);
    put_float(1021 + 2 * n, 2000.25f + 37.5f * static_cast<float>(n));
    put_float(1051 + 2 * n, 1998.75f + 35.0f * static_cast<float>(n));
    put(1101 + 3 * n, 12 + n);
  }
}

// Runs over the image that poll_values filled. Registers 1005 and 1067 are therefore set back to
// 0, while the firmware version and sensor mask are not written here and carry over.
void brontf_values() {
  sensor_type() = 5;
  put(1005, 0);
  put(1067, 0);
  put(1033, 8765);
  put_float(1021, 1523.5f), put_float(1023, 812.25f), put_float(1025, 3.875f);
  put(1074, 97), put(1075, 88), put(1076, 91);
  put_float(1092, 850.4f), put_float(1090, 4.21f);
  put(1015, 236), put(1101, 14), put(1100, 9876);
  put(1066, 3), put(1062, 0x0042), put(1068, 1);
  put(1120, 4), put(1122, 0x1F00);
  put(1097, 1250), put(1098, 980);
  C(3195) = 105;
}

// The live-view command of the main window for the unit, in the language; once the window is up
// its poll stops, it shows the values above and goes into a picture, and it is closed.
bool live_view(sim::Unit& unit, int type, int lang, const std::string& path) {
  unit.set_sensor_type(type);
  main_form::language = lang;
  vkd_messages::fill_msg_table(lang);
  auto& v = *vkd_online3::VKD_Online3;
  bool ok = false;
  const bool shown =
      shots::in_front([&] { return qtui::QtBackend::widget_of(v); },
                      [&](QWidget&) {
                        v.Timer1->set_enabled(false);
                        poll_values();
                        sensor_type() = type;
                        v.show_live_data();
                        v.stb_status->set_panel_text(0, vkd_messages::msg_table.msg_if_connected);
                        ok = shots::window(v, path);
                        v.set_modal_result(mrCancel);
                      },
                      [] { main_form::Main_Form->cmd_onlineClick(nullptr); });
  if (!shown) std::fprintf(stderr, "no live window for %s\n", path.c_str());
  return shown && ok;
}

}  // namespace

int main(int argc, char** argv) {
  shots::session run(argc, argv);
  const std::string& dir = run.dir;
  shots::unit_on_com1 sim("screenshot_live");
  if (!sim.started) return 1;
  sim::Unit& unit = sim.unit;
  // Three sensors; 2042 = 2: digital input 1 starts the auto-calibration; 3191 = 1: raw average.
  unit.set_reg(3005, 7);
  unit.set_reg(2042, 2);
  unit.set_reg(3191, 1);
  granix_cfg::create_windows(run.link);
  main_form::Main_Form->show();
  decimal_sep = std::string(1, ',');
  vkd_messages::fill_msg_table(0);
  bool ok = true;

  auto& v = *vkd_online3::VKD_Online3;
  poll_values();
  vkd_messages::set_lang_vkd_online3(v, 0);
  for (TLabel* l : {v.lbl_unit, v.lbl_ac_unit}) l->set_caption("t/h");
  v.lbl_unit_total->set_caption("[t]");
  v.show_live_data();
  v.stb_status->set_panel_text(0, vkd_messages::msg_table.msg_if_connected);
  v.show();
  ok = shots::window(v, dir + "/live-vkd_online3.png") && ok;
  vkd_messages::set_lang_vkd_online3(v, 2);
  vkd_messages::fill_msg_table(2);
  v.stb_status->set_panel_text(0, vkd_messages::msg_table.msg_if_connected);
  ok = shots::window(v, dir + "/live-vkd_online3-fr.png") && ok;
  v.hide();

  auto& b = *brontf_online::Brontf_Online;
  vkd_messages::fill_msg_table(0);
  brontf_values();
  vkd_messages::set_lang_brontf_online(b, 0);
  b.lbl_err_p->set_top(b.lbl_err_1->top());
  b.lbl_unit->set_caption("t/h");
  b.lbl_unit_total->set_caption("[t]");
  b.show_live_data();
  b.show_constants();
  b.stb_status->set_panel_text(0, vkd_messages::msg_table.msg_if_disconnected);
  b.stb_status->set_color(clRed);
  b.show_method(false);
  b.close_up_rows();
  b.show();
  ok = shots::window(b, dir + "/live-brontf_online.png") && ok;
  b.show_method(true);
  b.close_up_rows();
  vkd_messages::set_lang_brontf_online(b, 1);
  vkd_messages::fill_msg_table(1);
  b.stb_status->set_panel_text(0, vkd_messages::msg_table.msg_if_disconnected);
  ok = shots::window(b, dir + "/live-brontf_online-single-en.png") && ok;
  b.hide();

  ok = live_view(unit, 0, 0, dir + "/live-vkd_online3-type0.png") && ok;
  ok = live_view(unit, 8, 1, dir + "/live-vkd_online3-type8-en.png") && ok;
  serial_if::close_port(run.link);
  return ok ? 0 : 1;
}
