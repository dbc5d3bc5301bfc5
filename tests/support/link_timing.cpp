/*
 * Swaps the clock or limits in a link's context and puts the saved ones back on destruction, so
 * nested objects must end in reverse order of creation. The skipping clock adds skipped time to an
 * offset on the monotonic clock, so deadlines read from it pass without real waiting.
 */
#include "support/link_timing.h"

#include <time.h>

#include <algorithm>

#include "platform/serial/serial.h"

namespace support {

InstalledClock::InstalledClock(serial_if::link& link) : link_(link), saved_(link.ctx) {
  link_.ctx = serial_if::link_context{saved_.limits, this};
}

InstalledClock::~InstalledClock() {
  link_.ctx = serial_if::link_context{saved_.limits, saved_.clock};
}

SkippingClock::SkippingClock(serial_if::link& link, std::function<bool()> far_end_quiet)
    : InstalledClock(link), quiet_(std::move(far_end_quiet)) {}

std::int64_t SkippingClock::now_us() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000 + skipped_us_;
}

std::int64_t SkippingClock::now_ms() { return now_us() / 1000; }

int SkippingClock::wait_input(int fd, int timeout_ms) {
  const std::int64_t end = now_us() + static_cast<std::int64_t>(std::max(timeout_ms, 0)) * 1000;
  std::int64_t quiet_since = -1;
  for (;;) {
    int r = serial::wait_input(fd, 0);
    if (r != 0) return r;
    const std::int64_t now = now_us();
    if (now >= end) return 0;
    // A wait no longer than the settling is simply waited out.
    if (end - now <= settle_ms * 1000)
      return serial::wait_input(fd, static_cast<int>((end - now + 999) / 1000));
    if (!quiet_()) {
      // A busy far end restarts the settling, so only an unbroken quiet stretch allows a skip.
      quiet_since = -1;
    } else {
      if (quiet_since < 0) quiet_since = now;
      if (now - quiet_since >= settle_ms * 1000) {
        // With a 1000 ms timeout and quiet from the start, about 5 ms really pass and about 995 ms
        // go into the offset, so now_us() has reached end on return.
        skipped_us_ += end - now;
        return 0;
      }
    }
    r = serial::wait_input(fd, 1);
    if (r != 0) return r;
  }
}

void SkippingClock::pause_us(std::int64_t us) {
  pauses_us_.push_back(us);
  if (quiet_())
    skipped_us_ += us;
  else
    serial::pause_us(us);
}

bool unit_quiet(const sim::Unit& unit, const serial_if::link& link) {
  // An idle unit is not enough: request bytes may still be on their way to it through the driver.
  return unit.quiet() && unit.bytes_in() >= link.ctx.bytes_sent;
}

ScopedLimits::ScopedLimits(serial_if::link& link, std::int64_t gap_ms, std::int64_t whole_ms,
                           std::int64_t quiet_ms)
    : link_(link), saved_(link.ctx.limits) {
  link_.ctx.limits = {gap_ms, whole_ms, quiet_ms};
}

ScopedLimits::~ScopedLimits() { link_.ctx.limits = saved_; }

}  // namespace support
