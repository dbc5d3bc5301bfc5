#pragma once
// A print scheduler of the test's own: its configuration, spool, logs and socket in a folder of
// the test, its queues on the generic PDF driver writing what they print into PDF files there.
// While it lives, the print clients of the process and the commands it runs (libcups, lpadmin,
// lpoptions, cupsreject, ...) talk to it alone and keep their options in that folder.
//
// libcups reads the server's name, its client folder and HOME once per thread, at the thread's
// first print call: the scheduler must be up before the process's first print.

#include <cups/ipp.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "raw_pty.h"
#include "support/scratch.h"

namespace print_server {

// A job of a queue as the scheduler holds it.
struct Job {
  int id;
  ipp_jstate_t state;
};

class PrintServer {
 public:
  // Starts the scheduler and waits until it takes connections; ok() tells whether it came up.
  PrintServer();
  // Stops the scheduler; the environment comes back as it was.
  ~PrintServer();
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  bool ok() const { return up_; }
  // The scheduler's process, and the folder that holds all of it.
  pid_t pid() const { return pid_; }
  const std::filesystem::path& dir() const { return dir_.dir(); }
  // Adds the queue, accepting and enabled, on the generic PDF driver with paper (a name of its
  // driver, "A4", "Letter") as its default; what it prints goes to pdf(queue).
  bool add_queue(const std::string& queue, const std::string& paper);
  std::string pdf(const std::string& queue) const;
  // Runs a command of the print clients (its output goes to the log); true when it succeeded.
  bool run(const std::string& command);
  // The queue's jobs, finished or not, oldest first.
  std::vector<Job> jobs(const std::string& queue) const;
  // The file of a job as the queue took it, while the job has not been printed.
  std::string document(int job) const;
  // Waits until no job of the queue is pending, held or processing, at most limit_ms; true when
  // none is.
  bool wait_idle(const std::string& queue, int limit_ms = 60000) const;
  // The scheduler's log and what the commands printed, for the messages of failed checks.
  std::string log() const;

 private:
  support::ScratchDir dir_{"granixcfg-cups"};
  sim::SavedEnv server_{"CUPS_SERVER"}, root_{"CUPS_SERVERROOT"}, home_{"HOME"},
      printer_{"PRINTER"}, lpdest_{"LPDEST"};
  pid_t pid_ = -1;
  bool up_ = false;
};

}  // namespace print_server
