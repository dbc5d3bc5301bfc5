/*
 * Measures one point of the flow calibration. While the dialog is visible, each timer tick reads
 * one block of registers into the live image, fills the panels from it and enables the save button
 * once channel D has samples. Saving takes the values from that image, not from a new read, and
 * stores them in the calibration image at offsets given by point. Both the link and point must be
 * set before the timer runs, and the ways out through the handlers here stop the timer first.
 */
#include "app/calib_tandr/calib_tandr.h"

#include <string>
#include <utility>
#include <vector>

#include "app/window_design/window_design.h"
#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/messages.h"

namespace calib_tandr {

using forms::TLabel;
using forms::TPanel;
using image::C;
using image::L;
using image::live_regs;

TCalib_Tandr* Calib_Tandr = nullptr;
bool calib_td_busy = false;

namespace {

// Columns: row label, then raw value, average, quality, average quality, samples.
constexpr int kRowLabelX = 16;
// Columns lie 104 apart and cells are 90 wide (kColW - 6), which leaves a gap of 14 between
// panels.
constexpr int kColX[] = {48, 152, 256, 360, 464};
constexpr int kColW = 96;
constexpr int kHeadY = 14;
constexpr int kRowY[] = {40, 74, 108};
constexpr int kTotalY = 150;
constexpr int kCellH = 26;

// The dialog has no text table: its captions stand here.
std::vector<window_design::control> design() {
  using window_design::kind;
  auto label = [](const char* name, const char* text, int x, int y, int w) {
    return window_design::control{kind::Label, name, "", x, y, w, 17, text};
  };
  auto panel = [](const std::string& name, int col, int y) {
    return window_design::control{kind::Panel, name, "", kColX[col], y, kColW - 6, kCellH};
  };
  std::vector<window_design::control> d{
      label("lbl_qmax", "Raw value", kColX[0], kHeadY, kColW),
      label("Label6", " Average", kColX[1], kHeadY, kColW),
      label("Label4", "Quality[%]", kColX[2], kHeadY, kColW),
      label("Label7", "Q. Avg[%]", kColX[3], kHeadY, kColW),
      label("Label5", "Samples", kColX[4], kHeadY, kColW),
      label("Label1", "D", kRowLabelX, kRowY[0] + 5, 24),
      label("Label2", "Q", kRowLabelX, kRowY[1] + 5, 24),
      label("Label3", "V", kRowLabelX, kRowY[2] + 5, 24),
  };
  // Rows D, Q, V; columns raw value, average, quality, average quality, samples.
  const char* rows[] = {"d", "q", "v"};
  // Column prefix and row letter join into the control name, for example "pnl_av_q_" and "d" into
  // "pnl_av_q_d". The constructor binds its members by these names, so a change here needs the
  // same change there. The order of the prefixes must also follow kColX and the headings.
  const char* cols[] = {"pnl_raw_", "pnl_avg_", "pnl_q_", "pnl_av_q_", "pnl_n_"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) d.push_back(panel(std::string(cols[c]) + rows[r], c, kRowY[r]));
  d.push_back(label("Label8", "Total Samples", kColX[3], kTotalY + 5, kColW));
  d.push_back(panel("pnl_total_smp", 4, kTotalY));
  d.push_back({kind::Button, "cmd_ok", "", 186, 204, 90, 28, "Speichern"});
  window_design::control abort{kind::Button, "cmd_abort", "", 296, 204, 90, 28, "Abbrechen"};
  abort.look = window_design::cancel_button;
  d.push_back(abort);
  return d;
}

}  // namespace

TCalib_Tandr::TCalib_Tandr() : forms::TForm("Calib_Tandr") {
  window_design::build_dialog(*this, "Calibration - Tandor", 250, 180, 572, 254, design(), {});

  window_design::bind<TLabel>(*this, {{&lbl_qmax, "lbl_qmax"},
                                      {&Label6, "Label6"},
                                      {&Label4, "Label4"},
                                      {&Label7, "Label7"},
                                      {&Label5, "Label5"},
                                      {&Label1, "Label1"},
                                      {&Label2, "Label2"},
                                      {&Label3, "Label3"},
                                      {&Label8, "Label8"}});
  window_design::bind<TPanel>(*this, {{&pnl_raw_d, "pnl_raw_d"},
                                      {&pnl_avg_d, "pnl_avg_d"},
                                      {&pnl_q_d, "pnl_q_d"},
                                      {&pnl_av_q_d, "pnl_av_q_d"},
                                      {&pnl_n_d, "pnl_n_d"},
                                      {&pnl_raw_q, "pnl_raw_q"},
                                      {&pnl_avg_q, "pnl_avg_q"},
                                      {&pnl_q_q, "pnl_q_q"},
                                      {&pnl_av_q_q, "pnl_av_q_q"},
                                      {&pnl_n_q, "pnl_n_q"},
                                      {&pnl_raw_v, "pnl_raw_v"},
                                      {&pnl_avg_v, "pnl_avg_v"},
                                      {&pnl_q_v, "pnl_q_v"},
                                      {&pnl_av_q_v, "pnl_av_q_v"},
                                      {&pnl_n_v, "pnl_n_v"},
                                      {&pnl_total_smp, "pnl_total_smp"}});
  window_design::bind<forms::TButton>(*this, {{&cmd_ok, "cmd_ok"}, {&cmd_abort, "cmd_abort"}});

  // Created stopped, since a poll needs the link and the point; no method of this class starts it.
  Timer1 = window_design::stopped_timer(*this, "Timer1", 500);

  Timer1->on_timer = [this](forms::TObject* s) { Timer1Timer(s); };
  cmd_ok->on_click = [this](forms::TObject* s) { cmd_okClick(s); };
  cmd_abort->on_click = [this](forms::TObject* s) { cmd_abortClick(s); };
}

void TCalib_Tandr::Timer1Timer(forms::TObject*) {
  // A tick that arrives while another is still at work, for instance while its error box is open,
  // is dropped instead of starting a second read on the link.
  if (calib_td_busy) return;
  calib_td_busy = true;
  // A dialog closed with the title-bar button leaves the timer running; its ticks do nothing.
  if (visible()) {
    // Ends the dialog as cancelled after telling the user why. The guard stays set while the box
    // is shown, so the timer can be stopped after it without a second box appearing in between.
    auto close_with = [this](const std::string& message) {
      dp_util::show_error_box(message);
      Timer1->set_enabled(false);
      set_modal_result(forms::mrCancel);
      hide();
    };
    // Registers 1005..1125: status, raw values, averages, qualities and sample counts.
    if (serial_if::modbus_read_once(*link, 1005, 121, &L(1005)) != serial_if::link_result::ok) {
      close_with(vkd_messages::msg_table.msg_online_failed);
    } else {
      // Register 1005 = 0: the sensor reports an error. The panels still take this read.
      if (L(1005) == 0) close_with(vkd_messages::msg_table.msg_sensor_error);
      // Takes the register number of the first word of a float pair and turns it into an index in
      // the live image. The value fills two registers: 1051 stands for 1051 and 1052, which is why
      // the float registers below go up in twos while the qualities and counts go up in ones.
      auto flt = [](int r) {
        return image::format_float_reg(r - image::live_base, image::image_live);
      };
      auto num = [](int r) { return std::to_string(L(r)); };
      pnl_raw_d->set_caption(flt(1021));
      pnl_raw_q->set_caption(flt(1023));
      pnl_raw_v->set_caption(flt(1025));
      pnl_avg_d->set_caption(flt(1051));
      pnl_avg_q->set_caption(flt(1053));
      pnl_avg_v->set_caption(flt(1055));
      pnl_q_d->set_caption(num(1074));
      pnl_q_q->set_caption(num(1075));
      pnl_q_v->set_caption(num(1076));
      pnl_av_q_d->set_caption(num(1077));
      pnl_av_q_q->set_caption(num(1078));
      pnl_av_q_v->set_caption(num(1079));
      pnl_n_d->set_caption(num(1080));
      pnl_n_q->set_caption(num(1081));
      pnl_n_v->set_caption(num(1082));
      pnl_total_smp->set_caption(num(1083));
      // Register 1080: samples of D; the point needs at least one.
      cmd_ok->set_enabled(L(1080) > 0);
    }
  }
  calib_td_busy = false;
}

// Stores the last poll's result under the chosen point. Single words lie one register apart per
// point, floats two: point 2 puts its Q samples in 3205 and its V average in 3232 and 3233. The
// float blocks adjoin, so point 4 ends V at 3237, right before D begins at 3238; a point above 4
// would overwrite the next channel. Only the image changes here; nothing is sent to the unit.
void TCalib_Tandr::cmd_okClick(forms::TObject*) {
  const int a = point;
  C(3203 + a) = L(1081);  // samples of Q
  C(3213 + a) = L(1077);  // average qualities of D, Q, V
  C(3218 + a) = L(1078);
  C(3223 + a) = L(1079);
  C(3228 + 2 * a) = L(1055);  // average of V
  C(3229 + 2 * a) = L(1056);
  C(3238 + 2 * a) = L(1051);  // average of D
  C(3239 + 2 * a) = L(1052);
  C(3248 + 2 * a) = L(1053);  // average of Q
  C(3249 + 2 * a) = L(1054);
  C(3258 + a) = L(1080);  // samples of D
  C(3263 + a) = L(1082);  // samples of V
  C(3268 + a) = L(1083);  // total samples
  Timer1->set_enabled(false);
  set_modal_result(forms::mrOk);
  hide();
}

// Leaves the calibration registers as they were, since the polls write to the live image alone.
void TCalib_Tandr::cmd_abortClick(forms::TObject*) {
  Timer1->set_enabled(false);
  set_modal_result(forms::mrCancel);
  hide();
}

}  // namespace calib_tandr
