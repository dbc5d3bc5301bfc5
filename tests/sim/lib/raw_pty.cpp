/*
 * Supplies the far end of a serial line for tests: a pseudo-terminal pair, frame checksums, COM
 * links to the slave's path, and temporary folders with the environment variables that name them.
 * Descriptors and variables are tied to objects, whose destructors close or restore them.
 */
#include "raw_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sim {

std::uint16_t crc16(const std::uint8_t* d, std::size_t n) {
  // An empty input returns the start value 0xFFFF; the single byte 0x01 gives 0x807E.
  std::uint16_t c = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                  : static_cast<std::uint16_t>(c >> 1);
  }
  return c;
}

void append_crc(std::vector<std::uint8_t>& f) {
  // Computed before the frame grows, so it covers only the original bytes: a frame of 01 becomes
  // 01 7E 80.
  std::uint16_t c = crc16(f.data(), f.size());
  f.push_back(static_cast<std::uint8_t>(c & 0xFF));
  f.push_back(static_cast<std::uint8_t>(c >> 8));
}

bool open_pty(int& master, int& slave, std::string& slave_path) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return false;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    ::close(master);
    // Reset so that the owner's destructor does not close the same descriptor again.
    master = -1;
    return false;
  }
  slave_path = name;
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios t{};
  if (slave >= 0 && tcgetattr(slave, &t) == 0) {
    // Raw mode switches off echo, line editing and newline translation, so binary frames pass
    // unchanged.
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  return true;
}

bool link_com(const std::string& dir, int com_number, const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string entry = dir + "/COM" + std::to_string(com_number);
  // A symlink cannot be created over an existing entry, so an old one goes first. Each call sets
  // ec anew, so the result reports the last step only.
  std::filesystem::remove(entry, ec);
  std::filesystem::create_symlink(path, entry, ec);
  return !ec;
}

RawPty::RawPty() { open_pty(master_, slave_, slave_path_); }

RawPty::~RawPty() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool RawPty::link_as_com(const std::string& dir, int com_number) {
  return link_com(dir, com_number, slave_path_);
}

std::vector<std::uint8_t> RawPty::read_all(int wait_ms) {
  std::vector<std::uint8_t> out;
  pollfd p{master_, POLLIN, 0};
  // The wait ends at the first byte; the loop then takes what is there until the non-blocking read
  // finds nothing.
  if (wait_ms > 0) poll(&p, 1, wait_ms);
  std::uint8_t buf[512];
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

void RawPty::write(const std::vector<std::uint8_t>& bytes) {
  if (!bytes.empty() && ::write(master_, bytes.data(), bytes.size()) < 0) {
  }
}

// Only the pointer to the name is kept, so the name must outlive the object, as a literal does.
// The value is copied, since a later setenv may invalidate it.
SavedEnv::SavedEnv(const char* name) : name_(name) {
  if (const char* v = std::getenv(name)) {
    had_ = true;
    old_ = v;
  }
}

SavedEnv::~SavedEnv() {
  if (had_)
    setenv(name_, old_.c_str(), 1);
  else
    unsetenv(name_);
}

std::string lock_text(long pid) {
  char text[16];
  // PID 1234 becomes six spaces, 1234 and a newline.
  std::snprintf(text, sizeof text, "%10ld\n", pid);
  return text;
}

PortMapDir::PortMapDir() {
  char tmpl[] = "/tmp/granix-ports-XXXXXX";
  // mkdtemp writes the final name into the array, which therefore has to be writable.
  if (mkdtemp(tmpl)) path_ = tmpl;
  // The SavedEnv members are built before this body runs, so they hold the earlier values; they
  // restore them after the destructor has removed the folder.
  setenv("GRANIXCFG_PORTS", path_.c_str(), 1);
  // Lock files of its own, so that tests running side by side never meet in the system's folder.
  std::error_code ec;
  std::filesystem::create_directories(lock_dir(), ec);
  setenv("GRANIXCFG_LOCK_DIR", lock_dir().c_str(), 1);
}

PortMapDir::~PortMapDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace sim
