#include "core/dp_util/config_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/image/shared.h"

namespace dp_util {

using namespace image;
namespace {

std::string fields_text(const std::vector<std::string>& fields) {
  std::string s;
  for (const auto& f : fields) s += f + "|";
  return s;
}

class ConfigFormat : public ::testing::Test {
 protected:
  void SetUp() override { reset_shared_data(); }
  void TearDown() override { reset_shared_data(); }
};

TEST_F(ConfigFormat, TextHoldsEveryWordInFileOrderAndReadsBackExactly) {
  // A distinct value in every word, the extremes of a register among them.
  for (int i = 0; i < param_count; ++i) param_regs[i] = -(1000 + i * 7);
  for (int i = 0; i < calib_count; ++i) calib_regs[i] = 50000 + i * 13;
  param_regs[84] = -32768;
  param_regs[86] = 65535;
  const auto params = param_regs;
  const auto calib = calib_regs;
  // 2000..2084, 3000..3340, 2085, 2086.
  std::vector<std::string> want;
  for (int i = 0; i <= 84; ++i) want.push_back(std::to_string(param_regs[i]));
  for (int i = 0; i <= 340; ++i) want.push_back(std::to_string(calib_regs[i]));
  want.push_back(std::to_string(param_regs[85]));
  want.push_back(std::to_string(param_regs[86]));
  const std::string text = config_to_text();
  EXPECT_EQ(text, fields_text(want));
  EXPECT_TRUE(is_config_text(text));
  EXPECT_LE(text.size(), cfg_max_text);

  param_regs.fill(7);
  calib_regs.fill(7);
  config_from_text(text);
  for (int i = 0; i < param_count; ++i) EXPECT_EQ(param_regs[i], params[i]) << 2000 + i;
  for (int i = 0; i < calib_count; ++i) EXPECT_EQ(calib_regs[i], calib[i]) << 3000 + i;
}

TEST_F(ConfigFormat, FieldsThatAreNoIntegerOrMissingLoadAsZero) {
  struct Case {
    const char* name;
    std::string field;
    std::int32_t value;
  };
  const Case cases[] = {{"minus seven", "-7", -7},
                        {"empty", "", 0},
                        {"letters", "12a", 0},
                        {"past 32 bits", "2147483648", 0},
                        {"lowest", "-2147483648", INT_MIN},
                        {"decimal point", "1.5", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> f(428, "5");
    f[1] = c.field;    // register 2001
    f[86] = c.field;   // register 3001
    f[427] = c.field;  // register 2086
    config_from_text(fields_text(f));
    EXPECT_EQ(param_regs[1], c.value);
    EXPECT_EQ(calib_regs[1], c.value);
    EXPECT_EQ(param_regs[86], c.value);
    EXPECT_EQ(param_regs[0], 5);
    EXPECT_EQ(calib_regs[340], 5);
  }
  // Fewer fields: the words without a field become 0. Extra fields are ignored.
  param_regs.fill(9);
  calib_regs.fill(9);
  config_from_text("1|2|3|");
  EXPECT_EQ(param_regs[2], 3);
  EXPECT_EQ(param_regs[3], 0);
  EXPECT_EQ(calib_regs[0], 0);
  EXPECT_EQ(param_regs[86], 0);
  std::vector<std::string> f(428, "4");
  f.push_back("99");
  config_from_text(fields_text(f));
  EXPECT_EQ(param_regs[86], 4);
  EXPECT_EQ(param_regs[87], 9);  // beyond the parameter block: untouched
}

// A configuration has a field for every word, and each word is one 16-bit register: read from
// the unit signed, entered unsigned. What comes after the last field is no word's.
TEST_F(ConfigFormat, AConfigurationHasEveryFieldAndNoneBeyondARegister) {
  auto fields = [](int n, int pos = -1, const std::string& field = "") {
    std::vector<std::string> f(static_cast<std::size_t>(n), "5");
    if (pos >= 0) f[static_cast<std::size_t>(pos)] = field;
    return fields_text(f);
  };
  std::string no_last_bar = fields(428);
  no_last_bar.pop_back();
  std::string short_no_last_bar = fields(427);
  short_no_last_bar.pop_back();
  struct Case {
    const char* name;
    std::string text;
    bool config;
  };
  const Case cases[] = {
      {"all fields", fields(428), true},
      {"the last without its bar", no_last_bar, true},
      {"one field short", fields(427), false},
      {"one short, without the last bar", short_no_last_bar, false},
      {"empty", "", false},
      {"the settings file's fields", "0|1|1|0||0|0||", false},
      {"lowest register value at 2000", fields(428, 0, "-32768"), true},
      {"highest at 2086", fields(428, 427, "65535"), true},
      {"below at 2000", fields(428, 0, "-32769"), false},
      {"above at 3340", fields(428, 85 + 340, "65536"), false},
      {"largest 32-bit at 2086", fields(428, 427, "2147483647"), false},
      {"past 32 bits at 2086", fields(428, 427, "2147483648"), false},
      {"hexadecimal above at 2000", fields(428, 0, "$10000"), false},
      {"no integer at 2000", fields(428, 0, "12a"), true},
      {"a large field after the last", fields(429, 428, "99999999999"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_config_text(c.text), c.config) << c.name;
}

}  // namespace
}  // namespace dp_util
