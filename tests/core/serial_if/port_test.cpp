#include "core/serial_if/port.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "link_fixture.h"
#include "platform/serial/serial.h"
#include "support/child.h"
#include "support/link_timing.h"
#include "support/scratch.h"

namespace {

using link_test::PtyLink;
using namespace serial_if;

TEST(SerialPort, MissingPortFailsAndStaysClosed) {
  serial_if::link link;
  sim::PortMapDir ports;
  std::filesystem::create_symlink("/dev/gone-adapter", ports.path() + "/COM7");
  serial_init(link);
  link.serial_port_index = 6;
  link.serial_baud = 9600;
  EXPECT_FALSE(open_port(link));
  EXPECT_EQ(link.port_handle, -1);
}

TEST(SerialPort, ClosedPortAnswersWithoutTouchingAnything) {
  serial_if::link link;
  serial_init(link);
  EXPECT_EQ(rx_waiting(link.port_handle), -1);
  EXPECT_EQ(tx_free(link.port_handle), -1);
  EXPECT_TRUE(purge_port(link));
  std::uint8_t b[4] = {1, 2, 3, 4};
  EXPECT_FALSE(write_port(link, b, 4));
  EXPECT_EQ(read_port(link, b, 4), 0);
  EXPECT_EQ(next_rx_byte(link), -1);
  close_port(link);
  EXPECT_EQ(link.port_handle, -1);
}

TEST(SerialPort, FailedPurgeReopensThePortAndKeepsPendingBytes) {
  serial_if::link link;
  sim::PortMapDir ports;
  // A plain file as the device: it opens, but has no line to configure or purge, and reading
  // it again from its start shows that it was reopened.
  const std::string line = ports.path() + "/line";
  { std::ofstream(line) << "AB"; }
  std::filesystem::create_symlink(line, ports.path() + "/COM8");
  serial_init(link);
  link.serial_port_index = 7;
  link.serial_baud = 9600;
  EXPECT_FALSE(open_port(link));
  ASSERT_NE(link.port_handle, -1);
  std::uint8_t b = 0;
  ASSERT_EQ(read_port(link, &b, 1), 1);
  EXPECT_EQ(b, 'A');
  EXPECT_FALSE(purge_port(link));
  link.rx_pending = {0x99};
  purge_or_reopen(link);
  ASSERT_NE(link.port_handle, -1);
  ASSERT_EQ(read_port(link, &b, 1), 1);
  EXPECT_EQ(b, 'A') << "the port was not reopened";
  EXPECT_EQ(link.rx_pending, (std::deque<std::uint8_t>{0x99}));
  close_port(link);
}

TEST_F(PtyLink, PortHeldByAnotherProgramCannotBeOpened) {
  int held = link.port_handle;
  // Pretend this handle belongs to someone else: forget it without closing.
  link.port_handle = -1;
  EXPECT_FALSE(open_port(link));
  EXPECT_EQ(link.port_handle, -1);
  link.port_handle = held;
}

// A bare pty as COM 2 of a private port map, not opened yet, and the path of its UUCP lock file,
// the one terminal programs make: LCK.. and the device's name, the owner's PID in ten characters
// and a newline.
class PtyLock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty.link_as_com(ports.path(), 2)); }
  // The link initialised and set to COM 2 at 9600 baud.
  void init_link() {
    serial_init(link);
    link.serial_port_index = 1;
    link.serial_baud = 9600;
  }

  serial_if::link link;
  sim::PortMapDir ports;
  sim::RawPty pty;
  const std::string lock =
      ports.lock_dir() + "/LCK.." + pty.slave_path().substr(pty.slave_path().rfind('/') + 1);
};

TEST_F(PtyLock, UucpLockOfARunningProgramRefusesThePortAStaleOneIsTakenOver) {
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  struct Case {
    long owner;
    bool opens;
  };
  // This PID on a lock of no port open here: an earlier process that had it.
  for (const Case& c :
       {Case{getppid(), false}, Case{ended, true}, Case{0, true}, Case{getpid(), true}}) {
    { std::ofstream(lock) << sim::lock_text(c.owner); }
    init_link();
    EXPECT_EQ(open_port(link), c.opens) << "owner " << c.owner;
    EXPECT_EQ(link.port_handle != -1, c.opens) << "owner " << c.owner;
    if (!c.opens) {
      EXPECT_EQ(support::slurp(lock), sim::lock_text(c.owner)) << "another program's lock stays";
      continue;
    }
    EXPECT_EQ(support::slurp(lock), sim::lock_text(getpid()));
    close_port(link);
    EXPECT_FALSE(std::filesystem::exists(lock)) << "closing removes the lock";
  }
  std::filesystem::remove(lock);
  // No lock at all: the port opens and is locked while open.
  init_link();
  ASSERT_TRUE(open_port(link));
  EXPECT_EQ(support::slurp(lock), sim::lock_text(getpid()));
  close_port(link);
  EXPECT_FALSE(std::filesystem::exists(lock));
}

// Terminal programs write their name and user after the PID, or more lines. Such a lock of a
// running program refuses the port, and the program's lock file is the same file with the same
// bytes after the refused open and after the link's close.
TEST_F(PtyLock, LockWithTextAfterTheOwnerOfARunningProgramStaysThroughOpenAndClose) {
  const std::string owner = std::to_string(getppid());
  char minicom[64];
  std::snprintf(minicom, sizeof minicom, "%10d minicom root\n", getppid());
  for (const std::string& text :
       {std::string(minicom), "     " + owner + "\nextra\n", owner + " cu uucp\n"}) {
    std::filesystem::remove(lock);
    { std::ofstream(lock, std::ios::binary) << text; }
    struct stat before {};
    ASSERT_EQ(lstat(lock.c_str(), &before), 0);
    init_link();
    EXPECT_FALSE(open_port(link)) << text;
    EXPECT_EQ(link.port_handle, -1) << text;
    close_port(link);
    struct stat after {};
    ASSERT_EQ(lstat(lock.c_str(), &after), 0) << text << ": the other program's lock is gone";
    EXPECT_EQ(after.st_ino, before.st_ino) << text;
    EXPECT_EQ(support::slurp(lock), text);
  }
}

// The link owns its port: initialising it again (a main window made anew on the same link) gives
// the open port and its lock back rather than forgetting them.
TEST_F(PtyLock, InitialisingTheLinkAgainClosesItsOpenPortAndLock) {
  init_link();
  ASSERT_TRUE(open_port(link));
  const int handle = link.port_handle;
  serial_init(link);
  EXPECT_EQ(link.port_handle, -1);
  EXPECT_EQ(fcntl(handle, F_GETFD), -1) << "the old handle is closed";
  EXPECT_FALSE(std::filesystem::exists(lock)) << "and its lock removed";
  ASSERT_TRUE(open_port(link));
  EXPECT_EQ(support::slurp(lock), sim::lock_text(getpid()));
}

// The port map's entry names the device when the port is chosen. The unit on it goes away, and its
// entry with it (as the simulated unit's program removes its entry) or the entry is made anew for
// another unit (ln -sf leaves a moment without one): the lost port is opened again on the device
// it was opened on only, never on what the entry names later, until the port is chosen again.
TEST(SerialPort, LostPortIsOpenedOnlyOnTheDeviceItWasOpenedOn) {
  serial_if::link link;
  enum class Entry { removed, repointed, removed_then_repointed };
  for (Entry e : {Entry::removed, Entry::repointed, Entry::removed_then_repointed}) {
    const int at = static_cast<int>(e);
    sim::PortMapDir ports;
    sim::Unit first, other;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(other.start());
    // The entry names the adapter by a link of its own that goes with it, as /dev/serial/by-id
    // does: a pseudo-terminal's number that another program takes after the unit went is never
    // what the reopen finds.
    const std::string adapter = ports.path() + "/first-adapter";
    std::filesystem::create_symlink(first.slave_path(), adapter);
    ASSERT_TRUE(sim::link_com(ports.path(), 5, adapter));
    support::SkippingClock line_clock{
        link, [&] { return support::unit_quiet(first, link) && support::unit_quiet(other, link); }};
    serial_init(link);
    link.serial_port_index = 4;
    link.serial_baud = 9600;
    ASSERT_TRUE(open_port(link));
    std::vector<std::int32_t> live(1, 0);
    ASSERT_EQ(modbus_read_once(link, 1000, 1, live.data()), link_result::ok);
    first.vanish();
    std::filesystem::remove(adapter);
    if (e != Entry::repointed) std::filesystem::remove(ports.path() + "/COM5");
    if (e == Entry::removed_then_repointed) {
      EXPECT_EQ(modbus_read_once(link, 1000, 1, live.data()), link_result::timeout) << at;
    }
    if (e != Entry::removed) {
      ASSERT_TRUE(other.link_as_com(ports.path(), 5));
    }
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(modbus_read_once(link, 1000, 1, live.data()), link_result::timeout)
          << at << " read " << k;
    }
    EXPECT_TRUE(other.requests().empty()) << at << ": the other unit was asked";
    if (e != Entry::removed) {
      // Chosen again, as the COM list does: the entry is looked at anew.
      ASSERT_TRUE(open_port(link)) << at;
      EXPECT_EQ(modbus_read_once(link, 1000, 1, live.data()), link_result::ok) << at;
      EXPECT_EQ(other.requests().size(), 1u) << at;
    }
    close_port(link);
  }
}

// Without an entry, COM 1 is /dev/ttyS0. Here another unit is on /dev/ttyS0 (mounted over it in a
// mount namespace of a child process, which needs root): when the entry of the chosen unit goes,
// the lost port is not opened on /dev/ttyS0.
TEST(SerialPort, LostPortIsNotOpenedOnTheBuiltInDeviceWhenItsEntryGoes) {
  serial_if::link link;
  if (geteuid() != 0 || !std::filesystem::exists("/dev/ttyS0"))
    GTEST_SKIP() << "needs root and /dev/ttyS0";
  sim::PortMapDir ports;
  const int result = support::run_in_child(
      [&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
          return 77;
        sim::Unit first, other;
        // The entry names the adapter by a link that goes with it (see above).
        const std::string adapter = ports.path() + "/first-adapter";
        if (!first.start() || !other.start()) return 2;
        std::error_code ec;
        std::filesystem::create_symlink(first.slave_path(), adapter, ec);
        if (ec || !sim::link_com(ports.path(), 1, adapter)) return 2;
        if (mount(other.slave_path().c_str(), "/dev/ttyS0", nullptr, MS_BIND, nullptr) != 0)
          return 77;
        support::SkippingClock line_clock{
            link,
            [&] { return support::unit_quiet(first, link) && support::unit_quiet(other, link); }};
        serial_init(link);
        link.serial_port_index = 0;
        link.serial_baud = 9600;
        std::vector<std::int32_t> live(1, 0);
        if (!open_port(link) || modbus_read_once(link, 1000, 1, live.data()) != link_result::ok)
          return 3;
        first.vanish();
        std::filesystem::remove(adapter);
        std::filesystem::remove(ports.path() + "/COM1");
        for (int k = 0; k < 2; ++k)
          if (modbus_read_once(link, 1000, 1, live.data()) != link_result::timeout) return 4;
        close_port(link);
        return other.requests().empty() ? 0 : 5;
      },
      false, 10000);
  if (result == 77) GTEST_SKIP() << "no mount namespace";
  EXPECT_EQ(result, 0) << "4: the unit on /dev/ttyS0 answered, 5: it was asked";
}

TEST_F(PtyLink, ReopenWithAnotherBaudRateClosesTheOldHandleFirst) {
  link.serial_baud = 38400;
  // The old handle holds the port's lock; the new open succeeds only once it is closed.
  ASSERT_TRUE(open_port(link));
  termios t{};
  ASSERT_EQ(tcgetattr(link.port_handle, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B38400);
}

TEST_F(PtyLink, PendingBytesComeFirstOldestFirstThenTheDriver) {
  EXPECT_EQ(next_rx_byte(link), -1);
  link.rx_pending = {0x10, 0x11};
  pty.write({0x20, 0x21});
  serial::wait_input(link.port_handle, 1000);
  EXPECT_EQ(next_rx_byte(link), 0x10);
  EXPECT_EQ(next_rx_byte(link), 0x11);
  EXPECT_EQ(rx_waiting(link.port_handle), 2) << "the driver is not asked while bytes are pending";
  EXPECT_EQ(next_rx_byte(link), 0x20);
  EXPECT_EQ(next_rx_byte(link), 0x21);
  EXPECT_EQ(next_rx_byte(link), -1);
}

TEST_F(PtyLink, PurgeAndReopenLeavePendingBytesAlone) {
  link.rx_pending = {0xAB};
  pty.write({0x01, 0x02});
  serial::wait_input(link.port_handle, 1000);
  EXPECT_TRUE(purge_port(link));
  EXPECT_EQ(rx_waiting(link.port_handle), 0);
  EXPECT_TRUE(open_port(link));
  ASSERT_EQ(link.rx_pending.size(), 1u);
  EXPECT_EQ(next_rx_byte(link), 0xAB);
  EXPECT_EQ(next_rx_byte(link), -1);
}

TEST_F(PtyLink, FrameLongerThanTheFreeOutputSpaceIsNotSent) {
  std::vector<std::uint8_t> big(static_cast<std::size_t>(tx_free(link.port_handle)) + 1, 0x55);
  EXPECT_FALSE(write_port(link, big.data(), static_cast<std::int32_t>(big.size())));
  EXPECT_TRUE(pty.read_all(50).empty());
  const std::uint8_t small[] = {1, 3, 0, 0, 0, 1};
  EXPECT_TRUE(write_port(link, small, 6));
  EXPECT_EQ(pty.read_all(1000).size(), 6u);
}

TEST_F(PtyLink, ReadTakesOnlyWhatIsWaiting) {
  pty.write({7, 8, 9});
  serial::wait_input(link.port_handle, 1000);
  std::uint8_t b[8] = {};
  EXPECT_EQ(read_port(link, b, 2), 2);
  EXPECT_EQ(read_port(link, b, 8), 1);
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(read_port(link, b, 8), 0);
}

}  // namespace
