/*
 * Runs a function in a forked child, checks every 5 ms whether it has ended and kills it past the
 * limit, so a piece that blocks cannot hang the test run.
 */
#include "support/child.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace support {

pid_t start_child(const std::function<int()>& fn, bool as_nobody) {
  const pid_t child = ::fork();
  if (child == 0) {
    const uid_t nobody = 65534;
    // The group goes first: after setuid() the child would lack the right to change it.
    if (as_nobody && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
      ::_exit(125);
    ::_exit(fn());
  }
  return child;
}

int wait_child(pid_t pid, int limit_ms) {
  int status = 0;
  for (int waited = 0;; waited += 5) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 || waited >= limit_ms) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    const timespec step{0, 5'000'000};
    ::nanosleep(&step, nullptr);
  }
}

int run_in_child(const std::function<int()>& fn, bool as_nobody, int limit_ms) {
  const pid_t child = start_child(fn, as_nobody);
  if (child < 0) return -1;
  const int status = wait_child(child, limit_ms);
  // Only the low 8 bits of the result survive: 256 comes back as 0.
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace support
