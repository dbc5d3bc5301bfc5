#include "platform/rtl/files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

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

namespace {

// Opens the file name in the folder dir (AT_FDCWD: the current one) with flags only when it is a
// regular file: a pipe or a device is not waited for (O_NONBLOCK), nor is a pipe's missing
// reader. -1 with errno set, EACCES for anything but a regular file; else the file's stat in st.
int open_regular_at(int dir, const char* name, int flags, struct stat& st) {
  const int fd = ::openat(dir, name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A pipe without reader refuses a non-blocking writer: no file either.
    if (errno == ENXIO) errno = EACCES;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  // Back to blocking, so a write of a regular file is never cut short.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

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

// A folder held open (O_PATH) and the name of a file in it.
struct Place {
  int dir = -1;
  std::string name;
  Place() = default;
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  ~Place() {
    if (dir >= 0) ::close(dir);
  }
  void enter(int fd) {
    if (dir >= 0) ::close(dir);
    dir = fd;
  }
};

// The names of a path, without empty ones and ".".
std::deque<std::string> path_names(const std::string& path) {
  std::deque<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

// A link is followed only when the user running the program or root owns it: another user may
// plant links wherever he may create files (a shared folder, /tmp), and following his link would
// write the file it names with this program's rights.
bool may_follow(const struct stat& link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

// The folder that holds the file path names, and its name there; with folder, the folder path
// names itself (name empty). Every link on the way is read from the very object that was opened,
// so none can be swapped in between the check and its use. 0, else the errno of the failure
// (EACCES for a link of another user).
int resolve(const std::string& path, Place& place, bool folder = false) {
  if (path.empty()) return ENOENT;
  if (path.size() >= PATH_MAX) return ENAMETOOLONG;
  // A path ending in "/" names a folder.
  if (path.back() == '/' && !folder) return EISDIR;
  std::deque<std::string> names = path_names(path);
  place.enter(::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (place.dir < 0) return errno;
  int links = 0;
  while (!names.empty()) {
    std::string name = std::move(names.front());
    names.pop_front();
    const int fd = ::openat(place.dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (folder || !names.empty() || errno != ENOENT) return errno;
      place.name = std::move(name);  // a file yet to be made
      return 0;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      const int e = errno;
      ::close(fd);
      return e;
    }
    if (S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      const ssize_t n = may_follow(st) ? ::readlinkat(fd, "", target, sizeof target) : -1;
      const int e = may_follow(st) ? errno : EACCES;
      ::close(fd);
      if (n <= 0 || n >= static_cast<ssize_t>(sizeof target)) return n < 0 ? e : ENAMETOOLONG;
      if (++links > 40) return ELOOP;
      const std::string to(target, static_cast<std::size_t>(n));
      std::deque<std::string> more = path_names(to);
      names.insert(names.begin(), more.begin(), more.end());
      if (to.front() == '/') place.enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (place.dir < 0) return errno;
      continue;
    }
    if (names.empty() && !folder) {
      ::close(fd);
      place.name = std::move(name);
      return 0;
    }
    if (!S_ISDIR(st.st_mode)) {
      ::close(fd);
      return ENOTDIR;
    }
    place.enter(fd);
  }
  // Nothing but folders: "/", ".", or a link to one.
  return folder ? 0 : EISDIR;
}

// Opens the file name in the folder dir with flags only when it is a regular file; a link (one put
// there since the path was resolved) is refused. As open_regular_at otherwise.
int open_placed(int dir, const std::string& name, int flags, struct stat& st) {
  const int fd = open_regular_at(dir, name.c_str(), flags | O_NOFOLLOW, st);
  if (fd < 0 && errno == ELOOP) errno = EACCES;
  return fd;
}

}  // namespace

std::string read_file_bytes(const std::string& path, std::string& bytes, std::size_t limit) {
  bytes.clear();
  if (path.empty()) return io_error_text(ENOENT, false);
  struct stat st;
  const int fd = open_regular_at(AT_FDCWD, path.c_str(), O_RDONLY, st);
  if (fd < 0) return io_error_text(errno, false);
  std::string err;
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

std::string enter_folder(const std::string& folder) {
  Place place;
  if (const int e = resolve(folder, place, true); e != 0) return io_error_text(e, false);
  return ::fchdir(place.dir) == 0 ? std::string() : io_error_text(errno, false);
}

int open_to_write(const std::string& path, int flags) {
  Place place;
  if (const int e = resolve(path, place); e != 0) {
    errno = e;
    return -1;
  }
  struct stat st;
  return open_placed(place.dir, place.name, flags, st);
}

namespace {

// Empty once what was written to fd is on the disk, else the failure text.
std::string synced(int fd) {
  // EINVAL: a file system without syncing.
  return ::fsync(fd) != 0 && errno != EINVAL ? io_error_text(errno, true) : std::string();
}

// Writes bytes at the offset at of the file open at fd; empty on success, else the failure text.
std::string write_at(int fd, off_t at, const std::string& bytes) {
  return ::lseek(fd, at, SEEK_SET) < 0 ? io_error_text(errno, true) : write_all(fd, bytes);
}

// Gives back the space reserved past the end of the file open at fd; its length stays.
void release_past_end(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0) (void)::ftruncate(fd, st.st_size);
}

// Reserves the space of the whole new length of the file open at fd, so a full disk or a quota
// is met before any old byte is overwritten; the length others see stays the previous one until
// the new content goes in. On failure the file keeps its previous content, byte for byte. A file
// system without fallocate reserves nothing: the part past the old end is then written first.
std::string reserve(int fd, off_t size) {
  if (size == 0) return {};
  // A file-size limit refuses every byte past it, also those written over the previous content
  // of a file already longer than the limit: the write fails now, as on a full disk.
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur)
    return io_error_text(EFBIG, true);
  int e;
  do {
    e = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ? 0 : errno;
  } while (e == EINTR);
  if (e == 0 || e == EOPNOTSUPP) return {};
  // A reservation that failed part way may hold space past the end.
  release_past_end(fd);
  return io_error_text(e, true);
}

// The names of the extended attributes of the file open at fd; false when they cannot be listed.
// A file system without them gives none.
bool xattr_names(int fd, std::vector<std::string>& names) {
  names.clear();
  std::string list;
  for (;;) {
    const ssize_t n = ::flistxattr(fd, nullptr, 0);
    if (n < 0) return errno == ENOTSUP;
    list.resize(static_cast<std::size_t>(n));
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;  // grown since: ask again
  }
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\0', at);
    names.push_back(list.substr(at, end - at));
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return true;
}

// Gives the file open at to the extended attributes of the file open at from, and only those:
// its access control list (system.posix_acl_access) among them, and not the default list of the
// folder that a new file takes. False when one cannot be carried over.
bool copy_xattrs(int from, int to) {
  std::vector<std::string> old_names, new_names;
  if (!xattr_names(from, old_names) || !xattr_names(to, new_names)) return false;
  for (const std::string& name : new_names)
    if (std::find(old_names.begin(), old_names.end(), name) == old_names.end() &&
        ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
      return false;
  for (const std::string& name : old_names) {
    std::string value;
    ssize_t n;
    do {
      n = ::fgetxattr(from, name.c_str(), nullptr, 0);
      if (n < 0) return false;
      value.resize(static_cast<std::size_t>(n));
      n = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    } while (n < 0 && errno == ERANGE);
    if (n < 0) return false;
    value.resize(static_cast<std::size_t>(n));
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// Opens a new file of its own in the folder, of mode (less the umask): a short name, so a target
// name near the length limit still gets one. -1 with errno set on failure.
int open_private(int dir, std::string& name, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name =
        ".write" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FileWrite::FileWrite(const std::string& path, std::string bytes) : bytes_(std::move(bytes)) {
  Place place;
  if (const int e = resolve(path, place); e != 0) {
    error_ = io_error_text(e, true);
    return;
  }
  std::swap(dir_, place.dir);
  name_ = std::move(place.name);
  struct stat st;
  const bool exists = ::fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) {
    error_ = io_error_text(errno, true);
    return;
  }
  // A pipe, a device or a folder is no file to replace (nor a link put there since).
  if (exists && !S_ISREG(st.st_mode)) {
    error_ = io_error_text(EACCES, true);
    return;
  }
  // An existing file that may not be written is refused, as overwriting it in place would be.
  // It stays open: a folder that takes no new file leaves only writing over it.
  if (exists) {
    old_ = open_placed(dir_, name_, O_WRONLY, st);
    if (old_ < 0) {
      error_ = io_error_text(errno, true);
      return;
    }
    old_size_ = st.st_size;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  // Replacing a file, the new one is the user's alone until it has the old one's mode: another
  // user who opened it before could read through that what goes in.
  const int fd = open_private(dir_, tmp_, exists ? 0600 : 0666);
  if (fd < 0) {
    tmp_.clear();
    // A folder the user may not create files in, holding a file he may write.
    error_ = exists && (errno == EACCES || errno == EPERM)
                 ? reserve(old_, static_cast<off_t>(bytes_.size()))
                 : io_error_text(errno, true);
    if (!error_.empty()) drop();
    return;
  }
  struct stat mine;
  if (::fstat(fd, &mine) != 0) {
    error_ = io_error_text(errno, true);
    ::close(fd);
    drop();
    return;
  }
  if (exists) {
    // The new file takes the old one's owner, group, extended attributes (its access control
    // list among them) and mode, in that order: a change of owner clears the set-id bits, and
    // the mode's group bits are the list's mask. Only root may give a file away; where the user
    // may not, or an attribute cannot be carried over, only writing over the file keeps it as
    // it was.
    const bool owner_kept = (mine.st_uid == st.st_uid && mine.st_gid == st.st_gid) ||
                            ::fchown(fd, st.st_uid, st.st_gid) == 0;
    if (!owner_kept || !copy_xattrs(old_, fd) || ::fchmod(fd, st.st_mode & 07777) != 0) {
      ::close(fd);
      ::unlinkat(dir_, tmp_.c_str(), 0);
      tmp_.clear();
      error_ = reserve(old_, static_cast<off_t>(bytes_.size()));
      if (!error_.empty()) drop();
      return;
    }
    ::close(old_);
    old_ = -1;
  }
  dev_ = mine.st_dev;
  ino_ = mine.st_ino;
  error_ = write_all(fd, bytes_);
  if (error_.empty()) error_ = synced(fd);
  if (::close(fd) != 0 && error_.empty()) error_ = io_error_text(errno, true);
  if (!error_.empty()) drop();
}

FileWrite::~FileWrite() {
  drop();
  if (dir_ >= 0) ::close(dir_);
}

// Not put in: the content's own file goes, and so does the space reserved for it.
void FileWrite::drop() {
  if (!tmp_.empty()) ::unlinkat(dir_, tmp_.c_str(), 0);
  tmp_.clear();
  if (old_ >= 0 && static_cast<off_t>(bytes_.size()) > old_size_) release_past_end(old_);
  if (old_ >= 0) ::close(old_);
  old_ = -1;
}

bool FileWrite::goes_over(const FileWrite& done) const {
  if (dir_ < 0 || done.ino_ == 0) return false;
  const auto is_done = [&done](const struct stat& st) {
    return st.st_dev == done.dev_ && st.st_ino == done.ino_;
  };
  // Written over in place, the content goes into the file opened when it was made ready, even
  // if its name has named another since.
  struct stat st;
  if (old_ >= 0 && ::fstat(old_, &st) == 0 && is_done(st)) return true;
  return ::fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && is_done(st);
}

std::string FileWrite::commit() {
  if (!error_.empty()) return error_;
  if (!tmp_.empty()) {
    if (::renameat(dir_, tmp_.c_str(), dir_, name_.c_str()) != 0) {
      error_ = io_error_text(errno, true);
      drop();
      return error_;
    }
    tmp_.clear();
    return {};
  }
  if (old_ < 0) return {};  // committed before
  const auto size = static_cast<off_t>(bytes_.size());
  // The part past the old end first, in the space reserved for it: a disk that proves full all
  // the same, or a file system without fallocate, meet their failure there, and the previous
  // content stays, byte for byte and no longer.
  if (size > old_size_) {
    error_ = write_at(old_, old_size_, bytes_.substr(static_cast<std::size_t>(old_size_)));
    if (error_.empty()) error_ = synced(old_);
    if (!error_.empty()) {
      (void)::ftruncate(old_, old_size_);
      drop();
      return error_;
    }
  }
  // Then over the old content from its start.
  error_ = write_at(old_, 0, bytes_.substr(0, static_cast<std::size_t>(std::min(size, old_size_))));
  if (error_.empty() && size < old_size_ && ::ftruncate(old_, size) != 0)
    error_ = io_error_text(errno, true);
  if (error_.empty()) error_ = synced(old_);
  if (::close(old_) != 0 && error_.empty()) error_ = io_error_text(errno, true);
  old_ = -1;
  return error_;
}

std::string write_file_bytes(const std::string& path, const std::string& bytes) {
  FileWrite w(path, bytes);
  return w.commit();
}

}  // namespace rtl
