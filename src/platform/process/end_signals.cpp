#include "platform/process/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace process {

namespace {

int signal_pipe_write = -1;

void on_end_signal(int) {
  const int saved = errno;
  // A full pipe holds a byte already: nothing is lost.
  [[maybe_unused]] const ssize_t n = ::write(signal_pipe_write, "x", 1);
  errno = saved;
}

}  // namespace

int catch_end_signals() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  signal_pipe_write = fds[1];
  struct sigaction sa {};
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  // Interrupted system calls go on; the loop sees the byte.
  sa.sa_flags = SA_RESTART;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  return fds[0];
}

bool end_signal_arrived(int fd) {
  bool any = false;
  char buf[64];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) any = any || n > 0;
  return any;
}

void ignore_file_size_signal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace process
