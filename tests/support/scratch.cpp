/*
 * Gives tests throwaway folders, runnable scripts, a cap on file size and whole-file reads.
 * ScratchDir and FileSizeLimit act from constructor to destructor, and the cap holds for the whole
 * process.
 */
#include "support/scratch.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& prefix) {
  std::string templ = "/tmp/" + prefix + "_XXXXXX";
  // mkdtemp replaces the X's in templ itself, so dir_ must be taken from it afterwards.
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed for " + templ);
  dir_ = templ;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string ScratchDir::script(const std::string& name, const std::string& body) const {
  const fs::path p = dir_ / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "#!/bin/sh\n" << body;
  fs::permissions(p, fs::perms::owner_all);
  return p.string();
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  old_cur_ = old.rlim_cur;
  old_max_ = old.rlim_max;
  // SIGXFSZ would end the process by default; ignored, it leaves the write to fail with an error.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Lowers the soft limit alone: an unprivileged process could not raise a lowered hard limit
  // again in the destructor.
  small.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit old;
  old.rlim_cur = old_cur_;
  old.rlim_max = old_max_;
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler_);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace support
