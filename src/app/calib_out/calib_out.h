#pragma once
// The analog-output calibration dialog: a track bar that drives one output's DAC directly, every
// new position written to the unit at once.

#include <cstdint>

#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace calib_out {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Out : public forms::TForm {
 public:
  TCalib_Out();

  forms::TTrackBar* trk_cal_out;
  forms::TButton* cmd_calout_dn;
  forms::TButton* cmd_calout_up;
  forms::TButton* cmd_ok;
  forms::TButton* cmd_abort;
  // Never shown: the last DAC value that reached the unit, in decimal.
  forms::TPanel* pnl_raw;

  // The program's link to the unit, handed in when the windows are created.
  serial_if::link* link = nullptr;
  // The output's DAC register is 1000 + out_reg; its write buffer is live word out_reg.
  std::int32_t out_reg = 36;

  void scr_outChange(forms::TObject* sender);
  void cmd_calout_dnClick(forms::TObject* sender);
  void cmd_calout_upClick(forms::TObject* sender);
};

extern TCalib_Out* Calib_Out;

}  // namespace calib_out
