#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/report.h"
#include "core/image/shared.h"
#include "pdf_text.h"
#include "print_server.h"
#include "qt/qt_backend.h"
#include "qt_user.h"
#include "raw_pty.h"
#include "support/child.h"
#include "support/main_on_defaults.h"
#include "support/program_fixture.h"
#include "support/scratch.h"

using namespace forms;
using main_form::Main_Form;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The report printed on the default queue of a scheduler of the tests' own, as the user prints it
// with the main window's button, on a window of five calibration points a sensor (two pages). One
// scheduler serves every test, since libcups keeps the folders it read first; each test has a new
// default queue.
class PrintQueue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new print_server::PrintServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    static int queues = 0;
    queue = "vkd" + std::to_string(++queues);
    ASSERT_TRUE(server->ok()) << server->log();
    setenv("TMPDIR", temp.dir().c_str(), 1);
    ASSERT_TRUE(server->add_queue(queue, "A4")) << server->log();
    // The default of the server and of the options file, which keeps the default queue it was
    // last written with.
    ASSERT_TRUE(server->run("lpadmin -d " + queue)) << server->log();
    ASSERT_TRUE(server->run("lpoptions -d " + queue)) << server->log();
    // The port map names no device: the window opens no port.
    for (int n = 1; n <= 4; ++n)
      std::filesystem::create_symlink(
          dir.path() / "no-such-device",
          std::filesystem::path(port_map.path()) / ("COM" + std::to_string(n)));
    image::reset_shared_data();
    main_form::language = 0;
    Application().set_backend(std::make_unique<qtui::QtBackend>());
    granix_cfg::create_windows(link);
    support::defaults_into_images();
    image::sensor_type() = 0;
    image::calib_regs[2] = 5;  // five points per sensor
    Main_Form->adapt_form();
    Main_Form->show_params();
    Main_Form->show();
    QApplication::processEvents();
  }
  // Whatever became of the prints, no file of theirs is left in the temporary folder.
  void TearDown() override {
    Application().set_backend(nullptr);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(temp.dir()))
      if (e.path().filename().string().starts_with("granixcfg-print")) left.push_back(e.path());
    EXPECT_THAT(left, ::testing::IsEmpty());
  }

  // Clicks the print button through the window system; the texts of the boxes it brought up.
  static std::vector<std::string> print() {
    qt_user::BoxAnswerer answers;
    qt_user::click_through_window(*Main_Form->cmd_print);
    return answers.texts;
  }

  static print_server::PrintServer* server;
  sim::SavedEnv tmpdir{"TMPDIR"};
  support::ScratchDir temp{"granixcfg-tmp"};
  std::string queue;
  support::TempDir dir;
  sim::PortMapDir port_map;
  serial_if::link link;
};

print_server::PrintServer* PrintQueue::server = nullptr;

TEST_F(PrintQueue, RefusedJobIsShownInAPlainBoxAndNothingIsQueued) {
  ASSERT_TRUE(server->run("cupsreject " + queue)) << server->log();
  // The queue's answer, in the language of the print server ("Destination ... is not accepting
  // jobs.").
  EXPECT_THAT(print(), ElementsAre(AllOf(StartsWith("Printing failed: "), HasSubstr(queue))));
  EXPECT_TRUE(server->jobs(queue).empty());
  // Once the queue takes jobs again, the next print goes out without a box.
  ASSERT_TRUE(server->run("cupsaccept " + queue)) << server->log();
  EXPECT_TRUE(print().empty());
  ASSERT_TRUE(server->wait_idle(queue)) << server->log();
  ASSERT_EQ(server->jobs(queue).size(), 1u);
  EXPECT_EQ(server->jobs(queue)[0].state, IPP_JSTATE_COMPLETED) << server->log();
}

TEST_F(PrintQueue, NoDefaultQueueIsShownInAPlainBox) {
  ASSERT_TRUE(server->run("lpadmin -x " + queue)) << server->log();
  EXPECT_THAT(print(), ElementsAre("There is no default printer currently selected"));
}

// The job is drawn into a file before it goes to the queue; a disk too full for it loses the job.
TEST_F(PrintQueue, JobThatCannotBeWrittenWholeIsShownInAPlainBoxAndNothingIsQueued) {
  std::vector<std::string> boxes;
  {
    support::FileSizeLimit full_disk(4096);
    boxes = print();
  }
  EXPECT_THAT(boxes, ElementsAre("Printing failed: the print job could not be written in full"));
  EXPECT_TRUE(server->jobs(queue).empty());
}

TEST_F(PrintQueue, PausedQueueKeepsTheJobWithoutABox) {
  ASSERT_TRUE(server->run("cupsdisable " + queue)) << server->log();
  EXPECT_TRUE(print().empty());
  std::vector<print_server::Job> jobs = server->jobs(queue);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_PENDING);
  EXPECT_FALSE(std::filesystem::exists(server->pdf(queue)));
  // Resumed, the queue prints the job it kept.
  ASSERT_TRUE(server->run("cupsenable " + queue)) << server->log();
  ASSERT_TRUE(server->wait_idle(queue)) << server->log();
  jobs = server->jobs(queue);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << server->log();
  EXPECT_FALSE(pdf_text::pdf_pages(server->pdf(queue)).empty());
}

// The paper as the queue's driver or the user's options give it, and the part of it the driver
// prints on, in points from the page's top left.
struct Paper {
  const char* what;
  std::string queue_default, user_option;  // no user option: ""
  double width, height;
  double left, top, right, bottom;
};

// Every page comes out on the queue's paper and every line of the report on its printable area,
// page after page.
TEST_F(PrintQueue, ReportIsLaidOutOnTheQueuesPaperWithinItsPrintableArea) {
  const Paper papers[] = {
      {"A4 by the queue", "A4", "", 595, 842, 18, 36, 577, 806},
      {"Letter by the queue", "Letter", "", 612, 792, 18, 36, 594, 756},
      {"Letter by the user's options over an A4 queue", "A4", "Letter", 612, 792, 18, 36, 594, 756},
  };
  for (const Paper& p : papers) {
    SCOPED_TRACE(p.what);
    const std::string media = p.user_option.empty() ? " -r media" : " -o media=" + p.user_option;
    ASSERT_TRUE(server->run("lpadmin -p " + queue + " -o PageSize=" + p.queue_default))
        << server->log();
    ASSERT_TRUE(server->run("lpoptions -p " + queue + media)) << server->log();
    std::filesystem::remove(server->pdf(queue));
    EXPECT_TRUE(print().empty());
    ASSERT_TRUE(server->wait_idle(queue)) << server->log();
    ASSERT_EQ(server->jobs(queue).back().state, IPP_JSTATE_COMPLETED) << server->log();

    const auto pages = pdf_text::pdf_pages(server->pdf(queue));
    ASSERT_GE(pages.size(), 2u);
    for (const auto& [w, h] : pages) {
      EXPECT_NEAR(w, p.width, 0.5);
      EXPECT_NEAR(h, p.height, 0.5);
    }
    const std::vector<dp_util::report_line> want = pdf_text::report_lines_with_text();
    const std::vector<pdf_text::PdfLine> lines = pdf_text::pdf_lines(server->pdf(queue));
    ASSERT_EQ(lines.size(), want.size() + 1);
    EXPECT_EQ(lines[0].text, pdf_text::words(dp_util::report_heading()));
    for (std::size_t i = 1; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].text, pdf_text::words(want[i - 1].text));
    for (const pdf_text::PdfLine& l : lines) {
      SCOPED_TRACE(l.text);
      EXPECT_GE(l.x_min, p.left);
      EXPECT_GE(l.y_min, p.top);
      EXPECT_LE(l.x_max, p.right);
      EXPECT_LE(l.y_max, p.bottom);
    }
  }
}

// The user's options for the default queue, or for the instance of it that is the default, go with
// the job as the print commands send them: two pages of the report on one sheet.
TEST_F(PrintQueue, UsersOptionsOfTheDefaultQueueOrInstanceGoWithTheJob) {
  for (const std::string& dest : {queue, queue + "/two-up"}) {
    SCOPED_TRACE(dest);
    ASSERT_TRUE(server->run("lpoptions -p " + dest + " -o number-up=2")) << server->log();
    ASSERT_TRUE(server->run("lpoptions -d " + dest)) << server->log();
    std::filesystem::remove(server->pdf(queue));
    EXPECT_TRUE(print().empty());
    ASSERT_TRUE(server->wait_idle(queue)) << server->log();
    ASSERT_EQ(server->jobs(queue).back().state, IPP_JSTATE_COMPLETED) << server->log();
    EXPECT_EQ(pdf_text::pdf_pages(server->pdf(queue)).size(), 1u);
    ASSERT_TRUE(server->run("lpoptions -p " + dest + " -r number-up")) << server->log();
  }
}

// Every report, of every layout of the pages in every language, as the program hands it to a paused
// queue of either paper: each line of it on the printable area. The queue prints what it takes
// where it lies, as the test above shows.
TEST_F(PrintQueue, EveryReportLiesWithinThePrintableAreaOfA4AndLetter) {
  const Paper papers[] = {
      {"A4", "A4", "", 595, 842, 18, 36, 577, 806},
      {"Letter", "Letter", "", 612, 792, 18, 36, 594, 756},
  };
  ASSERT_TRUE(server->run("cupsdisable " + queue)) << server->log();
  for (const Paper& p : papers) {
    ASSERT_TRUE(server->run("lpadmin -p " + queue + " -o PageSize=" + p.queue_default))
        << server->log();
    for (const pdf_text::Layout& layout : pdf_text::every_layout()) {
      for (int lang : {0, 1, 2}) {
        SCOPED_TRACE(std::string(p.what) + ", type " + std::to_string(layout.type) + " method " +
                     std::to_string(layout.method) + " language " + std::to_string(lang));
        pdf_text::lay_out(layout, lang);
        ASSERT_TRUE(print().empty());
        const std::vector<print_server::Job> jobs = server->jobs(queue);
        ASSERT_FALSE(jobs.empty());
        const std::string pdf = server->document(jobs.back().id);
        const std::vector<pdf_text::PdfLine> lines = pdf_text::pdf_lines(pdf);
        EXPECT_EQ(lines.size(), pdf_text::report_lines_with_text().size() + 1);
        for (const pdf_text::PdfLine& l : lines) {
          SCOPED_TRACE(l.text);
          EXPECT_NEAR(l.page_width, p.width, 0.5);
          EXPECT_NEAR(l.page_height, p.height, 0.5);
          EXPECT_GE(l.x_min, p.left);
          EXPECT_GE(l.y_min, p.top);
          EXPECT_LE(l.x_max, p.right);
          EXPECT_LE(l.y_max, p.bottom);
        }
      }
    }
    ASSERT_TRUE(server->run("cancel -a " + queue)) << server->log();
  }
}

// Whether the process has ended: gone, or ended and not yet collected by its new parent.
bool ended(pid_t pid) {
  const std::string stat = support::slurp("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || stat.compare(paren, 3, ") Z") == 0;
}

// A test process that dies (a crash, a time-out's kill) leaves no scheduler of its own running.
TEST(PrintServerLife, SchedulerEndsWhenTheTestProcessDies) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t test = support::start_child([&] {
    print_server::PrintServer server;
    const pid_t pid = server.pid();
    const std::string dir = server.dir().string();
    if (::write(fds[1], &pid, sizeof pid) != sizeof pid) return 1;
    if (::write(fds[1], dir.c_str(), dir.size()) != static_cast<ssize_t>(dir.size())) return 1;
    ::kill(::getpid(), SIGKILL);
    return 0;
  });
  ::close(fds[1]);
  pid_t scheduler = -1;
  ASSERT_EQ(::read(fds[0], &scheduler, sizeof scheduler), static_cast<ssize_t>(sizeof scheduler));
  char dir[4096];
  const ssize_t n = ::read(fds[0], dir, sizeof dir);
  ::close(fds[0]);
  ASSERT_GT(n, 0);
  ASSERT_NE(support::wait_child(test, 20000), -1);
  ASSERT_GT(scheduler, 0);
  bool gone = false;
  for (int waited = 0; !gone && waited < 10000; waited += 20) {
    gone = ended(scheduler);
    if (!gone) ::usleep(20000);
  }
  EXPECT_TRUE(gone);
  if (!gone) ::kill(scheduler, SIGKILL);
  std::filesystem::remove_all(std::string(dir, static_cast<std::size_t>(n)));
}

}  // namespace
