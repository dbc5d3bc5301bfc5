#include "app/calib_out/calib_out.h"

#include <string>

#include "core/dp_util/shared.h"
#include "core/serial_if/transfers.h"

namespace calib_out {

using dp_util::link_settings;
using dp_util::L;
using dp_util::live_regs;

TCalib_Out* Calib_Out = nullptr;

TCalib_Out::TCalib_Out() : forms::TForm("Calib_Out") {
  position = forms::TPosition::poMainFormCenter;
  set_caption("Ausgang kalibrieren");
  set_bounds(300, 200, 360, 81);

  cmd_calout_dn = make<forms::TButton>(this, "cmd_calout_dn");
  cmd_calout_dn->set_caption("<");
  cmd_calout_dn->set_bounds(8, 10, 25, 25);

  trk_cal_out = make<forms::TTrackBar>(this, "trk_cal_out");
  trk_cal_out->set_bounds(38, 6, 284, 34);
  trk_cal_out->frequency = 205;
  trk_cal_out->set_range(1, 4095);
  trk_cal_out->set_position(1);

  cmd_calout_up = make<forms::TButton>(this, "cmd_calout_up");
  cmd_calout_up->set_caption(">");
  cmd_calout_up->set_bounds(327, 10, 25, 25);

  cmd_ok = make<forms::TButton>(this, "cmd_ok");
  cmd_ok->set_caption("Speichern");
  cmd_ok->set_bounds(92, 48, 84, 25);
  cmd_ok->modal_result = forms::mrOk;

  cmd_abort = make<forms::TButton>(this, "cmd_abort");
  cmd_abort->set_caption("Abbrechen");
  cmd_abort->set_bounds(184, 48, 84, 25);
  cmd_abort->modal_result = forms::mrCancel;

  pnl_raw = make<forms::TPanel>(this, "pnl_raw");
  pnl_raw->set_bounds(8, 48, 60, 25);
  pnl_raw->set_visible(false);
  pnl_raw->set_caption("");

  // Bound after the design position is set, so that only moves made later drive the output.
  trk_cal_out->on_change = [this](forms::TObject* s) { scr_outChange(s); };
  cmd_calout_dn->on_click = [this](forms::TObject* s) { cmd_calout_dnClick(s); };
  cmd_calout_up->on_click = [this](forms::TObject* s) { cmd_calout_upClick(s); };
}

void TCalib_Out::scr_outChange(forms::TObject*) {
  const std::int32_t pos = trk_cal_out->position();
  if (pnl_raw->caption() == std::to_string(pos)) return;
  // Register 1035 = 1 keeps the unit in output calibration mode; it is sent before every value.
  L(1035) = 1;
  live_regs[out_reg] = pos;
  if (!serial_if::modbus_write_regs(link_settings.device_address, 1035, 1, &L(1035))) {
    set_modal_result(forms::mrCancel);
    hide();
    return;
  }
  // A failed DAC write leaves pnl_raw at the last value the unit took, so the next move sends.
  if (serial_if::modbus_write_regs(link_settings.device_address, 1000 + out_reg, 1,
                                   &live_regs[out_reg]))
    pnl_raw->set_caption(std::to_string(pos));
}

void TCalib_Out::cmd_calout_dnClick(forms::TObject*) {
  if (trk_cal_out->position() > trk_cal_out->min())
    trk_cal_out->set_position(trk_cal_out->position() - 1);
}

void TCalib_Out::cmd_calout_upClick(forms::TObject*) {
  if (trk_cal_out->position() < trk_cal_out->max())
    trk_cal_out->set_position(trk_cal_out->position() + 1);
}

}  // namespace calib_out
