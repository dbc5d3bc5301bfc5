#pragma once
// Writes live registers into the image as a poll would leave them.

#include <bit>
#include <cstdint>

#include "app/dp_util/shared.h"

namespace live_image {

inline void put(int reg, std::int32_t v) { dp_util::live_regs[static_cast<std::size_t>(reg - 1000)] = v; }

// A float pair, low word at the lower register, each word sign-extended.
inline void put_float(int reg, float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  put(reg, static_cast<std::int16_t>(bits & 0xFFFF));
  put(reg + 1, static_cast<std::int16_t>(bits >> 16));
}

}  // namespace live_image
