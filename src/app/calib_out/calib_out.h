#pragma once

#include "platform/forms/forms.h"

namespace calib_out {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Out : public forms::TForm {
 public:
  TCalib_Out();
};

extern TCalib_Out* Calib_Out;

}  // namespace calib_out
