#include "platform/serial/serial.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "raw_pty.h"
#include "support/child.h"
#include "support/scratch.h"

namespace {

// The device COM n names now, opened as the link chooses a port.
serial::OpenResult open_com(int com_number, int baud) {
  return serial::open_device(serial::device_path(com_number), baud);
}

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
  // The device is what the entry names, not the entry: a port stays on it whatever the entry
  // names later.
  std::filesystem::create_symlink("by-id/adapter", dir.path() + "/COM5");
  { std::ofstream(dir.path() + "/COM6"); }
  EXPECT_EQ(serial::device_path(3), "/dev/null");
  EXPECT_EQ(serial::device_path(4), "/dev/does-not-exist");
  EXPECT_EQ(serial::device_path(5), dir.path() + "/by-id/adapter");
  EXPECT_EQ(serial::device_path(6), dir.path() + "/COM6");
  EXPECT_EQ(serial::device_path(1), "/dev/ttyS0");
  EXPECT_EQ(serial::device_path(12), "/dev/ttyS11");
  EXPECT_EQ(open_com(4, 9600).fd, -1);
}

TEST(OpenCom, PseudoTerminalIsRawAndHeldExclusively) {
  sim::PortMapDir dir;
  sim::RawPty pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(pty.link_as_com(dir.path(), 2));
  serial::OpenResult r = open_com(2, 19200);
  ASSERT_GE(r.fd, 0);
  EXPECT_TRUE(r.configured);
  termios t{};
  ASSERT_EQ(tcgetattr(r.fd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(t.c_cflag & (CRTSCTS | CSTOPB), 0u);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

  EXPECT_EQ(open_com(2, 9600).fd, -1) << "a second open of a held port must fail";
  serial::close_fd(r.fd);
  serial::OpenResult again = open_com(2, 9600);
  EXPECT_GE(again.fd, 0) << "closing releases the port";
  serial::close_fd(again.fd);
}

TEST(OpenCom, UnknownBaudRateLeavesThePortOpenButUnconfigured) {
  sim::PortMapDir dir;
  sim::RawPty pty;
  ASSERT_TRUE(pty.link_as_com(dir.path(), 1));
  serial::OpenResult r = open_com(1, 12345);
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
  serial::OpenResult r = open_com(6, 9600);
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
  serial::OpenResult r = open_com(1, 9600);
  ASSERT_GE(r.fd, 0);
  EXPECT_EQ(serial::in_queue(r.fd), 0);
  std::uint8_t buf[16];
  EXPECT_EQ(serial::read_waiting(r.fd, buf, sizeof buf), 0) << "nothing there: returns at once";
  pty.write({1, 2, 3, 4, 5});
  serial::wait_input(r.fd, 1000);
  EXPECT_EQ(serial::in_queue(r.fd), 5);
  EXPECT_EQ(serial::read_waiting(r.fd, buf, 2), 2);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  EXPECT_TRUE(serial::purge(r.fd));
  EXPECT_EQ(serial::in_queue(r.fd), 0);
  const std::uint8_t out[] = {9, 8, 7};
  EXPECT_TRUE(serial::write_all_now(r.fd, out, 3));
  EXPECT_EQ(pty.read_all(1000), (std::vector<std::uint8_t>{9, 8, 7}));
  serial::close_fd(r.fd);
  EXPECT_EQ(serial::in_queue(-1), -1);
  EXPECT_EQ(serial::out_queue(-1), -1);
}

// A plain file as the device of COM n: it opens and takes the port's flock like a line, and its
// lock file is LCK..<name>.
std::string plain_device(const sim::PortMapDir& dir, int com_number, const std::string& name) {
  const std::string device = dir.path() + "/" + name;
  { std::ofstream(device) << ""; }
  std::filesystem::create_symlink(device, dir.path() + "/COM" + std::to_string(com_number));
  return dir.lock_dir() + "/LCK.." + name;
}

std::string binary_pid(std::int32_t pid) {
  std::string bytes(sizeof pid, '\0');
  std::memcpy(bytes.data(), &pid, sizeof pid);
  return bytes;
}

pid_t ended_process() {
  const pid_t p = fork();
  if (p == 0) _exit(0);
  waitpid(p, nullptr, 0);
  return p;
}

// Anyone may make things in the lock folder. What is not a regular file is no program's lock: it
// is neither waited for, read through, nor removed, and the port opens under its flock and
// exclusive mode alone.
TEST(LockFile, NameTakenByWhatIsNotAFileIsNeitherWaitedForNorRemoved) {
  sim::PortMapDir dir;
  const std::string lock = plain_device(dir, 7, "line7");
  { std::ofstream(dir.path() + "/held") << sim::lock_text(1); }
  struct Case {
    const char* what;
    std::filesystem::file_type type;
  };
  for (const Case& c : {Case{"fifo", std::filesystem::file_type::fifo},
                        Case{"folder", std::filesystem::file_type::directory},
                        Case{"link", std::filesystem::file_type::symlink}}) {
    std::filesystem::remove_all(lock);
    if (c.type == std::filesystem::file_type::fifo) {
      ASSERT_EQ(mkfifo(lock.c_str(), 0666), 0);
    }
    if (c.type == std::filesystem::file_type::directory) std::filesystem::create_directory(lock);
    if (c.type == std::filesystem::file_type::symlink)
      std::filesystem::create_symlink(dir.path() + "/held", lock);
    const int opened = support::run_in_child([] {
      serial::OpenResult r = open_com(7, 9600);
      if (r.fd < 0) return 1;
      serial::close_fd(r.fd);
      return 0;
    });
    EXPECT_EQ(opened, 0) << c.what << ": the port did not open in time";
    EXPECT_EQ(std::filesystem::symlink_status(lock).type(), c.type) << c.what;
  }
}

// The PID in a lock file as programs write it: in ASCII of any length, with or without blanks
// and a newline, or as four binary bytes. PID 1 always runs.
TEST(LockFile, OwnerIsReadInEveryFormProgramsWrite) {
  sim::PortMapDir dir;
  const std::string lock = plain_device(dir, 3, "line3");
  const std::string dead = std::to_string(ended_process());
  struct Case {
    std::string content;
    bool opens;
  };
  const Case cases[] = {
      {sim::lock_text(1), false},
      {"1\n", false},
      {"1", false},
      {"  1\n", false},  // four bytes, yet no binary PID
      {"001\n", false},
      {"   1", false},
      {"\t1\r\n", false},
      {binary_pid(1), false},
      {sim::lock_text(std::stol(dead)), true},
      {dead + "\n", true},
      {binary_pid(static_cast<std::int32_t>(std::stol(dead))), true},
      {"", true},
  };
  for (const Case& c : cases) {
    { std::ofstream(lock, std::ios::binary) << c.content; }
    serial::OpenResult r = open_com(3, 9600);
    EXPECT_EQ(r.fd >= 0, c.opens) << "lock holding \"" << c.content << "\"";
    if (r.fd < 0) {
      EXPECT_EQ(support::slurp(lock), c.content) << "another program's lock stays";
      continue;
    }
    EXPECT_EQ(support::slurp(lock), sim::lock_text(getpid()));
    serial::close_fd(r.fd);
    EXPECT_FALSE(std::filesystem::exists(lock)) << "closing removes the lock";
  }
}

// A process that has exited but was not yet waited for: it still answers kill(pid, 0), yet it
// holds nothing any more.
class Zombie {
 public:
  Zombie() : pid_(fork()) {
    if (pid_ == 0) _exit(0);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
  }
  ~Zombie() { waitpid(pid_, nullptr, 0); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// A running process whose first thread has ended while another runs on: the kernel shows it as a
// zombie, yet it lives and holds what it opened until its last thread ends.
class FirstThreadEnded {
 public:
  FirstThreadEnded() {
    if (pipe(end_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(end_[1]);
      pthread_t t;
      pthread_create(
          &t, nullptr,
          [](void* fd) -> void* {
            char c;
            while (read(static_cast<int>(reinterpret_cast<std::intptr_t>(fd)), &c, 1) > 0) {
            }
            _exit(0);
          },
          reinterpret_cast<void*>(static_cast<std::intptr_t>(end_[0])));
      // The first thread alone ends, without unwinding the test's frames.
      syscall(SYS_exit, 0);
    }
    close(end_[0]);
    // Until the first thread has gone, the process does not look like a zombie yet.
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    for (int k = 0; k < 2000; ++k) {
      const std::string text = support::slurp(stat);
      const std::size_t name_end = text.rfind(')');
      if (name_end != std::string::npos && text.compare(name_end, 3, ") Z") == 0) break;
      usleep(1000);
    }
  }
  ~FirstThreadEnded() {
    close(end_[1]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  int end_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// What an ordinary user's open of COM n did to the lock file it found there.
enum class Opened { refused, with_own_lock, without_own_lock };

Opened open_as_nobody(int com_number, const std::string& lock) {
  const int r = support::run_in_child(
      [&] {
        serial::OpenResult o = open_com(com_number, 9600);
        if (o.fd < 0) return 0;
        const bool own = support::slurp(lock) == sim::lock_text(getpid());
        serial::close_fd(o.fd);
        if (own && std::filesystem::exists(lock)) return 3;  // closing left its lock
        return own ? 1 : 2;
      },
      true);
  EXPECT_GE(r, 0) << "the open did not end";
  EXPECT_LE(r, 2) << "the port's own lock stayed after its close";
  return static_cast<Opened>(std::clamp(r, 0, 2));
}

// Lock files as terminal programs write them, met by an ordinary user in a lock folder it may
// write and in one that only root may write. The owner is the leading number,
// whatever follows it. A running owner, also one whose first thread has ended, refuses the port
// in both folders, and its lock stays byte for byte, the same file. An owner that no longer runs,
// or a zombie, leaves a stale lock: it is replaced where the folder may be written, else the port
// opens without a lock of its own.
TEST(LockFile, OtherProgramsLocksAreHonouredByAnOrdinaryUserInEveryLockFolder) {
  sim::PortMapDir dir;
  const std::string lock = plain_device(dir, 4, "line4");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((dir.path() + "/line4").c_str(), 0666), 0);
  const Zombie zombie;
  const FirstThreadEnded running;
  ASSERT_GT(running.pid(), 0);
  const std::string dead = std::to_string(ended_process());
  const std::string gone = std::to_string(zombie.pid());
  auto minicom = [](const std::string& pid) {
    char text[64];
    std::snprintf(text, sizeof text, "%10d minicom root\n", std::stoi(pid));
    return std::string(text);
  };
  struct Case {
    std::string content;
    bool live;
  };
  const Case cases[] = {
      {sim::lock_text(1), true},
      {minicom("1"), true},
      {"     1\nextra\n", true},
      {"1 cu uucp", true},
      {"\t1\r\n", true},
      {binary_pid(1), true},
      {sim::lock_text(running.pid()), true},
      {minicom(std::to_string(running.pid())), true},
      {minicom(dead), false},
      {"     " + dead + "\nextra\n", false},
      {sim::lock_text(zombie.pid()), false},
      {minicom(gone), false},
      {"minicom 1\n", false},
      {"", false},
  };
  for (const mode_t folder : {mode_t{0777}, mode_t{0755}}) {
    ASSERT_EQ(chmod(dir.lock_dir().c_str(), folder), 0);
    const bool writable = folder == 0777;
    for (const Case& c : cases) {
      std::filesystem::remove(lock);
      { std::ofstream(lock, std::ios::binary) << c.content; }
      struct stat before {};
      ASSERT_EQ(lstat(lock.c_str(), &before), 0);
      const Opened got = open_as_nobody(4, lock);
      const std::string what = "lock \"" + c.content +
                               (writable ? "\" in a folder it may write" : "\" in root's folder");
      const Opened want = c.live     ? Opened::refused
                          : writable ? Opened::with_own_lock
                                     : Opened::without_own_lock;
      EXPECT_EQ(static_cast<int>(got), static_cast<int>(want)) << what;
      if (want == Opened::with_own_lock) {
        EXPECT_FALSE(std::filesystem::exists(lock)) << what;
        continue;
      }
      struct stat after {};
      if (lstat(lock.c_str(), &after) != 0) {
        ADD_FAILURE() << what << ": the lock is gone";
        continue;
      }
      EXPECT_EQ(after.st_ino, before.st_ino) << what;
      EXPECT_EQ(support::slurp(lock), c.content) << what;
    }
    // No lock at all: the port opens, with a lock of its own only where one can be made.
    std::filesystem::remove(lock);
    EXPECT_EQ(static_cast<int>(open_as_nobody(4, lock)),
              static_cast<int>(writable ? Opened::with_own_lock : Opened::without_own_lock));
    EXPECT_FALSE(std::filesystem::exists(lock));
  }
}

// Twenty programs start at once on a port whose lock an ended program left. Exactly one of them
// gets the port, and while it holds it the lock file holds its PID: no other program removed or
// replaced that lock after it was made.
TEST(LockFile, ProgramsRacingForAStaleLockLeaveOneHolderAndItsLock) {
  sim::PortMapDir dir;
  const std::string lock = plain_device(dir, 9, "line9");
  constexpr int programs = 20;
  struct Outcome {
    pid_t pid;
    bool holds;
  };
  for (int round = 0; round < 30; ++round) {
    { std::ofstream(lock) << sim::lock_text(ended_process()); }
    int go[2], told[2], release[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < programs; ++k) {
      const pid_t p = fork();
      if (p == 0) {
        close(go[1]);
        close(told[0]);
        close(release[1]);
        char c;
        while (read(go[0], &c, 1) > 0) {
        }
        const Outcome o{getpid(), open_com(9, 9600).fd >= 0};
        if (write(told[1], &o, sizeof o) != sizeof o) _exit(1);
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0);
      }
      ASSERT_GT(p, 0);
      children.push_back(p);
    }
    close(go[0]);
    close(told[1]);
    close(release[0]);
    close(go[1]);  // all start together
    std::vector<pid_t> holders;
    Outcome o{};
    for (int k = 0; k < programs && read(told[0], &o, sizeof o) == sizeof o; ++k)
      if (o.holds) holders.push_back(o.pid);
    const std::string held = support::slurp(lock);
    close(release[1]);
    close(told[0]);
    for (pid_t p : children) waitpid(p, nullptr, 0);
    ASSERT_EQ(holders.size(), 1u) << "round " << round;
    ASSERT_EQ(held, sim::lock_text(holders[0])) << "round " << round;
    std::filesystem::remove(lock);
  }
}

}  // namespace
