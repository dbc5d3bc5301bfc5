#pragma once
// A piece of a test run in a child process: as the user "nobody" where the test runs as root (so
// that permission bits hold), and with a time limit for what must not block.

#include <functional>

namespace support {

// The child's exit code of fn(); -1 when it ended by a signal or had not ended within limit_ms
// (then it is killed). With as_nobody and a test run by root, the child drops to user and group
// 65534 before fn runs.
int run_in_child(const std::function<int()>& fn, bool as_nobody = false, int limit_ms = 2000);

}  // namespace support
