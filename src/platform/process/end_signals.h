#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a terminal that closes) as events for the
// program's loop rather than its sudden end, so it can close as when its window is closed.

namespace process {

// From now on the three signals end nothing by themselves: each writes one byte into a pipe.
// The read end (non-blocking, closed on exec) for the loop to watch; -1 when no pipe could be
// made, and the signals then keep their default action. Once per process.
int catch_end_signals();

// Takes every byte the signals have written into the pipe; true when there was one.
bool end_signal_arrived(int fd);

// From now on a write past the file-size limit (ulimit -f) fails with EFBIG, as on a full disk,
// rather than ending the program by SIGXFSZ. Programs started later get the default back.
void ignore_file_size_signal();

}  // namespace process
