/*
 * Drives the serial port layer against pseudo-terminals, a plain file and links in a port folder,
 * so no hardware is needed. The folder maps a COM number to a device. Opening gives a descriptor
 * and a flag telling whether the line settings took, and the other calls work on that descriptor
 * until it is closed.
 */
#include "platform/serial/serial.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "raw_pty.h"

namespace {

TEST(PortMap, FolderComesFromTheEnvironmentInOrder) {
  sim::SavedEnv a("GRANIXCFG_PORTS"), b("XDG_CONFIG_HOME"), c("HOME");
  setenv("HOME", "/home/tech", 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("GRANIXCFG_PORTS");
  EXPECT_EQ(serial::port_map_dir(), "/home/tech/.config/granixcfg/ports");
  // The variables are set from the weakest to the strongest, so each step shows that the new one
  // overrides those already set.
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(serial::port_map_dir(), "/xdg/granixcfg/ports");
  setenv("GRANIXCFG_PORTS", "/private/ports", 1);
  EXPECT_EQ(serial::port_map_dir(), "/private/ports");
}

TEST(PortMap, EntryWinsElseTheBuiltInDevice) {
  sim::PortMapDir dir;
  std::filesystem::create_symlink("/dev/null", dir.path() + "/COM3");
  // A link to a device that is gone is still the mapping.
  std::filesystem::create_symlink("/dev/does-not-exist", dir.path() + "/COM4");
  EXPECT_EQ(serial::device_path(3), dir.path() + "/COM3");
  EXPECT_EQ(serial::device_path(4), dir.path() + "/COM4");
  // Without an entry, COM n is /dev/ttyS(n-1): COM1 is ttyS0 and COM12 is ttyS11.
  EXPECT_EQ(serial::device_path(1), "/dev/ttyS0");
  EXPECT_EQ(serial::device_path(12), "/dev/ttyS11");
  EXPECT_EQ(serial::open_com(4, 9600).fd, -1);
}

TEST(OpenCom, PseudoTerminalIsRawAndHeldExclusively) {
  sim::PortMapDir dir;
  sim::RawPty pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(pty.link_as_com(dir.path(), 2));
  serial::OpenResult r = serial::open_com(2, 19200);
  ASSERT_GE(r.fd, 0);
  EXPECT_TRUE(r.configured);
  termios t{};
  ASSERT_EQ(tcgetattr(r.fd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B19200);
  // With VMIN and VTIME both 0, read() returns at once, with 0 bytes when none wait.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  // The protocol's bytes must pass as plain data: without ICANON they are not held back for a line
  // end, without ECHO they are not sent back, and without IXON and ICRNL the bytes 0x11, 0x13 and
  // 0x0D arrive unaltered.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(t.c_cflag & (CRTSCTS | CSTOPB), 0u);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

  EXPECT_EQ(serial::open_com(2, 9600).fd, -1) << "a second open of a held port must fail";
  serial::close_fd(r.fd);
  serial::OpenResult again = serial::open_com(2, 9600);
  EXPECT_GE(again.fd, 0) << "closing releases the port";
  serial::close_fd(again.fd);
}

TEST(OpenCom, UnknownBaudRateLeavesThePortOpenButUnconfigured) {
  sim::PortMapDir dir;
  sim::RawPty pty;
  ASSERT_TRUE(pty.link_as_com(dir.path(), 1));
  // 12345 has no termios speed constant. The descriptor is still valid, so the caller has to close
  // it.
  serial::OpenResult r = serial::open_com(1, 12345);
  EXPECT_GE(r.fd, 0);
  EXPECT_FALSE(r.configured);
  serial::close_fd(r.fd);
}

std::int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Cutting to whole milliseconds cannot make a full 40 ms wait look like 39, as the start plus 40
  // is cut by the same fraction as the start.
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TEST(OpenCom, DeviceThatIsNotATerminalOpensUnconfiguredAndWaitingOnItSleeps) {
  sim::PortMapDir dir;
  // A file of its own, not /dev/null: the port's flock would meet any other program holding that.
  { std::ofstream(dir.path() + "/not_a_terminal"); }
  std::filesystem::create_symlink(dir.path() + "/not_a_terminal", dir.path() + "/COM6");
  serial::OpenResult r = serial::open_com(6, 9600);
  ASSERT_GE(r.fd, 0);
  EXPECT_FALSE(r.configured);
  // poll() calls a file always ready, yet nothing is ever counted to read: the wait must use
  // its whole time (at least, never less) rather than hand back at once to a loop that polls again.
  const std::int64_t t0 = monotonic_ms();
  serial::wait_input(r.fd, 40);
  EXPECT_GE(monotonic_ms() - t0, 40);
  serial::close_fd(r.fd);
}

TEST(Queues, CountsReadsAndPurge) {
  sim::PortMapDir dir;
  sim::RawPty pty;
  ASSERT_TRUE(pty.link_as_com(dir.path(), 1));
  serial::OpenResult r = serial::open_com(1, 9600);
  ASSERT_GE(r.fd, 0);
  EXPECT_EQ(serial::in_queue(r.fd), 0);
  std::uint8_t buf[16];
  EXPECT_EQ(serial::read_waiting(r.fd, buf, sizeof buf), 0) << "nothing there: returns at once";
  pty.write({1, 2, 3, 4, 5});
  // Gives the five bytes time to cross the pseudo-terminal; counted right after the write, they
  // might not have arrived.
  serial::wait_input(r.fd, 1000);
  EXPECT_EQ(serial::in_queue(r.fd), 5);
  EXPECT_EQ(serial::read_waiting(r.fd, buf, 2), 2);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  // Two of the five bytes were read, so three are still waiting for the purge to drop.
  EXPECT_TRUE(serial::purge(r.fd));
  EXPECT_EQ(serial::in_queue(r.fd), 0);
  const std::uint8_t out[] = {9, 8, 7};
  EXPECT_TRUE(serial::write_all_now(r.fd, out, 3));
  EXPECT_EQ(pty.read_all(1000), (std::vector<std::uint8_t>{9, 8, 7}));
  serial::close_fd(r.fd);
  // A count that fails is -1, which keeps it apart from the 0 of an empty queue.
  EXPECT_EQ(serial::in_queue(-1), -1);
  EXPECT_EQ(serial::out_queue(-1), -1);
}

}  // namespace
