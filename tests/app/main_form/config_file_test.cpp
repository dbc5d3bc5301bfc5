#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "app/main_form/main_form.h"
#include "core/dp_util/config_format.h"
#include "core/dp_util/container.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/files.h"
#include "support/child.h"
#include "support/program_fixture.h"
#include "support/scratch.h"

using namespace dp_util;
using namespace image;
using forms::MsgKind;
using main_form::Main_Form;
using support::slurp;
using vkd_messages::msg_table;
namespace fs = std::filesystem;

namespace {

// write_file_bytes returns the error text, so an empty string means that the file was written. A
// failure ends only this helper.
void spit(const fs::path& p, const std::string& bytes) {
  ASSERT_EQ(rtl::write_file_bytes(p.string(), bytes), "") << p;
}

// The 428 words in file order: 2000..2084, 3000..3340, 2085, 2086.
std::vector<std::int32_t> file_order() {
  // Parameter i is field i up to 84, calibration word i is field 85 + i, and the last two
  // parameters are fields 426 and 427, behind the calibration block. The tests below index by this
  // rule.
  std::vector<std::int32_t> v;
  for (int i = 0; i <= 84; ++i) v.push_back(param_regs[i]);
  for (int i = 0; i <= 340; ++i) v.push_back(calib_regs[i]);
  v.push_back(param_regs[85]);
  v.push_back(param_regs[86]);
  return v;
}

std::string fields_text(const std::vector<std::string>& fields) {
  std::string s;
  // The last field gets its separator too, so n fields give n separators, and an empty field still
  // counts as one.
  for (const auto& f : fields) s += f + "|";
  return s;
}

class ConfigFile : public support::ProgramTest {
 protected:
  void SetUp() override {
    start_unit();  // an open port, so the layout may enable programming
    start_program();
  }
  // A distinct value in every word of the file, negative and extreme ones among them: a
  // register read signed reaches -32768, written unsigned 65535.
  void fill_pattern() {
    for (int i = 0; i < param_count; ++i) param_regs[i] = -(1000 + i * 7);
    for (int i = 0; i < calib_count; ++i) calib_regs[i] = 50000 + i * 13;
    param_regs[84] = -32768;
    param_regs[85] = 2085;
    param_regs[86] = 65535;
    calib_regs[0] = -32768;
    calib_regs[340] = 3340;
  }
  void save_as(const fs::path& p) {
    user.answer_file(p.string());
    user.click(*Main_Form->cmd_save);
  }
  void load_from(const fs::path& p) {
    user.answer_file(p.string());
    user.click(*Main_Form->cmd_Load);
  }
  fs::path sub(const std::string& name) {
    fs::path p = dir.path() / name;
    fs::create_directories(p);
    return p;
  }
};

TEST_F(ConfigFile, SavedFileHoldsEveryWordInFileOrderAndLoadsBackExactly) {
  fill_pattern();
  const fs::path file = sub("a") / "unit7.cfq";
  save_as(file);
  EXPECT_TRUE(user.boxes().empty());
  const std::vector<std::int32_t> saved = file_order();
  const auto params = param_regs;
  const auto calib = calib_regs;
  // Words the window's selections do not hold keep the pattern, so the order is seen.
  EXPECT_EQ(saved[84], -32768);
  EXPECT_EQ(saved[85], -32768);  // 3000 right after 2084
  EXPECT_EQ(saved[86], 50013);
  EXPECT_EQ(saved[425], 3340);
  EXPECT_EQ(saved[426], 2085);
  EXPECT_EQ(saved[427], 65535);

  // The bytes: 428 decimal fields, each followed by "|", the byte 26, the checksum.
  const std::string bytes = slurp(file);
  const std::size_t sub_pos = bytes.find('\x1a');
  ASSERT_NE(sub_pos, std::string::npos);
  const std::string text = bytes.substr(0, sub_pos);
  EXPECT_EQ(bytes.substr(sub_pos + 1), std::to_string(container_checksum(text)));
  std::vector<std::string> expected;
  for (std::int32_t v : saved) expected.push_back(std::to_string(v));
  EXPECT_EQ(text, fields_text(expected));

  // Anything else in the image, then the load puts back every word.
  param_regs.fill(7);
  calib_regs.fill(7);
  load_from(file);
  EXPECT_TRUE(user.boxes().empty());
  for (int i = 0; i < param_count; ++i) EXPECT_EQ(param_regs[i], params[i]) << "2" << 1000 + i;
  for (int i = 0; i < calib_count; ++i) EXPECT_EQ(calib_regs[i], calib[i]) << 3000 + i;
  EXPECT_TRUE(params_valid);
  EXPECT_TRUE(Main_Form->cmd_write->enabled());
}

TEST_F(ConfigFile, SaveDialogAndLoadDialogAreSetUpAsTheCommandsSay) {
  // Both dialogs can start in this one folder only because the save goes to dir.path(), which is
  // the current folder already; a save elsewhere would move the load dialog along.
  const std::string cwd = fs::current_path().string();
  save_as(dir.path() / "x");  // typed without extension
  EXPECT_TRUE(fs::exists(dir.path() / "x.cfq"));
  load_from(dir.path() / "x.cfq");
  ASSERT_EQ(app.backend.dialogs.size(), 2u);
  const auto& s = app.backend.dialogs[0];
  EXPECT_TRUE(s.save);
  EXPECT_EQ(s.title, msg_table.msg_cfg_save_title);
  EXPECT_EQ(s.initial_dir, cwd);
  EXPECT_EQ(s.file_name, "");
  EXPECT_EQ(s.default_ext, "cfq");
  EXPECT_FALSE(s.overwrite_prompt);
  EXPECT_EQ(s.filter, msg_table.msg_cfg_file_desc + "(*.cfq)|*.cfq|All Files(*.*)|*.*");
  const auto& o = app.backend.dialogs[1];
  EXPECT_FALSE(o.save);
  EXPECT_EQ(o.title, msg_table.msg_cfg_load_title);
  EXPECT_EQ(o.initial_dir, cwd);
  EXPECT_EQ(o.filter, msg_table.msg_cfg_filter + "|All Files(*.*)|*.*");
}

// A file that is no intact configuration container: the message, the image as it was.
struct Damage {
  const char* name;
  // Gets the bytes of an intact file and returns the bytes to load. The lambdas in the table
  // capture nothing, which is what lets them convert to this plain function pointer.
  std::string (*make)(const std::string& good);
};

const Damage damages[] = {
    {"changed digit",
     [](const std::string& g) {
       // A 1 becomes 2 and any other first byte becomes 1, so the text always differs from the one
       // the checksum was made of.
       std::string b = g;
       b[0] = b[0] == '1' ? '2' : '1';
       return b;
     }},
    {"field made non-numeric",
     [](const std::string& g) {
       // The second field begins right after the first separator. The field parser alone would
       // turn it into 0, so only the checksum can refuse this file.
       std::string b = g;
       b[b.find('|') + 1] = 'x';
       return b;
     }},
    {"cut inside the text", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"cut inside the checksum", [](const std::string& g) { return g.substr(0, g.size() - 2); }},
    {"line end after the checksum", [](const std::string& g) { return g + "\r\n"; }},
    {"empty file", [](const std::string&) { return std::string(); }},
    {"valid container of an empty text",
     [](const std::string&) {
       // The literal is split because a hex escape takes every hex digit that follows: "\x1a0"
       // would be one escape, not the byte 26 and a zero. The checksum fits the empty text, so the
       // refusal has to come from the missing fields.
       return std::string(
           "\x1a"
           "0");
     }},
};

TEST_F(ConfigFile, DamagedFileIsRefusedAndChangesNothingButTheFolder) {
  fill_pattern();
  const fs::path good = dir.path() / "good.cfq";
  save_as(good);
  const std::string good_bytes = slurp(good);
  ASSERT_FALSE(good_bytes.empty());
  const fs::path bad_dir = sub("bad");
  // Set to false so that a refused load which marks the parameters valid is caught.
  params_valid = false;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    const fs::path bad = bad_dir / "bad.cfq";
    spit(bad, d.make(good_bytes));
    // Back to the parent folder in each pass; otherwise the last check would hold from the pass
    // before, even if this load did not change the folder.
    fs::current_path(dir.path());
    // The two fills differ from each other and from the pattern in the file, so even a load that
    // stops halfway leaves a trace.
    param_regs.fill(11);
    calib_regs.fill(12);
    const auto params = param_regs;
    const auto calib = calib_regs;
    const std::string tag = Main_Form->txt_tag->text();
    user.clear_boxes();
    load_from(bad);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].kind, MsgKind::Plain);
    EXPECT_EQ(user.boxes()[0].text, msg_table.msg_bad_cfg_file);
    EXPECT_EQ(param_regs, params);
    EXPECT_EQ(calib_regs, calib);
    EXPECT_EQ(Main_Form->txt_tag->text(), tag);
    EXPECT_FALSE(params_valid);
    EXPECT_EQ(fs::current_path(), bad_dir);
  }
  // A missing file too.
  user.clear_boxes();
  load_from(bad_dir / "none.cfq");
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_bad_cfg_file);
  EXPECT_FALSE(params_valid);
}

// Every word of a configuration is one 16-bit register: a field beyond what one holds, read
// signed or unsigned, is no configuration of a unit, checksum or not.
TEST_F(ConfigFile, AFieldNoRegisterHoldsMakesTheFileDamaged) {
  struct Case {
    const char* field;
    bool loads;
  };
  const Case cases[] = {{"-32768", true},      {"65535", true},       {"-32769", false},
                        {"65536", false},      {"2147483647", false}, {"-2147483648", false},
                        {"2147483648", false}, {"$10000", false},     {"12a", true}};
  for (const Case& c : cases) {
    for (const int pos : {0, 85 + 340, 427}) {  // 2000, 3340 and 2086
      SCOPED_TRACE(std::string(c.field) + " at field " + std::to_string(pos + 1));
      std::vector<std::string> f(428, "5");
      f[pos] = c.field;
      const fs::path file = dir.path() / "edited.cfq";
      ASSERT_TRUE(write_sum_file(file.string(), fields_text(f)));
      param_regs.fill(11);
      calib_regs.fill(12);
      const auto params = param_regs;
      const auto calib = calib_regs;
      params_valid = false;
      user.clear_boxes();
      load_from(file);
      if (c.loads) {
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_TRUE(params_valid);
        EXPECT_EQ(param_regs[1], 5);
        continue;
      }
      ASSERT_EQ(user.boxes().size(), 1u);
      EXPECT_EQ(user.boxes()[0].kind, MsgKind::Plain);
      EXPECT_EQ(user.boxes()[0].text, msg_table.msg_bad_cfg_file);
      EXPECT_EQ(param_regs, params);
      EXPECT_EQ(calib_regs, calib);
      EXPECT_FALSE(params_valid);
    }
  }
}

TEST_F(ConfigFile, ValidContainerWithoutTheFieldsOfAConfigurationIsRefused) {
  // The settings file is such a container: loaded as a configuration it would zero the image.
  const fs::path settings = dir.path() / "GNX_CONFIG.CFG";
  ASSERT_TRUE(dp_util::write_sum_file(settings.string(), "0|1|1|0||0|0||"));
  std::vector<std::string> f(427, "5");  // one field short
  const fs::path short_cfg = dir.path() / "short.cfq";
  ASSERT_TRUE(dp_util::write_sum_file(short_cfg.string(), fields_text(f)));
  for (const fs::path& p : {settings, short_cfg}) {
    SCOPED_TRACE(p.string());
    param_regs.fill(11);
    calib_regs.fill(12);
    params_valid = false;
    user.clear_boxes();
    load_from(p);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].text, msg_table.msg_bad_cfg_file);
    EXPECT_EQ(param_regs[0], 11);
    EXPECT_EQ(calib_regs[340], 12);
    EXPECT_FALSE(params_valid);
  }
}

TEST_F(ConfigFile, LoadedSensorTypeLaysOutThePagesAndEnablesProgramming) {
  ASSERT_FALSE(params_valid);
  ASSERT_FALSE(Main_Form->cmd_write->enabled());
  std::vector<std::string> f;
  for (std::int32_t v : file_order()) f.push_back(std::to_string(v));
  f[85 + 192] = "5";  // register 3192: sensor type 5
  const fs::path file = dir.path() / "brontil.cfq";
  ASSERT_TRUE(write_sum_file(file.string(), fields_text(f)));
  load_from(file);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(sensor_type(), 5);
  EXPECT_TRUE(params_valid);
  EXPECT_TRUE(Main_Form->cmd_write->enabled());
  EXPECT_TRUE(Main_Form->tab_calib_Brontf->tab_visible());
  EXPECT_FALSE(Main_Form->tab_calib_sep->tab_visible());
  EXPECT_EQ(fw_version(), 630);  // the assumed version stays
}

TEST_F(ConfigFile, TheFolderOfTheFileBecomesCurrentAndTheSettingsFileFollowsIt) {
  const fs::path a = sub("first");
  const fs::path b = sub("second");
  save_as(a / "one.cfq");
  EXPECT_EQ(fs::current_path(), a);
  // The folder may change only when a file was chosen; a cancelled dialog gives no path to follow.
  user.cancel_file();
  user.click(*Main_Form->cmd_Load);  // cancelled: the folder stays
  EXPECT_EQ(fs::current_path(), a);
  // A copy is a valid file under another name, so this load succeeds without a second save, which
  // would itself move the folder.
  fs::copy_file(a / "one.cfq", b / "two.cfq");
  load_from(b / "two.cfq");
  EXPECT_EQ(fs::current_path(), b);
  close_program();
  // The settings file is written on closing, into the folder that is current then. Only the last
  // of the three folders may have it.
  EXPECT_TRUE(fs::exists(b / settings_file_name));
  EXPECT_FALSE(fs::exists(a / settings_file_name));
  EXPECT_FALSE(fs::exists(dir.path() / settings_file_name));
}

TEST_F(ConfigFile, CancelledSaveStillTakesTheWindowIntoTheImage) {
  user.select_page(*Main_Form->TabSheet1);
  user.retype(*Main_Form->txt_tag, "AB");
  user.cancel_file();
  user.click(*Main_Form->cmd_save);
  // Five registers hold ten characters, so "AB" is filled up with eight spaces, and the window
  // shows the padded text as well.
  EXPECT_EQ(regs_to_text(2, 5), "AB        ");
  EXPECT_EQ(Main_Form->txt_tag->text(), "AB        ");
  for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".cfq");
}

TEST_F(ConfigFile, SavingOverAFileReplacesItWithoutAQuestion) {
  const fs::path file = dir.path() / "same.cfq";
  spit(file, "old content");
  param_regs[86] = 4242;
  save_as(file);
  EXPECT_TRUE(user.boxes().empty());
  // Register 2086 is the last field, so its value stands right before the end mark. Finding both
  // together shows that the new text is complete.
  EXPECT_NE(slurp(file).find("|4242|\x1a"), std::string::npos);
}

TEST_F(ConfigFile, FailedWriteShowsTheFileErrorThenSaveFailed) {
  // A folder where the file should be: it cannot be replaced by a file.
  const fs::path file = sub("taken.cfq");
  save_as(file);
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Plain);
  EXPECT_FALSE(user.boxes()[0].text.empty());
  // The first box has the reason from the file operation, whose wording is left open here; it only
  // must not be the general message of the second box.
  EXPECT_NE(user.boxes()[0].text, msg_table.msg_save_failed);
  EXPECT_EQ(user.boxes()[1].kind, MsgKind::Plain);
  EXPECT_EQ(user.boxes()[1].text, msg_table.msg_save_failed);
  EXPECT_TRUE(fs::is_directory(file));
}

// A name typed with an extension stays as it is: saved as unit7.csv, the export's name is the
// configuration's own; with unit7.csv a link to unit7.cfq, the export is the configuration too.
// The configuration is kept and loads, and the user is told why there is no export.
TEST_F(ConfigFile, AnExportWhoseNameIsTheConfigurationsOwnIsNotWrittenOverIt) {
  struct Case {
    const char* name;
    const char* file;
    const char* link;  // to unit7.cfq, or none
  };
  const Case cases[] = {{"saved as unit7.csv", "unit7.csv", nullptr},
                        {"unit7.csv a link to unit7.cfq", "unit7.cfq", "unit7.csv"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = sub("case" + std::to_string(++n));
    if (c.link) fs::create_symlink("unit7.cfq", folder / c.link);
    fill_pattern();
    user.clear_boxes();
    save_as(folder / c.file);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].kind, MsgKind::Plain);
    EXPECT_EQ(user.boxes()[0].text, msg_table.msg_export_is_config);
    const std::vector<std::int32_t> saved = file_order();
    param_regs.fill(7);
    calib_regs.fill(7);
    user.clear_boxes();
    load_from(folder / c.file);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(file_order(), saved);
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(folder / c.link));
    }
  }
}

// A failed save is told in boxes, and the program may be ended while one is shown: no file of its
// own is in the folder by then.
TEST_F(ConfigFile, NoFileOfItsOwnIsLeftWhileAFailedSaveIsTold) {
  const fs::path file = sub("taken.cfq");  // a folder: the configuration cannot go there
  std::vector<std::string> left;
  const auto look = [&] {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind(".write", 0) == 0) left.push_back(e.path());
  };
  user.answer(forms::mrOk, look);
  user.answer(forms::mrOk, look);
  save_as(file);
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[1].text, msg_table.msg_save_failed);
  EXPECT_EQ(left, std::vector<std::string>{});
}

// Another user's link to a folder: saving and loading through it are refused, and that folder
// does not become the current one, so neither the sensor dump nor the settings file at close go
// there. Root's link is followed, and its folder becomes the current one.
TEST_F(ConfigFile, AFolderReachedThroughALinkOfAnotherUserDoesNotBecomeCurrent) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  const fs::path theirs = sub("theirs");
  const fs::path real = sub("real");
  ASSERT_TRUE(write_sum_file((theirs / "x.cfq").string(), config_to_text()));
  fs::create_symlink(theirs, dir.path() / "planted");
  ASSERT_EQ(::lchown((dir.path() / "planted").c_str(), 1234, 1234), 0);
  fs::create_symlink(real, dir.path() / "mine");
  const fs::path x = dir.path() / "planted" / "x.cfq";

  save_as(x);
  ASSERT_EQ(user.boxes().size(), 3u);
  EXPECT_EQ(user.boxes()[0].text, "File access denied");
  EXPECT_EQ(user.boxes()[1].text, "File access denied");
  EXPECT_EQ(user.boxes()[2].text, msg_table.msg_save_failed);
  EXPECT_EQ(fs::current_path(), dir.path());
  user.clear_boxes();
  // Reading the file the user chose is his choice; only the current folder stays.
  load_from(x);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(params_valid);
  EXPECT_EQ(fs::current_path(), dir.path());

  user.clear_boxes();
  save_as(dir.path() / "mine" / "y.cfq");
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(fs::current_path(), real);
  save_as(x);
  EXPECT_EQ(fs::current_path(), real);
  user.select_page(*Main_Form->tab_service);
  user.click(*Main_Form->cmd_sensor_dump);
  close_program();
  EXPECT_TRUE(fs::exists(real / "sensor_dump.txt"));
  EXPECT_TRUE(fs::exists(real / settings_file_name));
  for (const auto& e : fs::directory_iterator(theirs)) EXPECT_EQ(e.path().filename(), "x.cfq");
}

TEST_F(ConfigFile, ABareNameGetsTheExtensionAlthoughAFileOfThatNameExists) {
  const fs::path notes = dir.path() / "notes";
  spit(notes, "my notes");
  param_regs[86] = 4242;
  // The name is typed without extension and a file of exactly that name exists. It must stay as it
  // is, and the configuration goes to notes.cfq.
  save_as(notes);
  EXPECT_EQ(slurp(notes), "my notes");
  EXPECT_NE(slurp(dir.path() / "notes.cfq").find("|4242|\x1a"), std::string::npos);
  // A save writes a .csv beside the .cfq, with the same base name.
  EXPECT_TRUE(fs::exists(dir.path() / "notes.csv"));
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(ConfigFile, ACompleteConfigurationWhoseLastFieldHasNoSeparatorLoads) {
  std::vector<std::string> f(428, "5");
  f[427] = "77";
  std::string text = fields_text(f);
  text.pop_back();
  const fs::path file = dir.path() / "edited.cfq";
  ASSERT_TRUE(write_sum_file(file.string(), text));
  load_from(file);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(params_valid);
  EXPECT_EQ(param_regs[86], 77);
  // One field short stays refused, with or without its last separator.
  text.erase(text.rfind('|'));
  ASSERT_TRUE(write_sum_file(file.string(), text));
  params_valid = false;
  load_from(file);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_bad_cfg_file);
  EXPECT_FALSE(params_valid);
}

TEST_F(ConfigFile, AFileLargerThanAnyConfigurationIsRefusedAsDamaged) {
  // A valid container, 428 fields and then more than any configuration holds.
  std::vector<std::string> f(428, "5");
  const fs::path file = dir.path() / "huge.cfq";
  ASSERT_TRUE(write_sum_file(file.string(), fields_text(f) + std::string(8000, '9') + "|"));
  load_from(file);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_bad_cfg_file);
  EXPECT_FALSE(params_valid);
}

// The settings file puts any number into register 3192 (the sensor type); the save takes the
// window's selection into it, so the file it writes loads.
class ConfigFileAfterStart : public support::ProgramTest {};

TEST_F(ConfigFileAfterStart, ASensorTypeNoRegisterHoldsStillSavesALoadableFile) {
  write_settings("0|1|1|0||0|2147483647||");
  start_unit();
  start_program();
  ASSERT_EQ(sensor_type(), INT_MAX);
  const fs::path file = dir.path() / "odd.cfq";
  user.answer_file(file.string());
  user.click(*Main_Form->cmd_save);
  EXPECT_TRUE(user.boxes().empty());
  const std::int32_t saved = sensor_type();
  sensor_type() = 3;
  user.answer_file(file.string());
  user.click(*Main_Form->cmd_Load);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(params_valid);
  EXPECT_EQ(sensor_type(), saved);
}

// Files of others: the child runs as "nobody" where the test runs as root, so the permission
// bits hold. Exit codes: 0 loaded without a box, 1 + the number of boxes otherwise, 10 + the
// number of boxes when they are the file failure and then the damaged-file message.
class ConfigFileOfOthers : public support::ProgramTest {
 protected:
  void SetUp() override {
    start_program();
    // The other user needs to pass through this folder to reach the files in it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  }
  // What the click changes stays in the child, so the boxes and params_valid are judged there and
  // only a number comes back to the test.
  int load_as_nobody(const fs::path& p) {
    return support::run_in_child(
        [&] {
          user.answer_file(p.string());
          user.click(*Main_Form->cmd_Load);
          const auto& b = user.boxes();
          // Without a box but with the parameters still invalid, the load did not succeed either;
          // that case ends as 1.
          if (params_valid && b.empty()) return 0;
          if (b.size() == 2 && b[0].text == "File access denied" &&
              b[1].text == msg_table.msg_bad_cfg_file)
            return 12;
          return 1 + static_cast<int>(b.size());
        },
        true);
  }
};

TEST_F(ConfigFileOfOthers, AFileThatMayOnlyBeReadLoads) {
  const fs::path file = dir.path() / "colleague.cfq";
  ASSERT_TRUE(write_sum_file(file.string(), config_to_text()));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_EQ(load_as_nobody(file), 0);
}

TEST_F(ConfigFileOfOthers, AFileInAFolderThatMayNotBeEnteredShowsTheFileFailure) {
  const fs::path locked = dir.path() / "locked";
  fs::create_directory(locked);
  const fs::path file = locked / "x.cfq";
  ASSERT_TRUE(write_sum_file(file.string(), config_to_text()));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  EXPECT_EQ(load_as_nobody(file), 12);
  ::chmod(locked.c_str(), 0755);
}

TEST_F(ConfigFileOfOthers, AnythingButARegularFileIsRefusedAtOnce) {
  const fs::path fifo = dir.path() / "pipe.cfq";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // The umask takes bits away from the mode given to mkfifo; chmod sets them all, so the pipe is
  // not refused merely for its permissions.
  ASSERT_EQ(::chmod(fifo.c_str(), 0666), 0);
  // A writer that never writes: a read would wait for it for ever.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  // The descriptor has to stay open until both loads are done: with no writer left, a reader could
  // get an end of file instead of waiting.
  ASSERT_GE(writer, 0);
  const fs::path zero = dir.path() / "zero.cfq";
  // Reading from /dev/zero never ends, and the link shows that the kind of the target counts, not
  // that of the link.
  fs::create_symlink("/dev/zero", zero);
  for (const fs::path& p : {fifo, zero}) {
    SCOPED_TRACE(p.string());
    EXPECT_EQ(load_as_nobody(p), 12);
  }
  ::close(writer);
}

// The export and its configuration change together: when the configuration cannot be written,
// the export beside it keeps what it held. The boxes: the file failure, then "save failed".
TEST_F(ConfigFileOfOthers, WhenTheConfigurationCannotBeWrittenTheExportStaysAsItWas) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& cfq);
  };
  const Case cases[] = {
      {"a folder in its place", [](const fs::path& cfq) { fs::create_directory(cfq); }},
      {"a file the user may only read",
       [](const fs::path& cfq) {
         spit(cfq, "old configuration");
         ASSERT_EQ(::chmod(cfq.c_str(), 0444), 0);
       }},
  };
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path cfq = shared / "unit.cfq";
    const fs::path csv = shared / "unit.csv";
    c.make(cfq);
    spit(csv, "old export");
    ASSERT_EQ(::chown(csv.c_str(), 65534, 65534), 0);
    const int code = support::run_in_child(
        [&] {
          user.answer_file(cfq.string());
          user.click(*Main_Form->cmd_save);
          const auto& b = user.boxes();
          return b.size() == 2 && b[0].text == "File access denied" &&
                         b[1].text == msg_table.msg_save_failed
                     ? 0
                     : 1 + static_cast<int>(b.size());
        },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(csv), "old export");
    fs::remove_all(cfq);
  }
}

// Another user plants the export's name as a link to a file only root may write, in a folder
// everyone may write; root saves a configuration there. The link is refused, the configuration
// saved.
TEST_F(ConfigFileOfOthers, AnExportThatIsALinkOfAnotherUserIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  const fs::path shared = dir.path() / "tmp";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const fs::path secret = dir.path() / "secret";
  spit(secret, "root only");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  fs::create_symlink(secret, shared / "a.csv");
  ASSERT_EQ(::lchown((shared / "a.csv").c_str(), 1234, 1234), 0);
  user.answer_file((shared / "a.cfq").string());
  user.click(*Main_Form->cmd_save);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Plain);
  EXPECT_EQ(user.boxes()[0].text, "File access denied");
  EXPECT_EQ(slurp(secret), "root only");
  EXPECT_TRUE(fs::is_symlink(shared / "a.csv"));
  EXPECT_EQ(read_sum_file((shared / "a.cfq").string()), config_to_text());
}

// A configuration and its export that are one file under two names (hard links), in a folder
// where files are written over in place: the configuration goes in, the export does not follow
// it into the same file.
TEST_F(ConfigFileOfOthers, AnExportThatIsTheSameFileIsNotWrittenOverTheConfigurationInPlace) {
  const fs::path cfq = dir.path() / "unit7.cfq";
  ASSERT_TRUE(write_sum_file(cfq.string(), "old"));
  ASSERT_EQ(::chown(cfq.c_str(), 65534, 65534), 0);
  fs::create_hard_link(cfq, dir.path() / "unit7.csv");
  param_regs[86] = 4242;
  const int code = support::run_in_child(
      [&] {
        user.answer_file(cfq.string());
        user.click(*Main_Form->cmd_save);
        const auto& b = user.boxes();
        return b.size() == 1 && b[0].text == msg_table.msg_export_is_config
                   ? 0
                   : 1 + static_cast<int>(b.size());
      },
      true);
  EXPECT_EQ(code, 0);
  EXPECT_NE(slurp(cfq).find("|4242|\x1a"), std::string::npos);
  EXPECT_EQ(load_as_nobody(cfq), 0);
}

TEST_F(ConfigFileOfOthers, SavingToAPipeIsRefusedAtOnce) {
  const fs::path fifo = dir.path() / "pipe.cfq";
  const fs::path csv = dir.path() / "pipe.csv";
  // Both names are pipes because a save writes both files. Neither pipe has a reader, so an
  // ordinary blocking open for writing would wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo(csv.c_str(), 0666), 0);
  const int code = support::run_in_child([&] {
    user.answer_file(fifo.string());
    user.click(*Main_Form->cmd_save);
    const auto& b = user.boxes();
    // Three boxes in this order: one failure for each of the two files, then the general message.
    // The second file is tried even though the first has failed.
    return b.size() == 3 && b[0].text == "File access denied" &&
                   b[1].text == "File access denied" && b[2].text == msg_table.msg_save_failed
               ? 0
               : 1 + static_cast<int>(b.size());
  });
  EXPECT_EQ(code, 0);
  // A save that replaced its target by renaming a new file over it would leave a regular file
  // here.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_fifo(csv));
}

}  // namespace
