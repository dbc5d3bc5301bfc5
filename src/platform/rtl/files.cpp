#include "platform/rtl/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace rtl {

std::string io_error_text(int err, bool creating) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return "File access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    case ENOENT: return creating ? "Invalid filename" : "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    default: return "I/O error " + std::to_string(err);
  }
}

int open_regular(const std::string& path, int flags, std::string& err) {
  const bool creating = (flags & O_ACCMODE) != O_RDONLY;
  // O_NONBLOCK: opening a pipe or a device must not wait for its other end.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A pipe without reader refuses a non-blocking writer: no file either.
    err = io_error_text(errno == ENXIO ? EACCES : errno, creating);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = io_error_text(EACCES, creating);
    ::close(fd);
    return -1;
  }
  // Back to blocking, so a write of a regular file is never cut short.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool no_such_file(const std::string& path) {
  struct stat st;
  if (path.empty()) return true;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return errno == ENOENT || errno == ENOTDIR;
}

std::string write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return io_error_text(errno, true);
    }
    if (n == 0) return io_error_text(ENOSPC, true);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

namespace {

std::string write_direct(const std::string& path, const std::string& bytes) {
  std::string err;
  const int fd = open_regular(path, O_WRONLY, err);
  if (fd < 0) return err;
  if (::ftruncate(fd, 0) != 0) err = io_error_text(errno, true);
  if (err.empty()) err = write_all(fd, bytes);
  if (::close(fd) != 0 && err.empty()) err = io_error_text(errno, true);
  return err;
}

}  // namespace

std::string read_file_bytes(const std::string& path, std::string& bytes, std::size_t limit) {
  bytes.clear();
  if (path.empty()) return io_error_text(ENOENT, false);
  std::string err;
  const int fd = open_regular(path, O_RDONLY, err);
  if (fd < 0) return err;
  // One byte past the limit tells a longer file; the rest is never read.
  const std::size_t want = limit == static_cast<std::size_t>(-1) ? limit : limit + 1;
  char buf[65536];
  while (bytes.size() < want) {
    const std::size_t chunk = std::min(sizeof buf, want - bytes.size());
    const ssize_t n = ::read(fd, buf, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = io_error_text(errno, false);
      break;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!err.empty()) bytes.clear();
  return err;
}

std::string write_file_bytes(const std::string& path, const std::string& bytes) {
  if (path.empty()) return io_error_text(ENOENT, true);
  std::string target = path;
  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    // A pipe, a device or a folder is no file to replace.
    if (!S_ISREG(st.st_mode)) return io_error_text(EACCES, true);
    // Replace the file a link points to, not the link.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
    // An existing file that may not be written is refused, as overwriting it in place would be.
    std::string err;
    const int probe = open_regular(target, O_WRONLY, err);
    if (probe < 0) return err;
    ::close(probe);
  }

  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  // A short name of its own, so a target name near the length limit still gets a temporary.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = dir + ".write" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1)) +
          ".tmp";
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A folder the user may not create files in, holding a file he may write: overwrite it in
    // place, as nothing else is possible there.
    if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return write_direct(target, bytes);
    if (fd < 0 && errno != EEXIST) return io_error_text(errno, true);
  }
  if (fd < 0) return io_error_text(EEXIST, true);
  if (exists) ::fchmod(fd, st.st_mode & 07777);

  std::string err = write_all(fd, bytes);
  if (err.empty() && ::fsync(fd) != 0 && errno != EINVAL) err = io_error_text(errno, true);
  if (::close(fd) != 0 && err.empty()) err = io_error_text(errno, true);
  if (err.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) err = io_error_text(errno, true);
  if (!err.empty()) ::unlink(tmp.c_str());
  return err;
}

}  // namespace rtl
