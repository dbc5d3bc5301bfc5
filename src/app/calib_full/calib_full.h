#pragma once

#include "platform/forms/forms.h"

namespace calib_full {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Full : public forms::TForm {
 public:
  TCalib_Full();
};

extern TCalib_Full* Calib_Full;

}  // namespace calib_full
