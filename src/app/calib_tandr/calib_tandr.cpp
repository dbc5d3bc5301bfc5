#include "app/calib_tandr/calib_tandr.h"

namespace calib_tandr {

TCalib_Tandr* Calib_Tandr = nullptr;

TCalib_Tandr::TCalib_Tandr() : forms::TForm("Calib_Tandr") {}

}  // namespace calib_tandr
