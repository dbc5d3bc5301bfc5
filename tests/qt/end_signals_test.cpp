// The program itself, ended by the signals of a logout, of Ctrl+C and of a terminal that closes:
// it closes as when its main window is closed, writing its settings and giving back its port.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/dp_util/container.h"
#include "core/image/shared.h"
#include "sim_unit.h"
#include "support/child.h"
#include "support/scratch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool lock_taken(const fs::path& locks) { return !fs::is_empty(locks); }

void pause_ms(long ms) {
  const timespec t{0, ms * 1'000'000};
  ::nanosleep(&t, nullptr);
}

class EndSignals : public ::testing::TestWithParam<int> {
 protected:
  // Starts the program in the scratch folder, with its own port map and lock folder; as_nobody,
  // as the user "nobody" when the test runs as root. Its standard error goes into a pipe (a file
  // would meet the file-size limit), read by said(); before_exec runs in the child first.
  pid_t start_program(bool as_nobody = false, const std::function<bool()>& before_exec = {}) {
    std::vector<std::string> env = {"GRANIXCFG_PORTS=" + ports.string(),
                                    "GRANIXCFG_LOCK_DIR=" + locks.string(),
                                    "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "GRANIXCFG_", 10) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
        env.push_back(*e);
    if (::pipe2(errors, O_CLOEXEC) != 0) return -1;
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = support::start_child(
        [&] {
          if (::chdir(scratch.dir().c_str()) != 0) return 126;
          if (before_exec && !before_exec()) return 125;
          if (::dup2(errors[1], 2) < 0) return 124;
          char* argv[] = {const_cast<char*>(GRANIXCFG_BIN), nullptr};
          ::execve(GRANIXCFG_BIN, argv, envp.data());
          return 127;
        },
        as_nobody);
    ::close(errors[1]);
    return pid;
  }
  // What the program wrote to its standard error, once it has ended.
  std::string said() {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(errors[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
  }
  ~EndSignals() override {
    if (errors[0] >= 0) ::close(errors[0]);
  }

  // The program takes the signal once it has its handler for it.
  static bool catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0)
        return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1) != 0;
    return false;
  }

  // The unit as COM1 of the program's port map.
  void start_unit() {
    fs::create_directories(ports);
    fs::create_directories(locks);
    ASSERT_TRUE(unit.start());
    ASSERT_TRUE(unit.link_as_com(ports.string(), 1));
  }
  // Sends the signal and expects the program to end as closing its main window does: the
  // settings (the defaults) written, the port's lock given back.
  void end_and_expect_closed(pid_t pid) {
    ASSERT_NO_FATAL_FAILURE(end_and_expect_exit(pid, 30000));
    EXPECT_EQ(support::slurp(scratch.dir() / image::settings_file_name),
              dp_util::sum_file_bytes("0|1|1|0||0|0||"));
    EXPECT_TRUE(fs::is_empty(locks)) << "the lock file stayed";
  }

  // Waits until the program has its handler for the signal of the test, then gives its window's
  // loop a moment to come up.
  void wait_until_caught(pid_t pid) {
    for (int waited = 0; !catches(pid, GetParam()) && waited < 30000; waited += 20) pause_ms(20);
    pause_ms(300);
  }
  // Sends the signal; the program must end within limit_ms by itself, not by a signal.
  void end_and_expect_exit(pid_t pid, int limit_ms = 10000) {
    ASSERT_EQ(::kill(pid, GetParam()), 0);
    const int status = support::wait_child(pid, limit_ms);
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << sigabbrev_np(WTERMSIG(status));
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
  }
  // The names in a folder.
  static std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
  }

  static constexpr uid_t nobody = 65534;
  support::ScratchDir scratch{"granixcfg-signal"};
  int errors[2] = {-1, -1};
  const fs::path ports = scratch.dir() / "ports";
  const fs::path locks = scratch.dir() / "lock";
  sim::Unit unit;
};

TEST_P(EndSignals, CloseTheProgramAsClosingItsMainWindowDoes) {
  ASSERT_NO_FATAL_FAILURE(start_unit());
  const pid_t pid = start_program();
  ASSERT_GT(pid, 0);
  // The port is open once its lock file is there; a loaded machine may take its time.
  for (int waited = 0; !lock_taken(locks) && waited < 30000; waited += 20) pause_ms(20);
  if (!lock_taken(locks)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "the program took no lock";
  }
  // The window's loop is running when the lock is taken; give it a moment to come up.
  pause_ms(300);
  end_and_expect_closed(pid);
}

// The settings file cannot be read: its failure box is open while the main window is being made,
// before the program's loop runs. The signal ends the box, and then the program as well.
TEST_P(EndSignals, CloseTheProgramFromABoxOfTheStart) {
  ASSERT_NO_FATAL_FAILURE(start_unit());
  // The program runs as "nobody", for whom the permission bits hold.
  const fs::path settings = scratch.dir() / image::settings_file_name;
  std::ofstream(settings) << "unreadable";
  for (const fs::path& p : {scratch.dir(), locks, fs::path(unit.slave_path())})
    ASSERT_EQ(::chmod(p.c_str(), 0777), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(settings.c_str(), nobody, nobody), 0);
  }
  ASSERT_EQ(::chmod(settings.c_str(), 0200), 0);
  const pid_t pid = start_program(true);
  ASSERT_GT(pid, 0);
  for (int waited = 0; !catches(pid, GetParam()) && waited < 30000; waited += 20) pause_ms(20);
  end_and_expect_closed(pid);
}

// The settings cannot be written at close: the program runs as "nobody" in a folder that only
// root may write. The signal ends the program all the same, with the failure in one line on its
// standard error, and no box waits for an answer; the port's lock goes.
TEST_P(EndSignals, CloseTheProgramWhenTheSettingsCannotBeWritten) {
  ASSERT_NO_FATAL_FAILURE(start_unit());
  for (const fs::path& p : {locks, fs::path(unit.slave_path())})
    ASSERT_EQ(::chmod(p.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(scratch.dir().c_str(), 0755), 0);
  const std::set<std::string> before = names_in(scratch.dir());
  const pid_t pid = start_program(true);
  ASSERT_GT(pid, 0);
  for (int waited = 0; !lock_taken(locks) && waited < 30000; waited += 20) pause_ms(20);
  EXPECT_TRUE(lock_taken(locks)) << "the program took no lock";
  wait_until_caught(pid);
  ASSERT_NO_FATAL_FAILURE(end_and_expect_exit(pid));
  EXPECT_EQ(names_in(scratch.dir()), before) << "a file was written";
  EXPECT_TRUE(fs::is_empty(locks)) << "the lock file stayed";
  const std::string text = said();
  EXPECT_NE(text.find("File access denied\n"), std::string::npos) << text;
}

// A file-size limit of 0 (ulimit -f 0): the program does not die when it writes its lock at the
// start, nor when it writes its settings at the end. It runs without a lock of its own, the
// previous settings stay whole, no temporary file is left, and the full disk is told on standard
// error.
TEST_P(EndSignals, CloseTheProgramUnderAFileSizeLimitOfNothing) {
  ASSERT_NO_FATAL_FAILURE(start_unit());
  const fs::path settings = scratch.dir() / image::settings_file_name;
  ASSERT_TRUE(dp_util::write_sum_file(settings.string(), "0|2|1|0||0|0||"));
  const std::string previous = support::slurp(settings);
  const std::set<std::string> before = names_in(scratch.dir());
  const pid_t pid = start_program(false, [] {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit fsize{};
    ::getrlimit(RLIMIT_FSIZE, &fsize);
    fsize.rlim_cur = 0;
    return ::setrlimit(RLIMIT_FSIZE, &fsize) == 0;
  });
  ASSERT_GT(pid, 0);
  wait_until_caught(pid);
  ASSERT_NO_FATAL_FAILURE(end_and_expect_exit(pid));
  EXPECT_EQ(support::slurp(settings), previous);
  EXPECT_EQ(names_in(scratch.dir()), before) << "a file was left";
  EXPECT_TRUE(fs::is_empty(locks)) << "a lock file stayed";
  const std::string text = said();
  EXPECT_NE(text.find("Disk full\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(sigabbrev_np(i.param));
                         });

}  // namespace
