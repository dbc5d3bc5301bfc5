#pragma once
// The capture dialog of one calibration point: polls the unit once a second, shows the raw value
// and, on "Speichern", copies it into the calibration image.

#include <cstdint>

#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace calib_full {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Full : public forms::TForm {
 public:
  TCalib_Full();

  forms::TLabel* lbl_qmax;
  forms::TPanel* pnl_qmax;
  forms::TButton* cmd_ok;
  forms::TButton* cmd_abort;
  forms::TLabel* lbl_sens_err;
  forms::TTimer* Timer1;

  // The program's link to the unit, handed in when the windows are created.
  serial_if::link* link = nullptr;
  // Set by the opening command: the calibration word that takes the low half of the raw value
  // (the high half goes to target + 1), the sensors that must report OK, and the live word of
  // the low half of the raw value shown.
  std::int32_t target = 66;
  std::int32_t mask = 1;
  std::int32_t live_index = 85;

  void Timer1Timer(forms::TObject* sender);
  void cmd_okClick(forms::TObject* sender);
  void cmd_abortClick(forms::TObject* sender);
};

extern TCalib_Full* Calib_Full;

// Re-entry guard of the capture dialog's poll timer.
extern bool calib_full_busy;

}  // namespace calib_full
