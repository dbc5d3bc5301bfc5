#include "platform/serial/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace serial {

std::string port_map_dir() {
  if (const char* p = std::getenv("GRANIXCFG_PORTS"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/granixcfg/ports";
  const char* h = std::getenv("HOME");
  return std::string(h ? h : "") + "/.config/granixcfg/ports";
}

std::string device_path(int com_number) {
  std::string entry = port_map_dir() + "/COM" + std::to_string(com_number);
  // A dangling link is still the mapping: opening it fails as a missing device should.
  struct stat st{};
  if (lstat(entry.c_str(), &st) == 0) return entry;
  return "/dev/ttyS" + std::to_string(com_number - 1);
}

namespace {

bool speed_of(int baud, speed_t& s) {
  switch (baud) {
    case 1200: s = B1200; return true;
    case 2400: s = B2400; return true;
    case 4800: s = B4800; return true;
    case 9600: s = B9600; return true;
    case 19200: s = B19200; return true;
    case 38400: s = B38400; return true;
    case 57600: s = B57600; return true;
    case 115200: s = B115200; return true;
    default: return false;
  }
}

bool same_but_parity(const termios& a, const termios& b) {
  const tcflag_t loose = CSIZE | PARENB | PARODD | CMSPAR;
  if ((a.c_cflag & ~loose) != (b.c_cflag & ~loose)) return false;
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_lflag != b.c_lflag) return false;
  if (a.c_cc[VMIN] != b.c_cc[VMIN] || a.c_cc[VTIME] != b.c_cc[VTIME]) return false;
  return cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

void sleep_ms(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool configure(int fd, int baud) {
  speed_t speed;
  if (!speed_of(baud, speed)) return false;
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  // Parity checked on reception; a byte with a parity error arrives as it is delivered.
  t.c_iflag &= ~(IGNPAR | PARMRK | IXON | IXOFF | IXANY);
  t.c_iflag |= INPCK;
  t.c_cflag &= ~(CSIZE | PARODD | CSTOPB | CRTSCTS | CMSPAR);
  t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
  int rc = tcsetattr(fd, TCSANOW, &t);
  if (rc != 0 && errno != EINVAL) return false;
  termios got{};
  if (tcgetattr(fd, &got) != 0) return false;
  return same_but_parity(t, got);
}

OpenResult open_com(int com_number, int baud) {
  OpenResult r;
  if (com_number < 1) return r;
  std::string path = device_path(com_number);
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return r;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return r;
  }
  // Not a terminal: the device opens but its line state cannot be set.
  if (!isatty(fd)) {
    r.fd = fd;
    return r;
  }
  if (ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return r;
  }
  r.fd = fd;
  r.configured = configure(fd, baud);
  return r;
}

void close_fd(int fd) {
  if (fd < 0) return;
  if (isatty(fd)) ioctl(fd, TIOCNXCL);
  ::close(fd);
}

int in_queue(int fd) {
  int n = 0;
  if (fd < 0 || ioctl(fd, TIOCINQ, &n) != 0) return -1;
  return n;
}

int out_queue(int fd) {
  int n = 0;
  if (fd < 0 || ioctl(fd, TIOCOUTQ, &n) != 0) return -1;
  return n;
}

bool write_all_now(int fd, const std::uint8_t* data, int len) {
  if (fd < 0 || len < 0) return false;
  if (len == 0) return true;
  ssize_t n;
  do {
    n = ::write(fd, data, static_cast<size_t>(len));
  } while (n < 0 && errno == EINTR);
  return n == len;
}

int read_waiting(int fd, std::uint8_t* buf, int max) {
  if (fd < 0 || max <= 0) return 0;
  ssize_t n;
  do {
    n = ::read(fd, buf, static_cast<size_t>(max));
  } while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<int>(n) : 0;
}

bool purge(int fd) { return tcflush(fd, TCIOFLUSH) == 0; }

void wait_input(int fd, int timeout_ms) {
  if (timeout_ms <= 0) return;
  pollfd p{fd, POLLIN, 0};
  int rc = poll(&p, 1, timeout_ms);
  if (rc < 0) {
    if (errno != EINTR) sleep_ms(timeout_ms);
    return;
  }
  // Ready but nothing counted to read: a hung-up line, or a device that is not a terminal
  // (/dev/null, a plain file) and is always ready. Returning would only poll again at once.
  if (rc > 0 && in_queue(fd) <= 0) sleep_ms(timeout_ms);
}

}  // namespace serial
