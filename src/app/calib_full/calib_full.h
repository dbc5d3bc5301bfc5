#pragma once

#include "platform/forms/forms.h"

namespace calib_full {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Full : public forms::TForm {
 public:
  TCalib_Full();
};

extern TCalib_Full* Calib_Full;

// Re-entry guard of the capture dialog's poll timer.
extern bool calib_full_busy;

}  // namespace calib_full
