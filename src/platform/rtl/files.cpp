#include "platform/rtl/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    case EBUSY:
      return "File access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case ENOENT:
      return creating ? "Invalid filename" : "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    default:
      return "I/O error " + std::to_string(err);
  }
}

bool file_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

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

std::string write_direct(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return io_error_text(errno, true);
  std::string err = write_all(fd, bytes);
  if (::close(fd) != 0 && err.empty()) err = io_error_text(errno, true);
  return err;
}

}  // namespace

std::string read_file_bytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return io_error_text(ENOENT, false);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return io_error_text(errno, false);
  std::string err;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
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
    if (S_ISDIR(st.st_mode)) return io_error_text(EISDIR, true);
    if (!S_ISREG(st.st_mode)) return write_direct(path, bytes);
    // Replace the file a link points to, not the link.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
    // An existing file that may not be written is refused, as overwriting it in place would be.
    const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return io_error_text(errno, true);
    ::close(probe);
  }

  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  // A short name of its own, so a target name near the length limit still gets a temporary.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = dir + ".write" + std::to_string(::getpid()) + "_" +
          std::to_string(counter.fetch_add(1)) + ".tmp";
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
