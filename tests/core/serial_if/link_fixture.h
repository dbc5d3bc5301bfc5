#pragma once
// The link layer opened on COM 5 of a private port map, with a simulated unit or a bare pty at
// the far end.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "core/serial_if/modbus.h"
#include "core/serial_if/port.h"
#include "raw_pty.h"
#include "sim_unit.h"
#include "support/link_timing.h"

namespace link_test {

inline constexpr int com_number = 5;

// One request as the unit logged it, without its values.
struct Req {
  int function, start, count;
  bool operator==(const Req&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Req& r) {
  return os << "{" << r.function << ", " << r.start << ", " << r.count << "}";
}

inline std::vector<Req> requests_of(const sim::Unit& unit) {
  std::vector<Req> out;
  for (const auto& r : unit.requests()) out.push_back({r.function, r.start, r.count});
  return out;
}

// Opens COM com_number at 9600 baud on a fresh link layer.
inline void open_link() {
  serial_if::serial_init();
  serial_if::serial_port_index = com_number - 1;
  serial_if::serial_baud = 9600;
  ASSERT_TRUE(serial_if::open_port());
}

class SimLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(unit.start());
    ASSERT_TRUE(unit.link_as_com(ports.path(), com_number));
    open_link();
  }
  void TearDown() override { serial_if::close_port(); }
  // The unit paces its replies as the wire at baud does, and the link is opened again at it.
  bool paced_at(int baud) {
    unit.set_pacing(baud);
    serial_if::serial_baud = baud;
    return serial_if::open_port();
  }

  sim::PortMapDir ports;
  sim::Unit unit;
  // The time-outs pass at once once the unit is quiet.
  support::SkippingClock line_clock{[this] { return support::unit_quiet(unit); }};
};

class PtyLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(pty.link_as_com(ports.path(), com_number));
    open_link();
  }
  void TearDown() override { serial_if::close_port(); }

  sim::PortMapDir ports;
  sim::RawPty pty;
  // The test is the far end: what it did not write before a wait does not come.
  support::SkippingClock line_clock{[] { return true; }};
};

}  // namespace link_test
