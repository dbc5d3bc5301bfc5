/*
 * Starts real programs and shell scripts and checks what the child receives and how its end is
 * reported. start() returns without waiting, with a pid above 0, or with pid -1 and an errno value
 * in error. wait_for_exit() then blocks for that pid and gives the exit code, 128 plus the number
 * of the signal that ended it, or -1 when it was already collected. Scripts report through a file
 * in the scratch folder, which is read only after the wait, when it is complete.
 */
#include "platform/process/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "support/scratch.h"

namespace fs = std::filesystem;

namespace process {
using support::slurp;

namespace {

class Process : public ::testing::Test {
 protected:
  std::string script(const std::string& name, const std::string& body) const {
    return scratch_.script(name, body);
  }
  support::ScratchDir scratch_{"process"};
  // Refers into scratch_, so it must be declared after it.
  const fs::path& dir_ = scratch_.dir();
};

TEST_F(Process, ExitCodesOfTrueAndFalse) {
  const start_result t = start("/bin/true", {}, "");
  ASSERT_GT(t.pid, 0);
  EXPECT_EQ(wait_for_exit(t.pid), 0);
  const start_result f = start("/bin/false", {}, "");
  ASSERT_GT(f.pid, 0);
  EXPECT_EQ(wait_for_exit(f.pid), 1);
  EXPECT_EQ(wait_for_exit(f.pid), -1);  // already collected
}

TEST_F(Process, StartFailures) {
  struct Case {
    std::string program, dir;
    int error;
  } cases[] = {
      {"", "", ENOENT},
      {(dir_ / "missing").string(), "", ENOENT},
      {"/bin/true", (dir_ / "no folder").string(), ENOENT},
      {dir_.string(), "", EACCES},
  };
  // A missing working folder fails the start with ENOENT just as a missing program does, even for
  // /bin/true; a folder given as the program yields EACCES.
  for (const Case& c : cases) {
    const start_result r = start(c.program, {}, c.dir);
    EXPECT_EQ(r.pid, -1) << c.program << " in " << c.dir;
    EXPECT_EQ(r.error, c.error) << c.program << " in " << c.dir;
  }
}

TEST_F(Process, PathAndArgumentsReachTheProgramAsTheyStand) {
  const std::string prog = script("a b/it's \"the\" tool;$x.sh",
                                  "out=\"$1\"; shift\n"
                                  "{ pwd; echo \"$0\"; for a in \"$@\"; do echo \"[$a]\"; done; } "
                                  "> \"$out\"\n");
  const fs::path out = dir_ / "out.txt";
  fs::create_directory(dir_ / "work dir");
  // The script shifts off the first argument, its output file, and prints the rest. A shell in
  // between would split "two words", expand $HOME and *, and run what follows the semicolon.
  const std::vector<std::string> args{out.string(), "two words",  "\"quoted\"", "'single'",
                                      "$HOME",      "; rm -rf x", "*",          ""};
  const start_result r = start(prog, args, (dir_ / "work dir").string());
  ASSERT_GT(r.pid, 0) << r.error;
  EXPECT_EQ(wait_for_exit(r.pid), 0);
  EXPECT_EQ(slurp(out), (dir_ / "work dir").string() + "\n" + prog +
                            "\n[two words]\n[\"quoted\"]\n['single']\n[$HOME]\n[; rm -rf x]\n"
                            "[*]\n[]\n");
}

TEST_F(Process, RelativePathIsTakenFromTheCallersFolderBeforeTheChildMoves) {
  script("bin/tool", "pwd > \"$1\"\n");
  fs::create_directory(dir_ / "elsewhere");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  // Looked up after the move, the path would mean elsewhere/bin/tool, which does not exist.
  const start_result r =
      start("bin/tool", {(dir_ / "out").string()}, (dir_ / "elsewhere").string());
  // The current folder belongs to the whole process, so it is restored before an ASSERT can leave
  // the test.
  fs::current_path(before);
  ASSERT_GT(r.pid, 0) << r.error;
  EXPECT_EQ(wait_for_exit(r.pid), 0);
  EXPECT_EQ(slurp(dir_ / "out"), (dir_ / "elsewhere").string() + "\n");
}

TEST_F(Process, ChildGetsNoDescriptorButTheStandardOnesAndDefaultSignals) {
  // Opened without close-on-exec, as a serial port or log file might be.
  const int fd = ::open((dir_ / "held").c_str(), O_WRONLY | O_CREAT, 0600);
  // 0 to 2 are the standard descriptors, which the child does get.
  ASSERT_GE(fd, 3);
  const std::string prog =
      script("check.sh", "if [ -e /proc/self/fd/" + std::to_string(fd) +
                             " ]; then echo inherited; else echo closed; fi > \"$1\"\n"
                             "kill -$2 $$\n");
  // The program ignores a file-size limit's signal; a program it starts must not.
  for (const int sig : {SIGTERM, SIGXFSZ}) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(sig, &ignore, &old);
    // An ignored signal stays ignored across exec unless it is reset in the child. The script then
    // sends itself the signal, so SIGTERM must give 128 + 15 = 143.
    const start_result r = start(prog, {(dir_ / "out").string(), std::to_string(sig)}, "");
    ::sigaction(sig, &old, nullptr);
    ASSERT_GT(r.pid, 0) << r.error;
    // A signal ignored in the caller would let the script run on to exit 0.
    EXPECT_EQ(wait_for_exit(r.pid), 128 + sig) << sigabbrev_np(sig);
    EXPECT_EQ(slurp(dir_ / "out"), "closed\n");
  }
  ::close(fd);
}

TEST_F(Process, StartReturnsWhileTheProgramRuns) {
  const fs::path fifo = dir_ / "go";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string prog = script("wait.sh", "read x < \"$1\"; exit 7\n");
  const start_result r = start(prog, {fifo.string()}, "");
  // Checked before the fifo is opened: without a child to read it, that open would never return.
  ASSERT_GT(r.pid, 0) << r.error;
  // Opening the fifo blocks until the running child opens it for reading.
  std::ofstream(fifo) << "go\n";
  EXPECT_EQ(wait_for_exit(r.pid), 7);
}

}  // namespace
}  // namespace process
