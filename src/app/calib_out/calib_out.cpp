#include "app/calib_out/calib_out.h"

namespace calib_out {

TCalib_Out* Calib_Out = nullptr;

TCalib_Out::TCalib_Out() : forms::TForm("Calib_Out") {}

}  // namespace calib_out
