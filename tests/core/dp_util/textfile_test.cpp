/*
 * Drives write_text_file and run_program against real files, pipes and child processes in a
 * scratch folder, then reads back what they left on disk. Message boxes go to a headless backend
 * that records them, so a test can tell a reported failure from a silent one. The started programs
 * are mostly small shell scripts that write down their folder and arguments or talk through a
 * fifo, which also shows whether the start waited for them.
 */
#include "core/dp_util/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "support/child.h"
#include "support/headless.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace dp_util {
using support::slurp;

namespace {

class TextFile : public ::testing::Test {
 protected:
  // This title comes back as the caption of the recorded box in FailureIsShownInAPlainBox.
  void SetUp() override {
    forms::Application().set_title("Olvani Vantrel ZK - Konfigurationsprogramm");
  }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  std::string script(const std::string& name, const std::string& body) const {
    return scratch_.script(name, body);
  }
  const std::vector<headless::BoxRecord>& boxes() const { return app_.backend.boxes; }
  headless::HeadlessApp app_;
  support::ScratchDir scratch_{"textfile"};
  // Bound to scratch_ while the fixture is constructed, so it has to stay declared after it.
  const fs::path& dir_ = scratch_.dir();
};

TEST_F(TextFile, WritesTheTextInWindows1252AndNothingMore) {
  EXPECT_TRUE(write_text_file(path("a.csv"), "Prüfung;5°C\r\nTempérature"));
  // The literal is split because a hex escape swallows all hex digits after it: \xFC directly
  // before "fung" would take in the f as well.
  EXPECT_EQ(slurp(path("a.csv")),
            "Pr\xFC"
            "fung;5\xB0"
            "C\r\nTemp\xE9rature");
  // An existing file is replaced; an empty text leaves it empty.
  EXPECT_TRUE(write_text_file(path("a.csv"), ""));
  EXPECT_TRUE(fs::exists(path("a.csv")));
  EXPECT_EQ(fs::file_size(path("a.csv")), 0u);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(TextFile, NameWithoutFolderIsInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is put back before the checks, which
  // use full paths.
  fs::current_path(dir_);
  const bool written = write_text_file("sensor_dump.txt", "x");
  fs::current_path(before);
  EXPECT_TRUE(written);
  EXPECT_EQ(slurp(path("sensor_dump.txt")), "x");
}

TEST_F(TextFile, FailureIsShownInAPlainBox) {
  EXPECT_FALSE(write_text_file(path("no/such/x.txt"), "x"));
  {
    // The text has 16 bytes against a limit of 4. The block confines the limit object's lifetime
    // to this one write.
    support::FileSizeLimit full(4);
    EXPECT_FALSE(write_text_file(path("full.txt"), "longer than four"));
  }
  // An assertion, since the lines below index both records.
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].kind, forms::MsgKind::Plain);
  EXPECT_EQ(boxes()[0].title, "Olvani Vantrel ZK - Konfigurationsprogramm");
  EXPECT_EQ(boxes()[0].text, "Invalid filename");
  EXPECT_EQ(boxes()[1].text, "Disk full");
  EXPECT_FALSE(fs::exists(path("no")));
  EXPECT_FALSE(fs::exists(path("full.txt")));
}

TEST_F(TextFile, APipeOrADeviceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(path("pipe.txt").c_str(), 0666), 0);  // nothing reads it
  fs::create_symlink("/dev/null", path("null.txt"));
  for (const char* name : {"pipe.txt", "null.txt"}) {
    // Opening a fifo for writing can block while it has no reader, so the call runs in a child
    // process. The child has its own copy of the recorded boxes, hence exactly one box for either
    // name, and it reports its verdict as an exit code.
    const int code = support::run_in_child([&] {
      const bool written = write_text_file(path(name), "x");
      return !written && boxes().size() == 1 && boxes()[0].text == "File access denied" ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << name;
  }
}

// The script writes its folder and arguments into report.txt beside itself.
const char* kReport =
    "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$(dirname \"$0\")/report.txt\"\n";

TEST_F(TextFile, ProgramStartsInItsOwnFolderOrTheGivenOne) {
  // Blanks, double quotes and an apostrophe would break a start that pasted the path unquoted into
  // a shell command.
  const std::string prog = script("Programme/Mess \"Tool\" v2/it's.sh", kReport);
  const std::string folder = (dir_ / "Programme/Mess \"Tool\" v2").string();
  const std::string report = folder + "/report.txt";

  run_program(prog, {}, "", true);
  // Waited for: the report is complete on return.
  EXPECT_EQ(slurp(report), folder + "\n");

  fs::create_directory(dir_ / "work");
  // The script overwrites its report, so the text below comes from this run alone. Splitting at
  // the blank would turn [a b] into two lines, and a shell would strip the quotes and cut at the
  // semicolon.
  run_program(prog, {"a b", "\"c\"", "x;y"}, (dir_ / "work").string(), true);
  EXPECT_EQ(slurp(report), (dir_ / "work").string() + "\n[a b]\n[\"c\"]\n[x;y]\n");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(TextFile, PathWithoutFolderStartsInTheCurrentFolder) {
  script("tool.sh", kReport);
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  run_program("tool.sh", {}, "", true);
  fs::current_path(before);
  EXPECT_EQ(slurp(path("report.txt")), dir_.string() + "\n");
}

TEST_F(TextFile, FailingOrMissingProgramsAreSilent) {
  run_program("/bin/false", {}, "", true);
  run_program("/bin/true", {}, "", true);
  run_program("", {}, "", true);
  run_program(path("missing program"), {}, "", true);
  // Without waiting there is no exit status to look at, and a failed start must still show no box.
  run_program(path("missing program"), {}, "", false);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(TextFile, WithoutWaitReturnsWhileTheProgramRuns) {
  const std::string fifo = path("go");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Reads one line from the fifo and sends it back through it.
  const std::string prog = script("wait.sh", "read x < \"$1\"; echo \"$x back\" > \"$1\"\n");
  std::promise<void> returned;
  std::atomic<bool> released_late{false};
  // Only if the start waited: let the program end after a while so the failure is reported
  // rather than hanging.
  std::thread guard([&, f = returned.get_future()] {
    if (f.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return;
    released_late = true;
    std::ofstream(fifo) << "late\n";
  });
  run_program(prog, {fifo}, "", false);
  returned.set_value();
  // Joined before the assertion, which can leave the test: destroying a thread that is still
  // joinable terminates the process.
  guard.join();
  ASSERT_FALSE(released_late) << "the start waited for the program";
  // The program still runs: each open blocks until it has the other end.
  std::ofstream(fifo) << "go\n";
  std::string answer;
  std::getline(std::ifstream(fifo), answer);
  EXPECT_EQ(answer, "go back");
}

}  // namespace
}  // namespace dp_util
