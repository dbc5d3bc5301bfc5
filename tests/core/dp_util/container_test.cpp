#include "core/dp_util/container.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/image/shared.h"
#include "support/headless.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace dp_util {
using support::slurp;

namespace {

class Container : public ::testing::Test {
 protected:
  // Message boxes carry the application title, so it is set here for the tests that compare it.
  // TearDown empties it again because the title belongs to the application object and not to this
  // fixture.
  void SetUp() override {
    forms::Application().set_title("Olvani Vantrel ZK - Konfigurationsprogramm - Sensor Granix");
  }
  void TearDown() override { forms::Application().set_title(""); }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  static void spit(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Builds the expected file image. The bytes must already be in Windows-1252, since nothing is
  // translated here and the checksum runs over exactly these bytes.
  static std::string container_of(const std::string& bytes) {
    return bytes + '\x1A' + std::to_string(container_checksum(bytes));
  }
  const std::vector<headless::BoxRecord>& boxes() const { return app_.backend.boxes; }
  headless::HeadlessApp app_;
  // Must stay above dir_, which is a reference bound to this object's folder during construction.
  support::ScratchDir scratch_{"container"};
  const fs::path& dir_ = scratch_.dir();
};

TEST_F(Container, WritesTextSubAndChecksumAndReadsItBack) {
  const std::string p = path("GNX_CONFIG.CFG");
  const std::string text = "0|1|1|0|C:\\log\\über 5°|";
  EXPECT_TRUE(write_sum_file(p, text));
  const std::string bytes = slurp(p);
  const std::string cp1252 =
      "0|1|1|0|C:\\log\\\xFC"
      "ber 5\xB0|";
  EXPECT_EQ(bytes, container_of(cp1252));
  std::uint32_t sum = 0;
  for (unsigned char b : cp1252) sum += b ^ checksum_mask;
  EXPECT_EQ(bytes.substr(bytes.find('\x1A') + 1), std::to_string(static_cast<std::int32_t>(sum)));
  EXPECT_EQ(read_sum_file(p), text);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Container, EmptyTextIsSubAndZero) {
  const std::string p = path("e.cfq");
  EXPECT_TRUE(write_sum_file(p, ""));
  EXPECT_EQ(slurp(p),
            "\x1A"
            "0");
  EXPECT_EQ(read_sum_file(p), "");
}

TEST_F(Container, ANegativeChecksumIsWrittenWithItsSign) {
  // Two bytes already carry the sum past 2^31.
  const std::string text = "aa";
  const std::string p = path("big.cfq");
  EXPECT_TRUE(write_sum_file(p, text));
  EXPECT_LT(container_checksum(text), 0);
  EXPECT_EQ(slurp(p).substr(3, 1), "-");
  EXPECT_EQ(read_sum_file(p), text);
}

TEST_F(Container, DamagedContainersReadAsEmptyWithoutABox) {
  const std::string good = "12|ab|";
  // Each entry breaks one rule of the format. In "changed byte" the tail of the good container,
  // SUB and number, follows an altered text: '3' instead of '2' shifts the sum by one, so the old
  // number no longer fits.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"line end after the number", container_of(good) + "\r\n"},
      {"no SUB", good},
      {"changed byte", "13|ab|" + container_of(good).substr(good.size())},
      {"number with letters", good + "\x1A"
                                     "12x"},
      {"no number", good + "\x1A"},
      {"number out of range", good + "\x1A"
                                     "99999999999"},
      {"second SUB", container_of(good) + "\x1A"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    spit(path("bad.cfq"), c.bytes);
    EXPECT_EQ(read_sum_file(path("bad.cfq")), "") << c.what;
  }
  // A missing file and a folder count as nothing to read and stay silent, unlike the pipe in the
  // file system test below.
  EXPECT_EQ(read_sum_file(path("missing.cfq")), "");
  EXPECT_EQ(read_sum_file(dir_.string()), "");  // a folder is no file
  EXPECT_TRUE(boxes().empty());

  // Swapping two bytes keeps the sum; the container reads as valid.
  spit(path("swap.cfq"), "21|ab|" + container_of(good).substr(good.size()));
  EXPECT_EQ(read_sum_file(path("swap.cfq")), "21|ab|");
  // The platform's integer syntax is accepted after SUB.
  spit(path("blank.cfq"), good + "\x1A " + std::to_string(container_checksum(good)));
  EXPECT_EQ(read_sum_file(path("blank.cfq")), good);
}

TEST_F(Container, AFailedWriteShowsThePlatformTextAndKeepsThePreviousFile) {
  const std::string p = path("GNX_CONFIG.CFG");
  ASSERT_TRUE(write_sum_file(p, "old|"));
  const std::string before = slurp(p);

  bool written;
  {
    support::FileSizeLimit small(4);
    written = write_sum_file(p, "a much longer new settings line|");
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(slurp(p), before);
  EXPECT_EQ(read_sum_file(p), "old|");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].kind, forms::MsgKind::Plain);
  EXPECT_EQ(boxes()[0].title, "Olvani Vantrel ZK - Konfigurationsprogramm - Sensor Granix");
  EXPECT_EQ(boxes()[0].text, "Disk full");
}

TEST_F(Container, FileSystemFailuresAreShownInThePlainBox) {
  EXPECT_FALSE(write_sum_file(path("no/such/dir.cfq"), "x"));
  // A pipe is no file to read.
  ASSERT_EQ(::mkfifo(path("pipe.cfq").c_str(), 0666), 0);
  EXPECT_EQ(read_sum_file(path("pipe.cfq")), "");
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].text, "Invalid filename");
  EXPECT_EQ(boxes()[1].text, "File access denied");
  for (const auto& b : boxes()) EXPECT_EQ(b.kind, forms::MsgKind::Plain);
}

// next_field cuts the field and its bar off the string passed in. "12|ab||" yields "12", "ab" and
// "", after which the rest is empty and further calls keep returning "". A caller therefore can't
// tell an empty field from a missing one by the result alone. Text without a bar is returned
// whole.
TEST(NextField, TakesFieldsOffTheFront) {
  std::string rest = "12|ab||";
  EXPECT_EQ(next_field(rest), "12");
  EXPECT_EQ(next_field(rest), "ab");
  EXPECT_EQ(next_field(rest), "");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(next_field(rest), "");
  rest = "abc";
  EXPECT_EQ(next_field(rest), "abc");
  EXPECT_EQ(rest, "");
  rest = "|x";
  EXPECT_EQ(next_field(rest), "");
  EXPECT_EQ(rest, "x");
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { forms::Application().create_form(DP_Util); }
  // Runs before app_ is destroyed, so the global form pointer doesn't outlast the application it
  // was created in.
  void TearDown() override { DP_Util = nullptr; }
  headless::HeadlessApp app_;
};

TEST_F(Dialogs, SaveDialogOffersTheKindThenAllFiles) {
  // The answer has no extension; the returned name gains ".cfq" from the default extension.
  app_.user.answer_file("/home/u/anlage");
  EXPECT_EQ(ask_save_file_name("anlage.cfq", "/home/u", "Olvani Vantrel ZK-Konfigurationsdatei",
                               "cfq", "Konfiguration speichern"),
            "/home/u/anlage.cfq");
  ASSERT_EQ(app_.backend.dialogs.size(), 1u);
  const auto& d = app_.backend.dialogs[0];
  EXPECT_TRUE(d.save);
  EXPECT_EQ(d.title, "Konfiguration speichern");
  EXPECT_EQ(d.initial_dir, "/home/u");
  EXPECT_EQ(d.file_name, "anlage.cfq");
  EXPECT_EQ(d.filter, "Olvani Vantrel ZK-Konfigurationsdatei(*.cfq)|*.cfq|All Files(*.*)|*.*");
  EXPECT_EQ(d.default_ext, "cfq");
  EXPECT_TRUE(d.no_change_dir);
  EXPECT_FALSE(d.overwrite_prompt);
  EXPECT_EQ(DP_Util->SaveDialog1->filter_index, 1);

  app_.user.cancel_file();
  EXPECT_EQ(ask_save_file_name("", "", "Log", "csv", "t"), "");
}

TEST_F(Dialogs, OpenDialogAddsAllFilesToTheFilter) {
  app_.user.answer_file("/data/a.cfq");
  EXPECT_EQ(ask_open_file_name("", "/data", "Olvani (*.cfq)|*.cfq", "Konfiguration laden"),
            "/data/a.cfq");
  // Cancelling gives an empty name. With an empty filter the "All Files" part stands alone,
  // without a leading bar.
  app_.user.cancel_file();
  EXPECT_EQ(ask_open_file_name("x", "", "", "t"), "");
  ASSERT_EQ(app_.backend.dialogs.size(), 2u);
  EXPECT_FALSE(app_.backend.dialogs[0].save);
  EXPECT_EQ(app_.backend.dialogs[0].filter, "Olvani (*.cfq)|*.cfq|All Files(*.*)|*.*");
  EXPECT_EQ(app_.backend.dialogs[0].title, "Konfiguration laden");
  EXPECT_EQ(app_.backend.dialogs[1].filter, "All Files(*.*)|*.*");
  EXPECT_EQ(app_.backend.dialogs[1].file_name, "x");
}

}  // namespace
}  // namespace dp_util
