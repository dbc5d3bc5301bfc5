#include "platform/serial/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace serial {

std::string port_map_dir() {
  if (const char* p = std::getenv("GRANIXCFG_PORTS"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::string(x) + "/granixcfg/ports";
  const char* h = std::getenv("HOME");
  return std::string(h ? h : "") + "/.config/granixcfg/ports";
}

std::string lock_dir() {
  if (const char* d = std::getenv("GRANIXCFG_LOCK_DIR"); d && *d) return d;
  struct stat st {};
  if (stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode)) return "/run/lock";
  return "/var/lock";
}

std::string lock_path(const std::string& device) {
  std::string name = device.substr(device.rfind('/') + 1);
  return lock_dir() + "/LCK.." + name;
}

std::string device_path(int com_number) {
  const std::string dir = port_map_dir();
  const std::string entry = dir + "/COM" + std::to_string(com_number);
  struct stat st {};
  if (lstat(entry.c_str(), &st) != 0) return "/dev/ttyS" + std::to_string(com_number - 1);
  // A dangling link is still the mapping: opening it fails as a missing device should.
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::read_symlink(entry, ec);
  if (ec || target.empty()) return entry;
  return target.is_absolute() ? target.string() : dir + "/" + target.string();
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

// A lock file this program made: its name and the file it made there.
struct OwnLock {
  std::string path;  // empty: none
  dev_t dev = 0;
  ino_t ino = 0;
};

// Removes the lock only while its name still holds the file this program made.
void remove_lock(const OwnLock& own) {
  struct stat st {};
  if (own.path.empty() || lstat(own.path.c_str(), &st) != 0) return;
  if (st.st_dev == own.dev && st.st_ino == own.ino) unlink(own.path.c_str());
}

// What open_device knows of each port it opened.
struct PortInfo {
  bool terminal = false;
  OwnLock lock;
};
std::map<int, PortInfo> ports;

enum class LockResult { taken, held, unavailable, again };

// The PID in a UUCP lock file's text: the decimal number after leading blanks, whatever follows
// it (ten characters and a newline, as most programs write it; terminal programs add their name
// and user, or more lines), else the four bytes of a binary PID, as old systems write it; 0 for
// anything else. `whole`: the text is the whole file, not only its start.
long lock_pid(const char* text, ssize_t n, bool whole) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  ssize_t i = 0;
  while (i < n && blank(text[i])) ++i;
  const ssize_t first = i;
  long pid = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
    if (pid <= INT_MAX) pid = pid * 10 + (text[i] - '0');
  // Digits up to the end of a start read are perhaps not all of them.
  const bool number = i > first && (i < n || whole);
  ssize_t end = i;
  while (end < n && blank(text[end])) ++end;
  if (number && whole && end == n) return pid;
  if (whole && n == 4) {
    std::int32_t binary;
    std::memcpy(&binary, text, sizeof binary);
    return binary;
  }
  return number ? pid : 0;
}

// A zombie has ended and holds nothing, yet kill() reaches it until its parent waits for it. Its
// state in /proc/<pid>/stat ("pid (name) state ...") follows the last ')', as the name may hold
// blanks and parentheses. A process whose first thread has ended shows that state too while its
// other threads run on; the thread count, the 18th field after the state, tells them apart.
bool zombie(long pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char stat_text[1024];
  const ssize_t n = ::read(fd, stat_text, sizeof stat_text - 1);
  ::close(fd);
  if (n <= 0) return false;
  stat_text[n] = '\0';
  const char* name_end = static_cast<const char*>(memrchr(stat_text, ')', static_cast<size_t>(n)));
  if (!name_end || std::strncmp(name_end, ") Z ", 4) != 0) return false;
  const char* field = name_end + 2;
  for (int k = 0; k < 17 && field; ++k) {
    field = std::strchr(field, ' ');
    if (field) ++field;
  }
  return field && std::strtol(field, nullptr, 10) == 1;
}

bool process_alive(long pid) {
  return pid > 0 && pid <= INT_MAX && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) &&
         !zombie(pid);
}

// flock on the lock file, waited for a little: the programs that judge the same lock hold it only
// for that. A program that keeps it longer holds the lock.
bool flock_lock_file(int fd) {
  for (int tries = 0; tries < 500; ++tries) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    pause_us(1000);
  }
  return false;
}

// Judges the lock file at `lock` under its flock and, when its owner no longer runs, replaces it
// by renaming the private file `mine` over it: of the programs that judge one stale lock, one
// replaces it, and what it replaces is the very file it judged. The owner is read without waiting
// and only from a regular file, never through a link: anyone may make things in the lock folder.
// Without `mine` (no lock could be made) a missing or stale lock is only judged, never replaced.
LockResult take_over(const std::string& lock, const std::string& mine, const OwnLock& made) {
  const int fd = ::open(lock.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return mine.empty() ? LockResult::unavailable : LockResult::again;
    return errno == ELOOP ? LockResult::unavailable : LockResult::held;
  }
  LockResult r = LockResult::held;
  struct stat st {};
  struct stat now {};
  char text[64];
  ssize_t n = -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r = LockResult::unavailable;
  } else if (!flock_lock_file(fd)) {
    r = LockResult::held;
  } else if (lstat(lock.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
    r = LockResult::again;  // replaced or removed while the flock was awaited
  } else if ((n = pread(fd, text, sizeof text, 0)) >= 0) {
    const long owner = lock_pid(text, n, n < static_cast<ssize_t>(sizeof text));
    // This PID on a lock that no open port of this run made: left by an earlier process.
    const bool ours_open = std::any_of(ports.begin(), ports.end(),
                                       [&](const auto& p) { return p.second.lock.path == lock; });
    if (owner == getpid() ? ours_open : process_alive(owner)) {
      r = LockResult::held;
    } else if (mine.empty() || rename(mine.c_str(), lock.c_str()) != 0) {
      r = LockResult::unavailable;
    } else {
      r = lstat(lock.c_str(), &now) == 0 && now.st_dev == made.dev && now.st_ino == made.ino
              ? LockResult::taken
              : LockResult::held;
    }
  }
  ::close(fd);
  return r;
}

// Makes the lock file complete under a private name, then links it in: a lock is never seen
// half written. A lock of a process that no longer runs is stale and taken over. Where no lock
// can be made (a folder that may not be written, a full disk), another program's lock is still
// honoured.
LockResult take_lock(OwnLock& own) {
  const std::string& lock = own.path;
  std::string dir = lock.substr(0, lock.rfind('/'));
  std::string tmp = dir + "/LTMP." + std::to_string(getpid());
  unlink(tmp.c_str());  // left by an earlier process of this PID
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  const bool created = fd >= 0;
  bool made = false;
  if (created) {
    char text[16];
    int len = std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(getpid()));
    struct stat st {};
    made = ::write(fd, text, static_cast<size_t>(len)) == len && fstat(fd, &st) == 0;
    ::close(fd);
    own.dev = st.st_dev;
    own.ino = st.st_ino;
  }
  LockResult r = LockResult::again;
  for (int attempt = 0; attempt < 5 && r == LockResult::again; ++attempt) {
    if (made && link(tmp.c_str(), lock.c_str()) == 0) {
      r = LockResult::taken;
    } else if (made && errno == EEXIST) {
      r = take_over(lock, tmp, own);
    } else {
      made = false;
      r = take_over(lock, {}, own);
    }
  }
  if (created) unlink(tmp.c_str());
  return r == LockResult::again ? LockResult::held : r;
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

OpenResult open_device(const std::string& device, int baud) {
  OpenResult r;
  // The lock file is named after the device itself, whatever links lead to it.
  char* real = realpath(device.c_str(), nullptr);
  if (!real) return r;
  OwnLock lock{lock_path(real)};
  std::free(real);
  LockResult locked = take_lock(lock);
  if (locked == LockResult::held) return r;
  if (locked != LockResult::taken) lock = OwnLock{};
  auto give_up = [&](int fd) {
    if (fd >= 0) ::close(fd);
    remove_lock(lock);
    return r;
  };
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return give_up(-1);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return give_up(fd);
  PortInfo info{isatty(fd) == 1, lock};
  // Not a terminal: the device opens but its line state cannot be set.
  if (info.terminal) {
    if (ioctl(fd, TIOCEXCL) != 0) return give_up(fd);
    r.configured = configure(fd, baud);
  }
  r.fd = fd;
  ports[fd] = info;
  return r;
}

void close_fd(int fd) {
  if (fd < 0) return;
  auto it = ports.find(fd);
  if (it != ports.end()) {
    if (it->second.terminal) ioctl(fd, TIOCNXCL);
    remove_lock(it->second.lock);
    ports.erase(it);
  } else if (isatty(fd)) {
    ioctl(fd, TIOCNXCL);
  }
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
  if (n >= 0) return static_cast<int>(n);
  return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

bool purge(int fd) { return tcflush(fd, TCIOFLUSH) == 0; }

bool gone(int fd) {
  return errno == EIO || errno == ENXIO || errno == ENODEV || errno == EBADF || fd < 0;
}

void pause_us(std::int64_t us) {
  if (us <= 0) return;
  timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

int wait_input(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  int rc = poll(&p, 1, std::max(timeout_ms, 0));
  if (rc < 0) {
    if (errno != EINTR) pause_us(std::int64_t{timeout_ms} * 1000);
    return 0;
  }
  if (rc == 0) return 0;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
  // A device that is not a terminal (/dev/null, a plain file) is always ready; returning would
  // only poll again at once.
  auto it = ports.find(fd);
  if (it != ports.end() && !it->second.terminal) {
    pause_us(std::int64_t{timeout_ms} * 1000);
    return 0;
  }
  return 1;
}

}  // namespace serial
