/*
 * Drives the service page of the running program against a simulated unit: the sensor dump, the
 * start of an external program, and the choice of program file, log file and log rate.
 * Service::connect fills the unit's registers, starts the program and opens the page; the tests
 * then click as a user would and look at files, message boxes, dialogs and the global settings.
 * Answers to a file dialog are queued before the click that opens it. Dump contents are compared
 * with text that expected_dump builds from the same register formula the unit was filled with.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/serial_if/port.h"
#include "core/vkd_messages/messages.h"
#include "support/child.h"
#include "support/program_fixture.h"
#include "support/scratch.h"

namespace fs = std::filesystem;
using namespace image;
using main_form::Main_Form;

namespace {

using support::slurp;

// The mask keeps the low 16 bits, so a negative value prints as four digits (-1 gives FFFF) and
// always fits the buffer.
std::string hex(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
  return b;
}

// Register i of the sensor memory holds 0x1000 + 7i; register 5 holds 0xFFFF.
int memory_value(int r) { return r == 5 ? 0xFFFF : 0x1000 + 7 * r; }

// The dump the unit above gives when the blocks in failed did not come.
std::string expected_dump(std::initializer_list<int> failed) {
  std::string s = "Sensor Dump\r\nAddr; +1; +2; +3; +4; +5; +6; +7; +8; +9; +10\r\n";
  // Each row holds ten registers and each block fifty, so addr / 50 names the block a row came
  // from. Failed block 3 therefore blanks the five rows 150 to 190. Row 0 of a good dump begins
  // "0;1000;1007;100E".
  for (int addr = 0; addr < 800; addr += 10) {
    const bool bad = std::find(failed.begin(), failed.end(), addr / 50) != failed.end();
    s += std::to_string(addr);
    for (int j = 0; j < 10; ++j) s += bad ? ";----" : ";" + hex(memory_value(addr + j));
    s += "\r\n";
  }
  return s;
}

class Service : public support::ProgramTest {
 protected:
  // The unit is up and its registers are filled before the program starts, so the program finds it
  // on the port at start-up. The returned reference lets a test add faults or read the request
  // log.
  sim::Unit& connect() {
    sim::Unit& u = start_unit();
    for (int r = 0; r < 800; ++r) u.set_reg(r, static_cast<std::uint16_t>(memory_value(r)));
    start_program();
    user.select_page(*Main_Form->tab_service);
    return u;
  }
  fs::path dump_file() const { return dir.path() / "sensor_dump.txt"; }
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(Service, DumpWritesSixteenBlocksAndMarksTheFailedOne) {
  sim::Unit& u = connect();
  // One bad checksum for the function 3 read that starts at register 150, which is block 3 of the
  // dump.
  u.add_fault({sim::Fault::bad_crc_first, 1, 3, 150});
  const reg_image live = live_regs, param = param_regs, calib = calib_regs;
  const std::string caption = Main_Form->caption();
  std::vector<std::string> panels;
  for (const forms::TStatusPanel& p : Main_Form->stb_stat->panels()) panels.push_back(p.text);
  // The dump sets its own range and start, whatever the bar held before.
  Main_Form->pgb_main->set_range(0, 5);
  Main_Form->pgb_main->set_position(3);
  // Drops the requests made during start-up, so that the list compared below holds just those of
  // the dump.
  u.clear_requests();
  app.backend.cursor_changes.clear();

  user.click(*Main_Form->cmd_sensor_dump);

  EXPECT_EQ(slurp(dump_file()), expected_dump({3}));
  EXPECT_TRUE(user.boxes().empty());
  // Sixteen single attempts of 50 registers, none repeated. The reply with the bad CRC may have
  // begun inside another one: a read of the signature brings the line in step before the next
  // block, whose reply looks alike.
  std::vector<std::array<int, 3>> want;
  for (int k = 0; k < 16; ++k) {
    want.push_back({3, 50 * k, 50});
    if (k == 3) want.push_back({3, 1000, 1});
  }
  std::vector<std::array<int, 3>> reqs;
  for (const sim::Request& r : u.requests()) reqs.push_back({r.function, r.start, r.count});
  EXPECT_EQ(reqs, want);
  // Register 5 holds 0xFFFF, which the raw image keeps as a signed -1 while the dump file shows
  // FFFF.
  EXPECT_EQ(raw_regs[5], -1);
  EXPECT_EQ(raw_regs[799], memory_value(799));
  // Nothing else of the program changes.
  EXPECT_EQ(live_regs, live);
  EXPECT_EQ(param_regs, param);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(Main_Form->caption(), caption);
  for (std::size_t i = 0; i < panels.size(); ++i)
    EXPECT_EQ(Main_Form->stb_stat->panel_text(static_cast<int>(i)), panels[i]) << i;
  EXPECT_FALSE(Main_Form->pgb_main->visible());
  EXPECT_EQ(Main_Form->pgb_main->max(), 16);
  EXPECT_EQ(Main_Form->pgb_main->position(), 16);
  EXPECT_EQ(app.backend.cursor_changes,
            (std::vector<forms::TCursor>{forms::TCursor::crHourGlass, forms::TCursor::crDefault}));
}

TEST_F(Service, DumpWithoutAnswersOrPortHoldsOnlyPlaceholders) {
  sim::Unit& u = connect();
  // Here the fault is not tied to one start address or used up after one reply, so all sixteen
  // blocks fail.
  u.add_fault({sim::Fault::bad_crc_second, -1, 3, -1});
  user.click(*Main_Form->cmd_sensor_dump);
  const std::string all_failed =
      expected_dump({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  EXPECT_EQ(slurp(dump_file()), all_failed);

  u.clear_faults();
  serial_if::close_port(link);
  // Without this the second comparison could pass on the file left by the first dump.
  fs::remove(dump_file());
  user.click(*Main_Form->cmd_sensor_dump);
  EXPECT_EQ(slurp(dump_file()), all_failed);
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Service, DumpFileThatCannotBeWrittenShowsTheFileError) {
  connect();
  // A folder in the file's place makes opening for writing fail even for root, which a read-only
  // file would not.
  fs::create_directory(dump_file());
  user.click(*Main_Form->cmd_sensor_dump);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
  EXPECT_EQ(user.boxes()[0].text, "File access denied");
  EXPECT_FALSE(Main_Form->pgb_main->visible());
  EXPECT_EQ(app.backend.cursor_changes.back(), forms::TCursor::crDefault);
}

TEST_F(Service, ExternalProgramRunsWithThePortReleasedAndTheSamePortAfterwards) {
  connect();
  const int fd = link.port_handle;
  // With -1 the script would look for a descriptor that cannot exist and print "free" whether or
  // not the port was released.
  ASSERT_NE(fd, -1);
  const std::int32_t port = link.serial_port_index, baud = link.serial_baud;
  // The program looks at the descriptor the port had in its parent and records its folder.
  const fs::path folder = dir.path() / "Mess Programme" / "it's \"v2\"";
  fs::create_directories(folder);
  const fs::path prog = folder / "check port.sh";
  // The script writes its working folder first. Then readlink succeeds only if the parent still
  // has that descriptor open; otherwise "free" is written.
  std::ofstream(prog) << "#!/bin/sh\n{ pwd; readlink /proc/$PPID/fd/" << fd
                      << " || echo free; } > \"" << (dir.path() / "seen.txt").string() << "\"\n";
  fs::permissions(prog, fs::perms::owner_all);
  exec_file_name = prog.string();

  user.click(*Main_Form->cmd_exec);

  EXPECT_EQ(slurp(dir.path() / "seen.txt"), folder.string() + "\nfree\n");
  EXPECT_NE(link.port_handle, -1);
  EXPECT_EQ(link.serial_port_index, port);
  EXPECT_EQ(link.serial_baud, baud);
  // An equal port index and baud rate do not prove that the line works, so a full parameter read
  // follows.
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
}

TEST_F(Service, ProgramsThatDoNotStartOrFailShowNothingAndTheLinkStaysUsable) {
  connect();
  // In turn: no name at all, a program that ends with an error, one that succeeds, and a file that
  // does not exist. The port has to be open again after each of them.
  for (const std::string& p : {std::string(), std::string("/bin/false"), std::string("/bin/true"),
                               (dir.path() / "missing tool").string()}) {
    exec_file_name = p;
    user.click(*Main_Form->cmd_exec);
    EXPECT_NE(link.port_handle, -1) << p;
  }
  EXPECT_TRUE(port_open);
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
}

TEST_F(Service, ProgramAndLogFileChoices) {
  connect();
  const fs::path tools = dir.path() / "tools";
  fs::create_directory(tools);
  // Both buttons follow the same rules, so one loop serves them; stored points at the global
  // setting the button changes, edit at the field that shows it.
  struct Case {
    forms::TBitBtn* button;
    forms::TEdit* edit;
    std::string* stored;
    std::string title, filter, ext;
  } cases[] = {
      {Main_Form->cmd_open_exec, Main_Form->txt_file_exec, &exec_file_name, "Execute File",
       "Execute File(*.exe)|*.exe|All Files(*.*)|*.*", "exe"},
      {Main_Form->cmd_file_sel, Main_Form->txt_file, &log_file_name, "Log-Datei",
       vkd_messages::msg_table.msg_log_file_desc + "(*.csv)|*.csv|All Files(*.*)|*.*", "csv"},
  };
  for (const Case& c : cases) {
    // Makes the count of three and the indexes 0 to 2 below refer to this button alone.
    app.backend.dialogs.clear();
    // Nothing chosen yet: the current folder.
    const std::string first = (tools / ("first." + c.ext)).string();
    user.answer_file(first);
    user.click(*c.button);
    EXPECT_EQ(*c.stored, first);
    EXPECT_EQ(c.edit->text(), first);
    EXPECT_EQ(c.edit->hint(), first);
    // Then the folder of the chosen file; a cancel keeps everything.
    user.cancel_file();
    user.click(*c.button);
    EXPECT_EQ(*c.stored, first);
    EXPECT_EQ(c.edit->text(), first);
    // A folder that went away: the current folder again.
    fs::remove_all(tools);
    user.cancel_file();
    user.click(*c.button);
    // Put back for the next button, whose first choice lies in the same folder.
    fs::create_directory(tools);

    ASSERT_EQ(app.backend.dialogs.size(), 3u);
    const std::string here = fs::current_path().string();
    EXPECT_EQ(app.backend.dialogs[0].initial_dir, here);
    // The folder is passed with its trailing slash, unlike the current folder in the other two
    // dialogs.
    EXPECT_EQ(app.backend.dialogs[1].initial_dir, tools.string() + "/");
    EXPECT_EQ(app.backend.dialogs[2].initial_dir, here);
    for (const headless::DialogRecord& d : app.backend.dialogs) {
      EXPECT_TRUE(d.save);
      EXPECT_EQ(d.title, c.title);
      EXPECT_EQ(d.filter, c.filter);
      EXPECT_EQ(d.default_ext, c.ext);
      // The name field starts empty even when a file was chosen before; just the folder is carried
      // over.
      EXPECT_EQ(d.file_name, "");
    }
  }
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Service, LogRateSelectionIsKeptInTheSettings) {
  connect();
  user.pick(*Main_Form->cmb_srate, "5 /Std");
  EXPECT_EQ(log_rate_index, 7);
  user.pick(*Main_Form->cmb_srate, 0);
  EXPECT_EQ(log_rate_index, 0);
  user.pick(*Main_Form->cmb_srate, "20 /Min");
  // The settings are written when the program closes, so they can be read back only after this.
  close_program();
  // The sixth field of the settings: com, baud, address, language, log file, log rate.
  std::string rest = read_settings();
  // Each pass cuts one field and its separator. What is left starts with the log rate, stored as
  // the list index: "20 /Min" is entry 1.
  for (int i = 0; i < 5; ++i) rest.erase(0, rest.find('|') + 1);
  EXPECT_EQ(rest.substr(0, rest.find('|')), "1");
}

TEST_F(Service, ABareNameGetsTheExtensionUnlessItIsAProgramOrALogFilePickedFromTheList) {
  connect();
  const std::string tool = at("tool");
  std::ofstream(tool) << "#!/bin/sh\nexit 0\n";
  fs::permissions(tool, fs::perms::owner_all);
  const fs::path log = dir.path() / "mylog";
  std::ofstream(log) << "kept";
  // picked tells a file selected in the dialog's list from a name typed in. An existing program
  // keeps its bare name either way. A log file keeps it only if it was picked and exists: "mylog"
  // typed becomes "mylog.csv", and "day", picked but absent, becomes "day.csv".
  struct Case {
    forms::TBitBtn* button;
    const std::string* stored;
    std::string chosen;
    bool picked;
    std::string result;
  } cases[] = {
      {Main_Form->cmd_open_exec, &exec_file_name, tool, false, tool},
      {Main_Form->cmd_open_exec, &exec_file_name, tool, true, tool},
      {Main_Form->cmd_open_exec, &exec_file_name, at("new"), false, at("new.exe")},
      {Main_Form->cmd_file_sel, &log_file_name, log.string(), false, log.string() + ".csv"},
      {Main_Form->cmd_file_sel, &log_file_name, log.string(), true, log.string()},
      {Main_Form->cmd_file_sel, &log_file_name, at("day"), true, at("day.csv")},
  };
  for (const Case& c : cases) {
    if (c.picked)
      user.pick_file(c.chosen);
    else
      user.answer_file(c.chosen);
    user.click(*c.button);
    EXPECT_EQ(*c.stored, c.result) << c.chosen << (c.picked ? " picked" : " typed");
  }
  // Choosing an existing log file must not open it for writing or empty it.
  EXPECT_EQ(slurp(log), "kept");
  EXPECT_TRUE(user.boxes().empty());
}

// The settings file holds paths between "|" in Windows-1252: a path it cannot hold exactly is
// refused when chosen, in the language in force, and the previous choice stays.
TEST_F(Service, APathTheSettingsFileCannotHoldIsRefusedWhenChosen) {
  connect();
  const std::string good_exec = at("tool");
  std::ofstream(good_exec) << "#!/bin/sh\n";
  const std::string good_log = at("log.csv");
  user.answer_file(good_exec);
  user.click(*Main_Form->cmd_open_exec);
  user.answer_file(good_log);
  user.click(*Main_Form->cmd_file_sel);
  ASSERT_EQ(log_file_name, good_log);
  struct Lang {
    forms::TMenuItem* item;
    const char* text;
  } langs[] = {
      {Main_Form->Deutsch1,
       "Der gewählte Pfad enthält \"|\" oder ein Zeichen, das die Einstellungsdatei nicht "
       "speichern kann. Bitte einen anderen Pfad wählen."},
      {Main_Form->English1,
       "The chosen path contains \"|\" or a character the settings file cannot hold. Please "
       "choose another path."},
      {Main_Form->Francaise1,
       "Le chemin choisi contient \"|\" ou un caractère que le fichier de paramètres ne peut pas "
       "enregistrer. Veuillez choisir un autre chemin."},
  };
  // In order: the field separator, two characters outside Windows-1252, the character that ends
  // the settings text in the file, and a byte that is not valid UTF-8.
  const std::string bad[] = {at("mess|a.csv"), at("\xC5\x81ukasz.csv"), at("\xE6\x97\xA5.csv"),
                             at("\x1A.csv"), at("bad\xFF.csv")};
  for (const Lang& l : langs) {
    user.right_click(*Main_Form->stb_stat, 450);
    user.choose(*l.item);
    user.select_page(*Main_Form->tab_service);
    for (const std::string& p : bad) {
      for (forms::TBitBtn* b : {Main_Form->cmd_open_exec, Main_Form->cmd_file_sel}) {
        SCOPED_TRACE(p);
        // Each refusal is counted by itself: three languages, five paths and two buttons make
        // thirty boxes in all.
        user.clear_boxes();
        user.answer_file(p);
        user.click(*b);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
        EXPECT_EQ(user.boxes()[0].text, l.text);
      }
      // A refused path must reach neither the stored name nor the field on the page, so both are
      // compared with the last good choice.
      EXPECT_EQ(exec_file_name, good_exec);
      EXPECT_EQ(Main_Form->txt_file_exec->text(), good_exec);
      EXPECT_EQ(log_file_name, good_log);
      EXPECT_EQ(Main_Form->txt_file->text(), good_log);
    }
  }
  // Characters of the code page are fine.
  user.clear_boxes();
  // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
  // and the "be" of "ber" would count as such digits.
  user.answer_file(
      at("\xC3\xBC"
         "ber 5\xC2\xB0.csv"));
  user.click(*Main_Form->cmd_file_sel);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(log_file_name, at("\xC3\xBC"
                              "ber 5\xC2\xB0.csv"));
}

TEST_F(Service, ADumpIntoAPipeIsRefusedAtOnce) {
  connect();
  // Opening a pipe for writing normally waits until someone reads from it, and here nobody does;
  // the dump has to refuse the pipe instead of waiting.
  ASSERT_EQ(::mkfifo(dump_file().c_str(), 0666), 0);
  serial_if::close_port(link);  // placeholders only: the dump is written at once
  const int code = support::run_in_child([&] {
    user.click(*Main_Form->cmd_sensor_dump);
    const auto& b = user.boxes();
    // The outcome comes back as an exit code: 0 for the one expected box, otherwise 1 plus the
    // number of boxes. No box gives 1, a single box with another text gives 2.
    return b.size() == 1 && b[0].text == "File access denied" ? 0 : 1 + static_cast<int>(b.size());
  });
  EXPECT_EQ(code, 0);
  // The pipe must still be there: the refusal may not delete it or put a regular file in its
  // place.
  EXPECT_TRUE(fs::is_fifo(dump_file()));
}

}  // namespace
