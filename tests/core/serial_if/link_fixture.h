#pragma once
// A link of its own opened on COM 5 of a private port map, with a simulated unit or a bare pty at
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

namespace serial_if {
inline void PrintTo(link_result r, std::ostream* os) { *os << result_code(r); }
}  // namespace serial_if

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

// Opens COM com_number at 9600 baud on a fresh link to the unit at address 1.
inline void open_link(serial_if::link& link) {
  serial_if::serial_init(link);
  link.serial_port_index = com_number - 1;
  link.serial_baud = 9600;
  link.device_address = 1;
  ASSERT_TRUE(serial_if::open_port(link));
}

class SimLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(unit.start());
    ASSERT_TRUE(unit.link_as_com(ports.path(), com_number));
    open_link(link);
  }
  void TearDown() override { serial_if::close_port(link); }
  // The unit paces its replies as the wire at baud does, and the link is opened again at it.
  bool paced_at(int baud) {
    unit.set_pacing(baud);
    link.serial_baud = baud;
    return serial_if::open_port(link);
  }

  sim::PortMapDir ports;
  sim::Unit unit;
  serial_if::link link;
  // The time-outs pass at once once the unit is quiet.
  support::SkippingClock line_clock{link, [this] { return support::unit_quiet(unit, link); }};
};

class PtyLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(pty.link_as_com(ports.path(), com_number));
    open_link(link);
  }
  void TearDown() override { serial_if::close_port(link); }

  sim::PortMapDir ports;
  sim::RawPty pty;
  serial_if::link link;
  // The test is the far end: what it did not write before a wait does not come.
  support::SkippingClock line_clock{link, [] { return true; }};
};

}  // namespace link_test
