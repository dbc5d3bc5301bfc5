#pragma once
// Whole-file reads and writes of bytes, reporting failures with the classic I/O texts
// ("File access denied", "Disk full", "Invalid filename", "I/O error 5").

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace rtl {

// The text of a failed file operation from its errno; `creating` tells a missing folder on
// creation ("Invalid filename") from a missing file on opening ("File not found").
std::string io_error_text(int err, bool creating);

// Writes every byte at fd's position (the end, for O_APPEND); empty on success, else the failure
// text.
[[nodiscard]] std::string write_all(int fd, const std::string& bytes);

// No file is at path: nothing, a folder, or an empty path. A path the user may not look into is
// not missing.
bool no_such_file(const std::string& path);

// Reads the bytes of the regular file into `bytes`, opened for reading only. A file longer than
// limit bytes gives its first limit + 1 bytes, so the caller can tell it is too long without
// reading it whole. Empty on success, else the failure text.
[[nodiscard]] std::string read_file_bytes(const std::string& path, std::string& bytes,
                                          std::size_t limit = static_cast<std::size_t>(-1));

// Links on the way of a written file are followed only when the user running the program or root
// owns them; a link of another user gives "File access denied".

// Makes folder the current one, following the links on its way as a write does. Empty on
// success, else the failure text; the current folder then stays.
[[nodiscard]] std::string enter_folder(const std::string& folder);

// Opens path for writing as open(2) with flags does (O_WRONLY, O_APPEND, O_CREAT, O_EXCL; a new
// file gets mode 0666 less the umask), only when it is a regular file, without waiting for a
// pipe's reader. -1 with errno set on failure, EACCES for anything but a regular file.
[[nodiscard]] int open_to_write(const std::string& path, int flags);

// Replaces the file by `bytes`. The new content goes to a file of its own in the same folder,
// with the previous file's owner, group, extended attributes (its access control list among
// them) and mode, and is renamed into place only once it is complete. Where that cannot be (a
// folder the user may not create files in, a file he may not give away), the whole new length is
// reserved, unseen by others, before the previous content is written over. A failed write leaves
// the previous file whole and no file of its own in the folder. A target that exists and is no
// regular file (a pipe, a device, a folder) is refused with "File access denied". Empty on success,
// else the failure text.
[[nodiscard]] std::string write_file_bytes(const std::string& path, const std::string& bytes);

// write_file_bytes in two steps, so that files written together change together: the new
// content is made ready (written to its own file, or the space for it reserved) when the object
// is made, and goes in place with commit(). Not committed, the previous file stays as it was.
// Once a failure is known (error() or commit()), nothing of the write is left in the folder.
class FileWrite {
 public:
  FileWrite(const std::string& path, std::string bytes);
  ~FileWrite();
  FileWrite(const FileWrite&) = delete;
  FileWrite& operator=(const FileWrite&) = delete;

  // Empty when the content is ready to go in, else the failure text.
  const std::string& error() const { return error_; }
  // Puts the content in place; empty on success, else the failure text.
  [[nodiscard]] std::string commit();
  // This write would go in over the file that `done` has put in: the two names are one file (the
  // same name, a link to it, a second link of the same file, or a name the file system does not
  // tell from it), or that file is the one this write opened to write over in place.
  bool goes_over(const FileWrite& done) const;

 private:
  void drop();

  std::string bytes_;
  std::string error_;
  int dir_ = -1;       // the folder of the file
  std::string name_;   // the file's name in it
  std::string tmp_;    // the new content's own file, until it is renamed into place
  int old_ = -1;       // the previous file, while it is to be written over in place
  long old_size_ = 0;  // its length then
  dev_t dev_ = 0;      // the file the content goes into: the own one, or the previous
  ino_t ino_ = 0;
};

}  // namespace rtl
