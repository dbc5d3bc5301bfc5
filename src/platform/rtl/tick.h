#pragma once
// Millisecond tick counter of the run-time layer.

#include <cstdint>

namespace rtl {

// Milliseconds since an arbitrary fixed point (CLOCK_MONOTONIC); never goes back.
std::int64_t get_tick_count();

}  // namespace rtl
