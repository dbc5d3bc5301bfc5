#pragma once
// The link's timing in tests: a clock that skips the waits a quiet far end makes pointless, and
// limits shortened for the life of an object.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/serial_if/context.h"
#include "core/serial_if/link.h"
#include "sim_unit.h"

namespace support {

// A clock put in as a link's clock, with a fresh resynchronisation state, for the life of the
// object; the clock and the limits before it come back afterwards.
class InstalledClock : public serial_if::link_clock {
 public:
  InstalledClock(const InstalledClock&) = delete;
  InstalledClock& operator=(const InstalledClock&) = delete;

 protected:
  explicit InstalledClock(serial_if::link& link);
  ~InstalledClock() override;

  serial_if::link& link_;

 private:
  serial_if::link_context saved_;
};

// Real time, except that a wait for the line or a pause ends at once, as if its time had passed,
// when the far end says it is quiet (nothing to answer) and has stayed so, with no input on the
// port, for settle_ms of real time: so long, a reply already written may still be on its way
// through the driver.
class SkippingClock final : public InstalledClock {
 public:
  static constexpr std::int64_t settle_ms = 5;

  SkippingClock(serial_if::link& link, std::function<bool()> far_end_quiet);

  std::int64_t now_ms() override;
  int wait_input(int fd, int timeout_ms) override;
  void pause_us(std::int64_t us) override;

  // The pauses asked for, in microseconds, in order.
  const std::vector<std::int64_t>& pauses_us() const { return pauses_us_; }

 private:
  std::int64_t now_us() const;

  std::function<bool()> quiet_;
  std::int64_t skipped_us_ = 0;
  std::vector<std::int64_t> pauses_us_;
};

// The unit has taken every request byte the link handed to the driver and has nothing to answer.
bool unit_quiet(const sim::Unit& unit, const serial_if::link& link);

// Limits of the link's exchanges and of its resynchronisation for the life of the object.
class ScopedLimits {
 public:
  ScopedLimits(serial_if::link& link, std::int64_t gap_ms, std::int64_t whole_ms,
               std::int64_t quiet_ms);
  ~ScopedLimits();
  ScopedLimits(const ScopedLimits&) = delete;
  ScopedLimits& operator=(const ScopedLimits&) = delete;

 private:
  serial_if::link& link_;
  serial_if::link_limits saved_;
};

}  // namespace support
