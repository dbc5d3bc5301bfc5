#pragma once
// A piece of a test run in a child process: as the user "nobody" where the test runs as root (so
// that permission bits hold), and with a time limit for what must not block.

#include <sys/types.h>

#include <functional>

namespace support {

// Starts fn() in a child process, which exits with its result; the child's pid, -1 when none
// could be made. With as_nobody and a test run by root, the child drops to user and group 65534
// before fn runs.
pid_t start_child(const std::function<int()>& fn, bool as_nobody = false);

// The wait status of the child pid; -1 when it had not ended within limit_ms (then it is killed).
int wait_child(pid_t pid, int limit_ms);

// The child's exit code of fn(), started as start_child does; -1 when it ended by a signal or
// had not ended within limit_ms (then it is killed).
int run_in_child(const std::function<int()>& fn, bool as_nobody = false, int limit_ms = 2000);

}  // namespace support
