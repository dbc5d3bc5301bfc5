#include "core/serial_if/context.h"

#include "platform/rtl/tick.h"
#include "platform/serial/serial.h"

namespace serial_if {

namespace {

class monotonic_clock final : public link_clock {
 public:
  std::int64_t now_ms() override { return rtl::get_tick_count(); }
  int wait_input(int fd, int timeout_ms) override { return serial::wait_input(fd, timeout_ms); }
  void pause_us(std::int64_t us) override { serial::pause_us(us); }
};

}  // namespace

link_clock& real_clock() {
  // Built on first call, so the initialiser of link_ctx can already take its address during
  // start-up.
  static monotonic_clock c;
  return c;
}

}  // namespace serial_if
