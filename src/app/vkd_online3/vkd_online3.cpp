#include "app/vkd_online3/vkd_online3.h"

namespace vkd_online3 {

TVKD_Online3* VKD_Online3 = nullptr;

TVKD_Online3::TVKD_Online3() : forms::TForm("VKD_Online3") {}

}  // namespace vkd_online3
