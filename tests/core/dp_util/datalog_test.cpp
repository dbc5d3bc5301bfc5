/*
 * Checks the daily measurement log: the day file's name, the date and time text, the header chosen
 * by sensor type, and the outcome when a file can't be written. The text functions are tested on
 * their own; the rest runs on a fixture that loads known registers, fixes language and decimal
 * separator and replaces the clock. Rows go through append_log_line into a scratch folder, and the
 * bytes on disk are compared with the expected text. The flags log_new_run and log_write_header
 * outlive a call, so several tests set the first and check how they are left.
 */
#include "core/dp_util/datalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/files.h"
#include "support/child.h"
#include "support/headless.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace dp_util {

using namespace image;
using support::slurp;

namespace {

// std::tm counts years from 1900 and months from 0, so date(2019, 3, 15) holds 119, 2 and 15. The
// weekday and day of the year stay 0, so a function that reads them needs more than this helper
// gives.
std::tm date(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The date goes before the last dot of the last path component. In "/data/a.b/log" the dot belongs
// to a folder, so the date lands at the end; "run.tar.gz" is split at ".gz". An empty last
// component still gives a name, "_190315".
TEST(LogNames, DayFileNameTakesTheDateBeforeTheExtensionOfTheLastComponent) {
  struct Case {
    const char* name;
    std::tm when;
    const char* day_file;
  } cases[] = {
      {"/data/logs/flow.csv", date(2019, 3, 15), "/data/logs/flow_190315.csv"},
      {"flow", date(2019, 3, 15), "flow_190315"},
      {"", date(2019, 3, 15), "_190315"},
      {"/data/a.b/log", date(2019, 3, 15), "/data/a.b/log_190315"},
      {"/data/a.b/", date(2019, 3, 15), "/data/a.b/_190315"},
      {"run.tar.gz", date(2019, 3, 15), "run.tar_190315.gz"},
      {"log.", date(2000, 1, 2), "log_000102."},
      {"/data/Prüf lauf.txt", date(2031, 12, 31), "/data/Prüf lauf_311231.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(log_day_file_name(c.name, c.when), c.day_file) << c.name;
}

TEST(LogNames, RowDateAndTimeHaveTwoDigitsAndAFourDigitYear) {
  EXPECT_EQ(log_date_time(date(2019, 3, 5, 14, 7, 9)), "05.03.2019;14:07:09");
  EXPECT_EQ(log_date_time(date(2000, 12, 31, 0, 0, 0)), "31.12.2000;00:00:00");
  EXPECT_EQ(log_date_time(date(2024, 1, 1, 23, 59, 59)), "01.01.2024;23:59:59");
}

// A count below zero gives the same empty text as zero. Each field brings its own leading ";", so
// the result can be appended straight to a row.
TEST(LogFields, PlaceholderFields) {
  EXPECT_EQ(empty_log_fields(0), "");
  EXPECT_EQ(empty_log_fields(-3), "");
  EXPECT_EQ(empty_log_fields(1), ";-----");
  EXPECT_EQ(empty_log_fields(10), std::string(";-----;-----;-----;-----;-----;-----;-----;-----;"
                                              "-----;-----"));
}

TEST(LogFields, RevisionCharactersHighByteFirstWithoutTranslation) {
  EXPECT_EQ(reg_to_chars(0x4142), "AB");
  // The length is given because a plain literal would end at the leading zero byte; the zero has
  // to stay in the result.
  EXPECT_EQ(reg_to_chars(0x0041), std::string("\0A", 2));
  EXPECT_EQ(reg_to_chars(0), std::string("\0\0", 2));
  // 0xE9 is é in Windows-1252; a sign-extended word uses only its low 16 bits.
  EXPECT_EQ(reg_to_chars(0xE95A), "éZ");
  // -1 has the low word 0xFFFF, two bytes of 0xFF. Each is ÿ in Windows-1252 and comes back as
  // UTF-8, so the result is two characters but four bytes.
  EXPECT_EQ(reg_to_chars(-1), "ÿÿ");
}

// Keeps the whole environment of a log row under control: registers, language, separator, window
// title and time. A test moves to another day by assigning now_.
class DataLog : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_shared_data();
    decimal_sep = ",";
    vkd_messages::fill_msg_table(0);
    forms::Application().set_title("Olvani Vantrel ZK - Konfigurationsprogramm");
    now_ = date(2019, 3, 15, 9, 30, 0);
    // The lambda reads now_ at the time of the call, so a later assignment to now_ takes effect
    // without setting the clock again.
    log_clock = [this] { return now_; };
    set_identity();
  }
  void TearDown() override {
    // The clock holds a pointer to this fixture object, which is gone after the test; left in
    // place, the next caller would read a dead object.
    log_clock = nullptr;
    reset_shared_data();
  }
  // These values and the text in identity() belong together: change one and the other has to
  // follow.
  void set_identity() {
    // 630 is shown as "6.30", with a point even though decimal_sep is a comma here.
    live_regs[1] = 630;
    live_regs[6] = 6, live_regs[7] = 7, live_regs[8] = 0;
    // Hundredths, shown with decimal_sep: 123 gives "1,23", 5 gives "0,05" and -7 keeps its sign
    // as "-0,07".
    live_regs[18] = 123, live_regs[19] = 5, live_regs[20] = -7;
    // 70000 = 0x0001'1170 in 1042 (low) and 1043 (high).
    live_regs[42] = 0x1170, live_regs[43] = 1;
    live_regs[44] = 42, live_regs[45] = 0;
    // Both halves -1 join to the 32-bit value -1, not to 65535 or 4294967295.
    live_regs[46] = -1, live_regs[47] = -1;
    // Two characters per register, high byte first: 0x4143 is "AC" and 0x4231 is "B1". The 0 gives
    // two zero bytes, which the expected text must contain too.
    live_regs[58] = 0x4143, live_regs[59] = 0x4231, live_regs[60] = 0;
  }
  static const std::string& identity() {
    static const std::string s =
        ";FW:6.30/FWT-S1:6/FWT-S2:7/FWT-S3:0/FWVer-S1:1,23/FWVer-S2:0,05/FWVer-S3:-0,07"
        "/Nr-S1:70000/Nr-S2:42/Nr-S3:-1/Rev-S1:AC/Rev-S2:B1/Rev-S3:" +
        std::string(2, '\0');
    return s;
  }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  const std::vector<headless::BoxRecord>& boxes() const { return app_.backend.boxes; }

  headless::HeadlessApp app_;
  support::ScratchDir scratch_{"datalog"};
  // A reference into scratch_, so it has to be declared after it: members are initialised in the
  // order of declaration.
  const fs::path& dir_ = scratch_.dir();
  std::tm now_{};
};

TEST_F(DataLog, IdentityTextFromTheLiveImage) { EXPECT_EQ(device_info_text(), identity()); }

// The identity begins with its own ";", so the ";" added after the column names leaves an empty
// field between them. Types outside 0 to 10 have no column names, and their header starts with
// ";;FW:".
TEST_F(DataLog, HeaderByTypeIsTheSlotThenAnEmptyFieldThenTheIdentity) {
  struct Case {
    int type;
    std::string leading;
  } cases[] = {
      {0,
       "Datum;Uhrzeit;Messwert;Total;Fehler;S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;"
       "S2_CV;S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;S3_E_S_Amp"},
      {1, "Datum;Uhrzeit;Messwert;Total;Fehler;S1_R;S1_A;S1_S;S2_R;S2_A;S2_S;S3_R;S3_A;S3_S"},
      {2, "Datum;Uhrzeit;Messwert;Fehler;S1_R;S1_A;S1_S;S2_R;S2_A;S2_S;S3_R;S3_A;S3_S"},
      {3, "Datum;Uhrzeit;Messwert;Fehler;S1_VM;S1_VC;S1_Q;S1_E_S;S1_A_B_Amp"},
      {4,
       "Datum;Uhrzeit;Messwert;Fehler;S1:S2;S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;"
       "S2_CV;S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;S3_E_S_Amp"},
      {5,
       "Datum;Uhrzeit;Messwert;Total;Fehler;S1_Q;S1_QQ;S1_D;S1_QD;S1_VM;S1_VC;S1_QV;S1_TR;"
       "S1_EQ_ED_N;S1_EV_S;S1_A_B_Amp;I_In[mA];I_In_Factor"},
      {6,
       "Datum;Uhrzeit;Messwert;Total;Fehler;S1_Q;S1_QQ;S1_D;S1_QD;S1_VM;S1_VC;S1_QV;S1_TR;"
       "S1_EQ_ED_N;S1_EV_S;S1_A_B_Amp;I_In[mA];I_In_Factor"},
      {7,
       "Datum;Uhrzeit;Messwert;Total;Fehler;S1_RC;S1_RU;S1_CV;S1_Q;S1_E_S_Amp;S2_RC;S2_RU;"
       "S2_CV;S2_Q;S2_E_S_Amp;S3_RC;S3_RU;S3_CV;S3_Q;S3_E_S_Amp"},
      {8, "Datum;Uhrzeit;Messwert;Temperatur;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise"},
      {9, "Datum;Uhrzeit;Messwert;Temperatur;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise"},
      {10, "Datum;Uhrzeit;Messwert;Temperatur;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise"},
      {11, ""},
      {-1, ""},
  };
  // Every case gets a day of its own, from 1 to 13 April. With a shared day only the first case
  // would create the file, and the others would get no header.
  int day = 1;
  for (const Case& c : cases) {
    sensor_type() = c.type;
    now_ = date(2019, 4, day++);
    // A new run normally puts an empty line before its row; here the file is new as well, and the
    // header takes the place of that line.
    log_new_run = true;
    ASSERT_TRUE(append_log_line(path("t.csv"), "r\r\n"));
    // The header line, then the row at once: no empty line after a header.
    EXPECT_EQ(slurp(log_day_file_name(path("t.csv"), now_)),
              c.leading + ";" + identity() + "\r\nr\r\n")
        << c.type;
    EXPECT_FALSE(log_write_header);
    EXPECT_FALSE(log_new_run);
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(DataLog, RunsOfADayAreSeparatedByOneEmptyLineAndMidnightStartsANewFile) {
  sensor_type() = 3;
  const std::string name = path("flow.csv");
  const std::string header =
      "Datum;Uhrzeit;Messwert;Fehler;S1_VM;S1_VC;S1_Q;S1_E_S;S1_A_B_Amp;" + identity() + "\r\n";
  // The file does not exist yet, so this run opens with the header. Only the second run, below,
  // gets the empty line: "b", CR LF, CR LF, "c".
  log_new_run = true;
  EXPECT_TRUE(append_log_line(name, "a\r\n"));
  EXPECT_TRUE(append_log_line(name, "b\r\n"));
  // The logger unticked and ticked again.
  log_new_run = true;
  EXPECT_TRUE(append_log_line(name, "c\r\n"));
  EXPECT_EQ(slurp(path("flow_190315.csv")), header + "a\r\nb\r\n\r\nc\r\n");

  // Across midnight, in the same run: the new day's file gets its own header.
  now_ = date(2019, 3, 16, 0, 0, 1);
  EXPECT_TRUE(append_log_line(name, "d\r\n"));
  EXPECT_EQ(slurp(path("flow_190316.csv")), header + "d\r\n");
  EXPECT_EQ(slurp(path("flow_190315.csv")), header + "a\r\nb\r\n\r\nc\r\n");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(DataLog, ExistingDayFileKeepsItsContentAndGetsNoHeader) {
  // The text ends without a line break on purpose. The CR LF due at the start of a run closes that
  // open line, so the row starts on a line of its own and no empty line appears.
  const std::string earlier = "written by an earlier run\r\nsecond line without end";
  std::ofstream(path("flow_190315.csv"), std::ios::binary) << earlier;
  log_new_run = true;
  EXPECT_TRUE(append_log_line(path("flow.csv"), "row\r\n"));
  EXPECT_EQ(slurp(path("flow_190315.csv")), earlier + "\r\nrow\r\n");
  EXPECT_FALSE(log_new_run);
}

TEST_F(DataLog, LanguageOfAFileIsThatOfItsCreation) {
  sensor_type() = 8;
  const std::string name = path("noise.csv");
  EXPECT_TRUE(append_log_line(name, "1\r\n"));
  // The language changes while the day file exists. Its German header stays and the row is added
  // below; the French captions first show up in the next day's file.
  vkd_messages::fill_msg_table(2);
  EXPECT_TRUE(append_log_line(name, "2\r\n"));
  EXPECT_EQ(slurp(path("noise_190315.csv")),
            "Datum;Uhrzeit;Messwert;Temperatur;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;S3_Noise;" +
                identity() + "\r\n1\r\n2\r\n");
  now_ = date(2019, 3, 16);
  EXPECT_TRUE(append_log_line(name, "3\r\n"));
  // Written in Windows-1252: é is one byte.
  EXPECT_EQ(slurp(path("noise_190316.csv")),
            "Date;Time;Measured value;Temp\xE9rature;S1_Raw;S1_Noise;S2_Raw;S2_Noise;S3_Raw;"
            "S3_Noise;" +
                identity() + "\r\n3\r\n");
}

// With an empty name the day file is just "_190315", a relative path, so the test has to move into
// the scratch folder first.
TEST_F(DataLog, EmptyNameLogsIntoUnderscoreAndDateInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  const bool written = append_log_line("", "row\r\n");
  // The current folder belongs to the whole process. It is put back before any check, so that a
  // failing check can't leave later tests in the scratch folder.
  fs::current_path(before);
  EXPECT_TRUE(written);
  const std::string bytes = slurp(path("_190315"));
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "row\r\n");
}

// Every failure must return false, show exactly one plain box with the application's title, and
// leave log_write_header cleared.
TEST_F(DataLog, FailuresAreShownAndReportedAndTouchNothing) {
  struct Case {
    const char* what;
    std::function<std::string()> prepare;  // gives the log file name
    const char* text;
    bool disk_full = false;
  } cases[] = {
      {"folder missing", [&] { return path("no/such/folder/x.csv"); }, "Invalid filename"},
      {"day file is a folder",
       [&] {
         // The folder carries the dated name, because that is the path opened for "d.csv" on 15
         // March 2019.
         fs::create_directory(path("d_190315.csv"));
         return path("d.csv");
       },
       "File access denied"},
      {"disk full", [&] { return path("full.csv"); }, "Disk full", true},
  };
  for (const Case& c : cases) {
    app_.backend.boxes.clear();
    log_new_run = true;
    const std::string name = c.prepare();
    // Held in an optional so that the limit covers the write alone; it is lifted again before the
    // results are checked.
    std::optional<support::FileSizeLimit> limit;
    if (c.disk_full) limit.emplace(4);
    EXPECT_FALSE(append_log_line(name, "row\r\n")) << c.what;
    limit.reset();
    ASSERT_EQ(boxes().size(), 1u) << c.what;
    EXPECT_EQ(boxes()[0].kind, forms::MsgKind::Plain);
    EXPECT_EQ(boxes()[0].title, "Olvani Vantrel ZK - Konfigurationsprogramm");
    EXPECT_EQ(boxes()[0].text, c.text) << c.what;
    EXPECT_FALSE(log_write_header) << c.what;
  }
  // The missing folders were not created to make room for the log, and nothing was put into the
  // folder that has the day file's name.
  EXPECT_FALSE(fs::exists(path("no")));
  EXPECT_TRUE(fs::is_empty(path("d_190315.csv")));
}

// Opening a pipe for writing normally waits until somebody reads it, which would hang the program.
// The call runs in a child process for that reason, and the checks are made there and come back as
// exit code 0 or 1.
TEST_F(DataLog, ADayFileThatIsAPipeOrADeviceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(path("p_190315.csv").c_str(), 0666), 0);  // nothing reads it
  // A write to /dev/null would succeed and lose the row, so the link has to be refused by the kind
  // of file it leads to.
  fs::create_symlink("/dev/null", path("n_190315.csv"));
  for (const char* name : {"p.csv", "n.csv"}) {
    const int code = support::run_in_child([&] {
      const bool written = append_log_line(path(name), "row\r\n");
      return !written && boxes().size() == 1 && boxes()[0].text == "File access denied" ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << name;
  }
  EXPECT_TRUE(fs::is_fifo(path("p_190315.csv")));
}

// A day file planted as a link by another user, to a file only root may write: not followed.
TEST_F(DataLog, ADayFileThatIsALinkOfAnotherUserIsRefused) {
  // Giving a link to another owner needs root, so under an ordinary account the test is skipped
  // instead of failing.
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  const std::string secret = path("secret");
  ASSERT_EQ(rtl::write_file_bytes(secret, "root only"), "");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  fs::create_symlink(secret, path("l_190315.csv"));
  // lchown changes the link itself, where chown would change the file behind it. Root can write
  // that file whatever its mode, so the refusal can't come from the 0600 set above.
  ASSERT_EQ(::lchown(path("l_190315.csv").c_str(), 1234, 1234), 0);
  EXPECT_FALSE(append_log_line(path("l.csv"), "row\r\n"));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "File access denied");
  EXPECT_EQ(slurp(secret), "root only");
}

TEST_F(DataLog, FlagsClearedBeforeAFailedWriteStayCleared) {
  // The empty line was due when the write failed; a later row must not get it again, and a file
  // that exists gets no header.
  log_new_run = true;
  {
    support::FileSizeLimit full(0);
    EXPECT_FALSE(append_log_line(path("full.csv"), "row\r\n"));
  }
  EXPECT_FALSE(log_new_run);
  // The failed attempt may have left a file behind. It is replaced by one with known content, so
  // the comparison below sees only what the second call adds.
  fs::remove(path("full_190315.csv"));
  std::ofstream(path("full_190315.csv"), std::ios::binary) << "old\r\n";
  EXPECT_TRUE(append_log_line(path("full.csv"), "next\r\n"));
  EXPECT_EQ(slurp(path("full_190315.csv")), "old\r\nnext\r\n");
}

}  // namespace
}  // namespace dp_util
