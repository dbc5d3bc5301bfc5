#pragma once
// The timing of the link: its limits, the clock they are counted on, and the resynchronisation
// state after a failed exchange.

#include <cstdint>
#include <vector>

namespace serial_if {

class link_clock {
 public:
  virtual ~link_clock() = default;
  // Milliseconds since a fixed point; never goes back.
  virtual std::int64_t now_ms() = 0;
  // Sleeps until input arrives on the port fd or timeout_ms passes: 1 input, 0 none, -1 hang-up
  // or error of the device.
  virtual int wait_input(int fd, int timeout_ms) = 0;
  // Sleeps us microseconds.
  virtual void pause_us(std::int64_t us) = 0;
};

// The monotonic tick counter, the driver's wait and the thread's sleep.
link_clock& real_clock();

// Time limits of a reply, counted from the moment the request was handed to the driver.
inline constexpr std::int64_t reply_gap_ms = 1000;    // first byte, and between two bytes
inline constexpr std::int64_t reply_whole_ms = 1200;  // the whole reply
// After a failed exchange the line must have been quiet this long, plus the 3.5 characters that
// end a frame, from the end of the failed request on the wire before the next request goes out:
// a unit answers well within it, so a late answer to the failed request shows up as activity.
inline constexpr std::int64_t resync_quiet_ms = 500;

struct link_limits {
  std::int64_t gap_ms = reply_gap_ms;
  std::int64_t whole_ms = reply_whole_ms;
  std::int64_t quiet_ms = resync_quiet_ms;
};

// The timing of a link's exchanges. Tests shorten the limits or count them on a clock of their own.
struct link_context {
  link_limits limits;
  link_clock* clock = &real_clock();
  // The next exchange resynchronises the line first, quiet from the later of the failure and the
  // end of the failed request on the wire.
  bool resync_due = false;
  std::int64_t quiet_from = 0;
  // Requests as sent, oldest first, whose replies the unit may still owe: each attempt that took
  // no reply or a damaged one, and each request a reply was taken for that may have answered an
  // earlier one.
  std::vector<std::vector<std::uint8_t>> owed{};
  std::uint64_t bytes_sent = 0;  // request bytes handed to the driver, all told
};

}  // namespace serial_if
