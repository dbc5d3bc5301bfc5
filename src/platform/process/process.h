#pragma once
// Starting another program and waiting for its end, without a shell: the program path is run
// as it stands and every argument reaches it as one argument, whatever blanks or quotes it holds.

#include <sys/types.h>
#include <string>
#include <vector>

namespace process {

struct start_result {
  pid_t pid = -1;  // -1 when the program did not start
  int error = 0;   // errno of a failed start
};

// Starts program with args (argv[1] on) in folder dir, or in the caller's current folder when
// dir is empty. A relative program path is taken from the caller's current folder. The child
// gets the caller's environment, its standard input and outputs, no other descriptors, and the
// default handling of every signal.
start_result start(const std::string& program, const std::vector<std::string>& args,
                   const std::string& dir);

// Waits without a time limit for the end of a started child. Its exit code, 128 + the signal
// number when a signal ended it, or -1 when pid is no child of ours.
int wait_for_exit(pid_t pid);

// Leaves a started child to run on; its end is collected in the background, so no finished
// child stays behind as a zombie.
void release(pid_t pid);

}  // namespace process
