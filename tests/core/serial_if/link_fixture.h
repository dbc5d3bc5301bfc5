#pragma once
// The link layer opened on COM 5 of a private port map, with a simulated unit or a bare pty at
// the far end.

#include <gtest/gtest.h>

#include <memory>

#include "core/serial_if/port.h"
#include "raw_pty.h"
#include "sim_unit.h"

namespace link_test {

inline constexpr int com_number = 5;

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

  sim::PortMapDir ports;
  sim::Unit unit;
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
};

}  // namespace link_test
