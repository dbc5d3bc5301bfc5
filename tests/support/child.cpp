/*
 * Forks, runs the callable in the child and polls for its end every 5 ms, so that a hanging child
 * costs the caller roughly limit_ms instead of blocking it.
 */
#include "support/child.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace support {

int run_in_child(const std::function<int()>& fn, bool as_nobody, int limit_ms) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const uid_t nobody = 65534;
    // The group goes first, since after setuid the process would lack the right to change it.
    if (as_nobody && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
      ::_exit(125);
    ::_exit(fn());
  }
  int status = 0;
  for (int waited = 0;; waited += 5) {
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child) break;
    if (r < 0 || waited >= limit_ms) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    const timespec step{0, 5'000'000};
    ::nanosleep(&step, nullptr);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace support
