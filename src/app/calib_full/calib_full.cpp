#include "app/calib_full/calib_full.h"

namespace calib_full {

TCalib_Full* Calib_Full = nullptr;
bool calib_full_busy = false;

TCalib_Full::TCalib_Full() : forms::TForm("Calib_Full") {}

}  // namespace calib_full
