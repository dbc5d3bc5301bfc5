#pragma once

#include "platform/forms/forms.h"

namespace calib_tandr {

// Created hidden at start-up; shown modally by the command that opens it.
class TCalib_Tandr : public forms::TForm {
 public:
  TCalib_Tandr();
};

extern TCalib_Tandr* Calib_Tandr;

}  // namespace calib_tandr
