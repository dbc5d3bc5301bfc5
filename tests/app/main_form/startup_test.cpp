#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/container.h"
#include "core/image/defaults.h"
#include "core/image/shared.h"
#include "platform/rtl/files.h"
#include "support/child.h"
#include "support/program_fixture.h"
#include "support/scratch.h"

using namespace image;
using main_form::Main_Form;

namespace {

class StartUp : public support::ProgramTest {};

TEST_F(StartUp, WithoutSettingsFileTakesTheDefaultsAndWritesThemAtExit) {
  start_program();
  EXPECT_EQ(link_settings.com_index, 0);
  EXPECT_EQ(link_settings.baud_index, 1);
  EXPECT_EQ(link.device_address, 1);
  EXPECT_EQ(main_form::language, 0);
  EXPECT_EQ(log_file_name, "");
  EXPECT_EQ(log_rate_index, 0);
  EXPECT_EQ(sensor_type(), 0);
  EXPECT_EQ(Main_Form->cmb_com->text(), "COM 1");
  EXPECT_EQ(Main_Form->cmb_baud->text(), "9600");
  EXPECT_EQ(Main_Form->cmb_addr->text(), "1");
  EXPECT_EQ(Main_Form->cmb_srate->text(), "1/s");
  EXPECT_EQ(Main_Form->cmb_dev_adr->count(), 255);
  EXPECT_EQ(Main_Form->cmb_dev_adr->items().back(), "255");
  EXPECT_EQ(fw_version(), 630);
  EXPECT_FALSE(params_valid);
  // No unit on the port: the device commands stay disabled, and nothing was said.
  EXPECT_FALSE(port_open);
  EXPECT_FALSE(Main_Form->cmd_read->enabled());
  EXPECT_FALSE(Main_Form->cmd_write->enabled());
  EXPECT_TRUE(user.boxes().empty());
  // The first refresh ticks the init-screen box, whose handler stores 1 for the default 40.
  for (int i = 0; i < param_count; ++i)
    EXPECT_EQ(param_regs[i], i == 34 ? 1 : param_defaults[i]) << i;
  for (int i = 0; i < calib_count; ++i) EXPECT_EQ(calib_regs[i], calib_defaults[i]) << i;
  EXPECT_EQ(Main_Form->pagecontrol1->active_page(), Main_Form->pagecontrol1->pages().front());

  close_program();
  EXPECT_EQ(read_settings(), "0|1|1|0||0|0||");
  const std::string bytes = support::slurp(settings_file_name);
  EXPECT_EQ(bytes.substr(0, 15), "0|1|1|0||0|0||\x1a");
}

// A settings text and the values expected once it has been read and corrected.
struct SettingsCase {
  const char* text;
  int com, baud, address, language, rate, sensor;
  const char* log_file;
};

// GoogleTest builds the test names from this output through PrintToStringParamName. Names may hold
// only letters, digits and underscores and must differ, so the log path is left out and each row
// needs its own combination of numbers.
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << "Com" << c.com << "_Baud" << c.baud << "_Address" << c.address << "_Language" << c.language
      << "_Rate" << c.rate << "_Sensor" << c.sensor;
}

class SettingsCorrections : public support::ProgramTest,
                            public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsCorrections, FieldsAreReadAndCorrected) {
  const SettingsCase& c = GetParam();
  write_settings(c.text);
  start_program();
  EXPECT_EQ(link_settings.com_index, c.com);
  EXPECT_EQ(link_settings.baud_index, c.baud);
  EXPECT_EQ(link.device_address, c.address);
  EXPECT_EQ(main_form::language, c.language);
  EXPECT_EQ(log_rate_index, c.rate);
  EXPECT_EQ(sensor_type(), c.sensor);
  EXPECT_EQ(log_file_name, c.log_file);
  EXPECT_EQ(Main_Form->txt_file->text(), c.log_file);
  EXPECT_EQ(Main_Form->txt_file->hint(), c.log_file);
  EXPECT_EQ(Main_Form->cmb_com->item_index(), c.com);
  EXPECT_EQ(Main_Form->cmb_baud->item_index(), c.baud);
  EXPECT_EQ(Main_Form->cmb_addr->item_index(), c.address - 1);
  EXPECT_EQ(Main_Form->cmb_srate->item_index(), c.rate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsCorrections,
    ::testing::Values(
        SettingsCase{"2|3|17|1|/tmp/log.csv|4|5|/usr/bin/true|", 2, 3, 17, 1, 4, 5, "/tmp/log.csv"},
        SettingsCase{"0|7|1|0||0|0||", 0, 3, 1, 0, 0, 0, ""},       // baud above the list
        SettingsCase{"0|1|1|5||0|0||", 0, 1, 1, 0, 0, 0, ""},       // unknown language
        SettingsCase{"250|1|1|0||0|0||", 99, 1, 1, 0, 0, 0, ""},    // COM above COM100
        SettingsCase{"0|1|1|0||0|12||", 0, 1, 1, 0, 0, 12, ""},     // any sensor type is taken
        SettingsCase{"-3|-1|0|-1||-2|0||", 0, 0, 1, 0, 0, 0, ""},   // below the ranges
        SettingsCase{"0|1|999|2||42|0||", 0, 1, 255, 2, 8, 0, ""},  // above the ranges
        SettingsCase{"x|$2|0x10|||||", 0, 2, 16, 0, 0, 0, ""},      // unreadable and hex fields
        SettingsCase{"1|2", 1, 2, 1, 0, 0, 0, ""},                  // truncated: the rest defaults
        SettingsCase{"1|2|3|1|a|1|1|b|extra|fields|", 1, 2, 3, 1, 1, 1, "a"}),
    ::testing::PrintToStringParamName());

TEST_F(StartUp, HandEditedSettingsFileIsIgnoredAsAWhole) {
  write_settings("3|2|7|1||0|0||");
  // A text editor changed a field: the checksum no longer fits.
  std::string bytes = support::slurp(settings_file_name);
  bytes[0] = '4';
  std::ofstream(settings_file_name, std::ios::binary | std::ios::trunc) << bytes;
  start_program();
  EXPECT_EQ(link_settings.com_index, 0);
  EXPECT_EQ(link.device_address, 1);
  EXPECT_EQ(main_form::language, 0);
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(StartUp, SettingsFileFollowsTheCurrentFolder) {
  start_program();
  // Gives the file a baud field of 3, which tells it from one holding the defaults.
  Main_Form->cmb_baud->set_item_index(3);
  Main_Form->apply_port();
  support::TempDir other;  // a configuration file elsewhere made that folder current
  close_program();
  // The file name is relative and resolved at exit, so the file lands in the folder that is
  // current then, not in the one the program started in.
  EXPECT_TRUE(std::filesystem::exists(other.path() / settings_file_name));
  EXPECT_EQ(read_settings(), "0|3|1|0||0|0||");
}

TEST_F(StartUp, PortPickReopensTheLinkWithAllThreeSettings) {
  start_unit();
  start_program();
  EXPECT_TRUE(port_open);
  EXPECT_TRUE(Main_Form->cmd_read->enabled());
  EXPECT_FALSE(Main_Form->cmd_write->enabled());  // no parameter set yet
  user.pick(*Main_Form->cmb_com, "COM 2");        // nothing behind COM 2
  EXPECT_FALSE(port_open);
  EXPECT_FALSE(Main_Form->cmd_read->enabled());
  EXPECT_EQ(link_settings.com_index, 1);
  user.pick(*Main_Form->cmb_com, "COM 1");
  user.pick(*Main_Form->cmb_addr, "17");
  EXPECT_TRUE(port_open);
  EXPECT_EQ(link.device_address, 17);
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(StartUp, PortHeldByAnotherProgramLeavesTheCommandsDisabled) {
  sim::Unit& u = start_unit();
  // Another program holds the device (its lock, which even root respects).
  int fd = ::open(u.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // An flock lock belongs to one opening of the file, so it also blocks a second opening within
  // this same process. LOCK_NB makes a conflict fail here instead of waiting.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  start_program();
  EXPECT_FALSE(port_open);
  EXPECT_FALSE(Main_Form->cmd_read->enabled());
  EXPECT_TRUE(user.boxes().empty());
  ::close(fd);
}

// The port map's entry for the open port goes (ln -sf leaves a moment without one) or leads to
// another unit, while the unit the port was opened on still runs. A pick of another baud rate or
// of the address reopens the port on that unit; only a pick in the COM list looks at the entry
// anew.
struct EntryCase {
  const char* name;
  bool repointed;  // false: the entry is gone
  bool baud;       // false: the address list is picked
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class ReopenOnPick : public support::ProgramTest,
                     public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ReopenOnPick, BaudOrAddressPickStaysOnTheDeviceTheCommandsWereTalkingTo) {
  const EntryCase& c = GetParam();
  sim::Unit& chosen = start_unit();
  sim::Unit other;
  ASSERT_TRUE(other.start());
  start_program();
  std::filesystem::remove(ports / "COM1");
  if (c.repointed) {
    ASSERT_TRUE(other.link_as_com(ports.string(), 1));
  }
  if (c.baud)
    user.pick(*Main_Form->cmb_baud, "19200");
  else
    user.pick(*Main_Form->cmb_addr, "1");
  EXPECT_TRUE(port_open);
  chosen.clear_requests();
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
  EXPECT_EQ(chosen.requests().size(), 5u);
  EXPECT_TRUE(other.requests().empty()) << "the other unit was asked";
  if (!c.repointed) return;
  // Picked in the COM list: the port is chosen anew, on what the entry names now.
  user.pick(*Main_Form->cmb_com, "COM 1");
  chosen.clear_requests();
  other.clear_requests();
  user.click(*Main_Form->cmd_read);
  EXPECT_TRUE(chosen.requests().empty());
  EXPECT_EQ(other.requests().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Entries, ReopenOnPick,
                         ::testing::Values(EntryCase{"BaudEntryGone", false, true},
                                           EntryCase{"AddressEntryGone", false, false},
                                           EntryCase{"BaudEntryRepointed", true, true},
                                           EntryCase{"AddressEntryRepointed", true, false}),
                         ::testing::PrintToStringParamName());

}  // namespace

namespace {

TEST_F(StartUp, ResizingTheWindowKeepsTheProgressBarAboveTheBottom) {
  start_program();
  Main_Form->user_resized(1200, 800);
  // In the status line, which lies along the window's new foot.
  EXPECT_EQ(Main_Form->stb_stat->top(), 800 - 22);
  EXPECT_EQ(Main_Form->pgb_main->top(), 800 - 22 + 2);
}

// The settings file as something else than a regular file: the window comes up at once with the
// file failure shown, and the defaults apply. Exit codes: 0 as expected, else 1 + boxes shown.
TEST_F(StartUp, ASettingsFileThatIsNoRegularFileIsRefusedAtOnce) {
  // Starting in a child process keeps the started program out of this one, so the same check can
  // run for the pipe and for the device. The baud index of 1 shows that the defaults apply.
  const auto start_refused = [&] {
    return support::run_in_child([&] {
      start_program();
      const auto& b = user.boxes();
      const bool ok = b.size() == 1 && b[0].text == "File access denied" && Main_Form->visible() &&
                      link_settings.baud_index == 1;
      return ok ? 0 : 1 + static_cast<int>(b.size());
    });
  };
  ASSERT_EQ(::mkfifo(settings_file_name, 0666), 0);
  // A writer that never writes: a read would wait for it for ever.
  const int writer = ::open(settings_file_name, O_RDWR | O_NONBLOCK);
  // On Linux O_RDWR opens a pipe without waiting for a partner, and while this descriptor is open
  // a reader gets no end of file.
  ASSERT_GE(writer, 0);
  EXPECT_EQ(start_refused(), 0) << "pipe";
  ::close(writer);
  std::filesystem::remove(settings_file_name);
  // This device delivers zeros without end, so reading up to the end of the file would never
  // finish.
  std::filesystem::create_symlink("/dev/zero", settings_file_name);
  EXPECT_EQ(start_refused(), 0) << "/dev/zero";
}

// Another user plants the settings file as a link to a file only root may write, in a folder
// everyone may write; root closes the program there.
TEST_F(StartUp, ASettingsFileThatIsALinkOfAnotherUserIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  const std::string secret = (dir.path() / "secret").string();
  ASSERT_EQ(rtl::write_file_bytes(secret, "root only"), "");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  std::filesystem::create_symlink(secret, settings_file_name);
  ASSERT_EQ(::lchown(settings_file_name, 1234, 1234), 0);
  start_program();
  user.clear_boxes();
  close_program();
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
  EXPECT_EQ(user.boxes()[0].text, "File access denied");
  EXPECT_EQ(support::slurp(secret), "root only");
  EXPECT_TRUE(std::filesystem::is_symlink(settings_file_name));
}

TEST_F(StartUp, ASettingsFileLargerThanAnyTheProgramWritesIsIgnored) {
  // The fields are well formed and baud index 3 differs from the default 1, so the check below
  // shows whether the file was used; its size is what rules it out.
  write_settings("0|3|7|1|" + std::string(10000, 'a') + "|0|0||");
  start_program();
  EXPECT_EQ(link_settings.baud_index, 1);
  EXPECT_TRUE(log_file_name.empty());
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(StartUp, ASettingsFileInAFolderThatMayNotBeEnteredShowsTheFileFailure) {
  write_settings("0|3|7|1||0|0||");
  // Without search permission on the folder, the file in it cannot even be examined, which must
  // count as a failure and not as a missing file. Root would pass over these permission bits.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0), 0);
  const int code = support::run_in_child(
      [&] {
        start_program();
        const auto& b = user.boxes();
        return b.size() == 1 && b[0].text == "File access denied" ? 0
                                                                  : 1 + static_cast<int>(b.size());
      },
      true);
  ::chmod(dir.path().c_str(), 0700);
  // The folder got its rights back before this check, so it can be emptied and removed whatever
  // the result.
  EXPECT_EQ(code, 0);
}

TEST_F(StartUp, WritingTheSettingsIntoAPipeIsRefusedAtOnce) {
  start_program();
  // The pipe is made only after the start, so the single box expected comes from writing at exit
  // and not from reading.
  ASSERT_EQ(::mkfifo(settings_file_name, 0666), 0);
  const int code = support::run_in_child([&] {
    close_program();
    const auto& b = user.boxes();
    return b.size() == 1 && b[0].text == "File access denied" ? 0 : 1 + static_cast<int>(b.size());
  });
  EXPECT_EQ(code, 0);
  // The pipe must still be there, neither removed nor replaced by a new settings file.
  EXPECT_TRUE(std::filesystem::is_fifo(settings_file_name));
}

}  // namespace
