#pragma once
// Files for one test: a fresh folder under /tmp, removed with everything in it afterwards.

#include <filesystem>
#include <string>

namespace support {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "granixcfg");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // An executable shell script at dir()/name; name may hold folders, blanks and quotes.
  std::string script(const std::string& name, const std::string& body) const;

 private:
  std::filesystem::path dir_;
};

// While it lives, no file of the process grows past `bytes`: a write beyond fails with EFBIG, as
// on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long old_cur_, old_max_;
  void (*old_handler_)(int);
};

// A whole file's bytes; empty when it cannot be read.
std::string slurp(const std::filesystem::path& p);

}  // namespace support
