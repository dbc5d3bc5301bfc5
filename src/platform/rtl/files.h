#pragma once
// Whole-file reads and writes of bytes, reporting failures with the classic I/O texts
// ("File access denied", "Disk full", "Invalid filename", "I/O error 5").

#include <cstddef>
#include <string>

namespace rtl {

// The text of a failed file operation from its errno; `creating` tells a missing folder on
// creation ("Invalid filename") from a missing file on opening ("File not found").
std::string io_error_text(int err, bool creating);

// Opens path (flags as for open(2)) only when it is a regular file, without waiting for the other
// end of a pipe or a device; anything else gives "File access denied". -1 with the failure text
// in err.
int open_regular(const std::string& path, int flags, std::string& err);

// Writes every byte at fd's position (the end, for O_APPEND); empty on success, else the failure
// text.
std::string write_all(int fd, const std::string& bytes);

// No file is at path: nothing, a folder, or an empty path. A path the user may not look into is
// not missing.
bool no_such_file(const std::string& path);

// Reads the bytes of the regular file into `bytes`, opened for reading only. A file longer than
// limit bytes gives its first limit + 1 bytes, so the caller can tell it is too long without
// reading it whole. Empty on success, else the failure text.
std::string read_file_bytes(const std::string& path, std::string& bytes,
                            std::size_t limit = static_cast<std::size_t>(-1));

// Replaces the file by `bytes`. The new content goes to a temporary file in the same folder,
// which is renamed into place only once it is complete, so a failed write leaves the previous
// file whole. A target that exists and is no regular file (a pipe, a device, a folder) is
// refused with "File access denied".
// Empty on success, else the failure text.
std::string write_file_bytes(const std::string& path, const std::string& bytes);

}  // namespace rtl
