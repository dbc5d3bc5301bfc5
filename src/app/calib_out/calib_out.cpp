/*
 * Drives one analog output of the unit from a track bar. A move of the bar, by hand or by the two
 * step buttons, ends in scr_outChange, which first writes the mode register and then the DAC
 * register. The hidden pnl_raw remembers the last value written with success and so decides
 * whether a position needs sending. The link and out_reg must be set before the first move.
 */
#include "app/calib_out/calib_out.h"

#include <string>

#include "app/window_design/window_design.h"
#include "core/image/shared.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/lang_calib_tables.h"

namespace calib_out {

using image::L;
using image::live_regs;

TCalib_Out* Calib_Out = nullptr;

namespace {

using window_design::kind;

const window_design::control design[] = {
    {kind::Button, "cmd_calout_dn", "", 8, 10, 25, 25, "<"},
    {kind::TrackBar, "trk_cal_out", "", 38, 6, 284, 34},
    {kind::Button, "cmd_calout_up", "", 327, 10, 25, 25, ">"},
    {kind::Button, "cmd_ok", "", 92, 48, 84, 25, {}, {}, window_design::default_button},
    {kind::Button, "cmd_abort", "", 184, 48, 84, 25, {}, {}, window_design::cancel_button},
    {kind::Panel, "pnl_raw", "", 8, 48, 60, 25, {}, {}, window_design::hidden},
};

}  // namespace

TCalib_Out::TCalib_Out() : forms::TForm("Calib_Out") {
  window_design::build_dialog(*this, {}, 300, 200, 360, 81, design,
                              vkd_messages::lang_calib::calib_out_captions());
  window_design::bind<forms::TButton>(*this, {{&cmd_calout_dn, "cmd_calout_dn"},
                                              {&cmd_calout_up, "cmd_calout_up"},
                                              {&cmd_ok, "cmd_ok"},
                                              {&cmd_abort, "cmd_abort"}});
  trk_cal_out = window_design::get<forms::TTrackBar>(*this, "trk_cal_out");
  pnl_raw = window_design::get<forms::TPanel>(*this, "pnl_raw");

  // Tick marks stand 205 apart, about 20 over the range. The range starts at 1, so the bar never
  // sends 0.
  trk_cal_out->frequency = 205;
  trk_cal_out->set_range(1, 4095);
  trk_cal_out->set_position(1);
  cmd_ok->modal_result = forms::mrOk;
  cmd_abort->modal_result = forms::mrCancel;

  // Bound after the design position is set, so that only moves made later drive the output.
  trk_cal_out->on_change = [this](forms::TObject* s) { scr_outChange(s); };
  cmd_calout_dn->on_click = [this](forms::TObject* s) { cmd_calout_dnClick(s); };
  cmd_calout_up->on_click = [this](forms::TObject* s) { cmd_calout_upClick(s); };
}

void TCalib_Out::scr_outChange(forms::TObject*) {
  const std::int32_t pos = trk_cal_out->position();
  // The comparison is made on decimal text: with "1200" in pnl_raw, a change to 1200 sends
  // nothing.
  if (pnl_raw->caption() == std::to_string(pos)) return;
  // Register 1035 = 1 keeps the unit in output calibration mode; it is sent before every value.
  L(1035) = 1;
  live_regs[out_reg] = pos;
  if (!serial_if::modbus_write_regs(*link, 1035, 1, &L(1035))) {
    // Without the calibration mode the DAC value is not sent at all; the dialog ends as cancelled.
    set_modal_result(forms::mrCancel);
    hide();
    return;
  }
  // A failed DAC write leaves pnl_raw at the last value the unit took, so the next move sends.
  if (serial_if::modbus_write_regs(*link, 1000 + out_reg, 1, &live_regs[out_reg]))
    pnl_raw->set_caption(std::to_string(pos));
}

// Moves the bar by one and leaves the write to its change handler; at the lower end nothing
// happens.
void TCalib_Out::cmd_calout_dnClick(forms::TObject*) {
  if (trk_cal_out->position() > trk_cal_out->min())
    trk_cal_out->set_position(trk_cal_out->position() - 1);
}

void TCalib_Out::cmd_calout_upClick(forms::TObject*) {
  if (trk_cal_out->position() < trk_cal_out->max())
    trk_cal_out->set_position(trk_cal_out->position() + 1);
}

}  // namespace calib_out
