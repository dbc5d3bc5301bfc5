/*
 * Launches a child with posix_spawn and collects its end with waitpid. The pid from start goes to
 * either wait_for_exit, which blocks the caller, or release, which runs that same wait on a
 * detached thread. A child can be reaped once, so a pid is good for one of the two.
 */
#include "platform/process/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace process {

namespace {

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string cwd(4096, '\0');
  // ERANGE means the buffer is too small, so it doubles; on another failure the path stays
  // relative.
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return path;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(cwd.find('\0'));
  // In "/" the path "bin/x" gives "/bin/x", without a doubled slash; in "/home" it gives
  // "/home/bin/x".
  return cwd + (cwd.size() > 1 ? "/" : "") + path;
}

}  // namespace

start_result start(const std::string& program, const std::vector<std::string>& args,
                   const std::string& dir) {
  start_result r;
  if (program.empty()) {
    r.error = ENOENT;
    return r;
  }
  // The child changes its folder before it runs the program; a relative path would then name
  // another file.
  const std::string path = absolute(program);

  // These pointers borrow from path and args, which must outlive the spawn.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attr);
  if (!dir.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // Only the standard descriptors go to the child (the serial port and any file stay here).
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // A blocked or ignored signal stays so across exec, unlike a handler, hence both sets.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s :
       {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ})
    sigaddset(&defaults, s);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  // The error comes back as the result, not in errno.
  const int err = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  if (err != 0) {
    r.error = err;
    return r;
  }
  r.pid = pid;
  return r;
}

int wait_for_exit(pid_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, 0) == pid) break;
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGKILL (9) gives 137, the same as a plain exit(137).
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void release(pid_t pid) {
  if (pid <= 0) return;
  std::thread([pid] { wait_for_exit(pid); }).detach();
}

}  // namespace process
