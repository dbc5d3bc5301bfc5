/*
 * Checks the decimal separator and short date picture derived from the locale variables, then the
 * plain conversion of strftime formats and the formatting of a date. Tests on the environment call
 * clear_all() first, so that the machine's own settings do not decide the result, and change
 * variables through set(), whose saved values TearDown() restores.
 */
#include "platform/rtl/locale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace {

// Sets locale variables for one test and puts the old values back afterwards.
class LocaleEnv : public ::testing::Test {
 protected:
  void set(const char* var, const char* value) {
    // Only the first change of a variable saves its value; later ones would save what the test
    // itself had set. An empty optional means it was unset, which differs from an empty string.
    if (!saved_.count(var)) {
      const char* old = std::getenv(var);
      saved_[var] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(var, value, 1);
    else
      ::unsetenv(var);
  }
  void clear_all() {
    for (const char* v : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG", "LOCPATH"}) set(v, nullptr);
  }
  void TearDown() override {
    for (const auto& [var, value] : saved_) {
      if (value)
        ::setenv(var.c_str(), value->c_str(), 1);
      else
        ::unsetenv(var.c_str());
    }
  }

  // The folder of the German locale the build compiled, as the system would have it installed;
  // empty when there was no locale source to compile.
  static std::string german_locale_dir() {
    const std::string dir = GRANIX_TEST_LOCALES;
    return std::filesystem::exists(dir + "/de_DE.UTF-8/LC_NUMERIC") ? dir : std::string();
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LocaleEnv, UnknownOrMissingLocaleGivesPoint) {
  clear_all();
  EXPECT_EQ(rtl::locale_decimal_sep(), ".");
  set("LANG", "xx_NOWHERE.UTF-8");
  EXPECT_EQ(rtl::locale_decimal_sep(), ".");
  EXPECT_EQ(rtl::locale_short_date_format(), "mm/dd/yy");  // the C locale's %m/%d/%y
}

TEST_F(LocaleEnv, GermanLocaleFromTheEnvironmentWithoutTouchingTheCLocale) {
  clear_all();
  const std::string dir = german_locale_dir();
  if (dir.empty()) GTEST_SKIP() << "no German locale source to compile";
  set("LOCPATH", dir.c_str());
  // Copied into a string because a later setlocale() call may overwrite the buffer it returns.
  const std::string before = ::setlocale(LC_ALL, nullptr);

  set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(rtl::locale_decimal_sep(), ",");
  EXPECT_EQ(rtl::locale_short_date_format(), "dd.mm.yyyy");

  // LC_NUMERIC outranks LANG, LC_ALL outranks both.
  set("LANG", "C");
  set("LC_NUMERIC", "de_DE.UTF-8");
  EXPECT_EQ(rtl::locale_decimal_sep(), ",");
  // LC_NUMERIC covers numbers alone; with LC_TIME unset the date still follows LANG, now "C".
  EXPECT_EQ(rtl::locale_short_date_format(), "mm/dd/yy");
  set("LC_ALL", "C.UTF-8");
  EXPECT_EQ(rtl::locale_decimal_sep(), ".");

  EXPECT_EQ(::setlocale(LC_ALL, nullptr), before);
}

TEST(DatePicture, FromStrftimeFormats) {
  struct Case {
    const char* fmt;
    const char* picture;
  } cases[] = {{"%d.%m.%Y", "dd.mm.yyyy"}, {"%m/%d/%y", "mm/dd/yy"},  {"%Y-%m-%d", "yyyy-mm-dd"},
               {"%F", "yyyy-mm-dd"},       {"%e/%m/%Y", "d/mm/yyyy"}, {"%d/%m/%Ey", "dd/mm/yy"},
               {"%a %b %e", "dd.mm.yyyy"}, {"", "dd.mm.yyyy"}};
  // %e becomes an unpadded d, and the E modifier in %Ey is skipped. The last two formats, one with
  // names and no year, one empty, give the fallback dd.mm.yyyy.
  for (const auto& c : cases) EXPECT_EQ(rtl::date_picture_from_strftime(c.fmt), c.picture) << c.fmt;
}

TEST(DatePicture, FormatsADate) {
  std::tm t{};
  // In std::tm years count from 1900 and months from 0, so month 2 is March.
  t.tm_year = 2019 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  EXPECT_EQ(rtl::format_date("dd.mm.yyyy", t), "05.03.2019");
  EXPECT_EQ(rtl::format_date("d/m/yy", t), "5/3/19");
  EXPECT_EQ(rtl::format_date("yyyy-mm-dd", t), "2019-03-05");
}

}  // namespace
