/*
 * Reads the monotonic clock and combines seconds and nanoseconds into whole milliseconds.
 */
#include "platform/rtl/tick.h"

#include <time.h>

namespace rtl {

std::int64_t get_tick_count() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace rtl
