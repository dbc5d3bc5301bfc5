#pragma once
// Whole-file reads and writes of bytes, reporting failures with the classic I/O texts
// ("File access denied", "Disk full", "Invalid filename", "I/O error 5").

#include <string>

namespace rtl {

// The text of a failed file operation from its errno; `creating` tells a missing folder on
// creation ("Invalid filename") from a missing file on opening ("File not found").
std::string io_error_text(int err, bool creating);

// A regular file (or anything else that is not a folder) exists at path.
bool file_exists(const std::string& path);

// Reads every byte of the file into `bytes`. The file is opened for reading and writing, as
// the classic reset of an untyped file does, so a file that may not be written cannot be read.
// Empty on success, else the failure text.
std::string read_file_bytes(const std::string& path, std::string& bytes);

// Replaces the file by `bytes`. The new content goes to a temporary file in the same folder,
// which is renamed into place only once it is complete, so a failed write leaves the previous
// file whole. A target that is no regular file (a device) is written directly.
// Empty on success, else the failure text.
std::string write_file_bytes(const std::string& path, const std::string& bytes);

}  // namespace rtl
