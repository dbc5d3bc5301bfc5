/*
 * Checks the parsing of integers and the fixed-point formatting of doubles, mostly through tables
 * of input and expected result. A table row is fed to one call, and a mismatch prints that row's
 * input. A failed parse is an empty optional, which keeps it apart from a parsed 0.
 */
#include "platform/rtl/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ParseInt32, ClassicSyntax) {
  // A sign may stand before hex digits, so "-$10" gives -16. "$80000000" is 2147483648, one above
  // the maximum, and gives no value instead of wrapping to the minimum. Leading spaces are
  // skipped, but a trailing space or a leading tab makes the parse fail.
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},
      {"123", 123},
      {"  42", 42},
      {"+7", 7},
      {"-15", -15},
      {"007", 7},
      {"$1F", 31},
      {"$ff", 255},
      {"0x10", 16},
      {"0X7fffFFFF", 2147483647},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"12 ", std::nullopt},
      {"1,5", std::nullopt},
      {"12a", std::nullopt},
      {"\t5", std::nullopt},
      {"+-5", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rtl::parse_int32(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(rtl::str_to_int_def("abc", -3), -3);
}

TEST(FormatFixed, RoundsTheExactValueHalfAwayFromZero) {
  // 1e20 is above what a 64-bit integer holds (about 1.8e19), so its row fails a formatter that
  // scales into one.
  struct Case {
    double x;
    int decimals;
    const char* text;
  } cases[] = {
      {1.5, 6, "1.500000"},         {-12.25, 5, "-12.25000"},
      {0.0, 6, "0.000000"},         {100000.25, 1, "100000.3"},  // exact tie goes away from zero
      {-100000.25, 1, "-100000.3"}, {10000.125, 2, "10000.13"},
      {0.125, 2, "0.13"},           {2.675, 2, "2.67"},  // 2.67499999... in binary
      {9.9999999, 6, "10.000000"},                       // carry into a new digit
      {-0.0000001, 6, "0.000000"},                       // no minus on a zero result
      {123456.0, 0, "123456"},      {1e20, 1, "100000000000000000000.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(rtl::format_fixed(c.x, c.decimals, "."), c.text) << c.x;
}

TEST(FormatFixed, SeparatorWidthAndSpecialValues) {
  EXPECT_EQ(rtl::format_fixed(3.5, 2, ","), "3,50");
  // The separator is a string because it may take several bytes: this one is two in UTF-8.
  EXPECT_EQ(rtl::format_fixed(3.5, 2, "٫"), "3٫50");
  // The width counts the whole text, so "3.5" gets three spaces in front to make six.
  EXPECT_EQ(rtl::format_fixed(3.5, 1, ".", 6), "   3.5");
  EXPECT_EQ(rtl::format_fixed(std::nan(""), 1, ".", 6), "   NAN");
  EXPECT_EQ(rtl::format_fixed(-INFINITY, 1, "."), "-INF");
  EXPECT_EQ(rtl::format_fixed(std::numeric_limits<double>::denorm_min(), 3, "."), "0.000");
}

}  // namespace
