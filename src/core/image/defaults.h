#pragma once
// The values the parameter and calibration blocks hold at start-up, before a unit is read.

#include <array>
#include <cstdint>

#include "core/image/shared.h"

namespace image {

extern const std::array<std::int32_t, param_count> param_defaults;  // registers 2000..2086
extern const std::array<std::int32_t, calib_count> calib_defaults;  // registers 3000..3340

}  // namespace image
