/*
 * Checks the conversions between raw registers and what a user reads or enters: scaled integers,
 * 32-bit pairs, floats, device text and error codes, along with a few small display helpers. Most
 * tests put values into the shared images or pass them directly and compare the result with
 * literal text. Quantities spanning two registers keep their low word first, and text keeps the
 * first character of a pair in the low byte. Because the images and the decimal separator are
 * globals, the fixture resets them around its tests.
 */
#include "core/image/encodings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/image/shared.h"
#include "support/headless.h"

namespace image {
namespace {

class Encodings : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_shared_data();
    decimal_sep = std::string(1, ',');
  }
  void TearDown() override { reset_shared_data(); }
  // Splits the bit pattern as the float readers expect it: 1.5f is 3FC00000 hex, so index gets 0
  // and index + 1 gets 16320.
  static void set_float(reg_image& regs, int index, float x) {
    const auto u = std::bit_cast<std::uint32_t>(x);
    regs[index] = static_cast<std::int16_t>(u & 0xFFFF);
    regs[index + 1] = static_cast<std::int16_t>(u >> 16);
  }
};

// Zeros are filled in until a digit stands before the separator, so 5 with three decimals gives
// 0,005; a negative count of decimals acts like 0. The smallest 32-bit value is included because
// its magnitude does not fit the type, so plain negation would overflow.
TEST_F(Encodings, FormatScaled) {
  struct Case {
    std::int32_t v;
    int d;
    const char* text;
  } cases[] = {{12345, 2, "123,45"},
               {5, 3, "0,005"},
               {-5, 2, "-0,05"},
               {0, 1, "0,0"},
               {-7, 0, "-7"},
               {1, 3, "0,001"},
               {42, -1, "42"},
               {100, 2, "1,00"},
               {std::numeric_limits<std::int32_t>::min(), 2, "-21474836,48"}};
  for (const auto& c : cases) EXPECT_EQ(format_scaled(c.v, c.d), c.text) << c.v << "/" << c.d;
}

TEST_F(Encodings, FormatScaledDotCountsTheMinusAmongTheDigits) {
  EXPECT_EQ(format_scaled_dot(630, 2), "6.30");
  EXPECT_EQ(format_scaled_dot(5, 2), "0.05");
  // The text "-5" already fills both decimal places, so no zero is added between sign and digit;
  // format_scaled gives -0,05 for the same input. The point is used although the fixture has set a
  // comma.
  EXPECT_EQ(format_scaled_dot(-5, 2), "0.-5");
  EXPECT_EQ(format_scaled_dot(-630, 2), "-6.30");
  EXPECT_EQ(format_scaled_dot(630, 0), "630");
}

// Missing decimals are filled with zeros and surplus ones cut, not rounded: 12 with one decimal
// gives 120, and 0,0019 with three gives 1. A second separator ends the number, a leading blank is
// accepted, and a dollar sign introduces hex. Unreadable text gives 0, as does a result out of
// range: 214748364,8 would scale to 2147483648, one more than fits.
TEST_F(Encodings, ParseScaled) {
  struct Case {
    const char* text;
    int d;
    std::int32_t v;
  } cases[] = {
      {"12,7", 2, 1270},    {"1,2345", 2, 123},    {"12", 1, 120},   {",5", 1, 5},
      {"-1,5", 1, -15},     {"12,7", 0, 12},       {"abc", 1, 0},    {"1.5", 1, 0},
      {"0,001", 3, 1},      {"0,0019", 3, 1},      {"", 2, 0},       {" 7", 1, 70},
      {"7 ", 1, 0},         {"$1F", 0, 31},        {"1,2,3", 1, 12}, {"2147483647", 0, 2147483647},
      {"2147483648", 0, 0}, {"214748364,8", 1, 0}, {",", 2, 0},      {"1,ä", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_scaled(c.text, c.d), c.v) << c.text << "/" << c.d;
}

TEST_F(Encodings, ParseScaledUsesTheSeparatorInForce) {
  decimal_sep = std::string(1, '.');
  EXPECT_EQ(parse_scaled("1.5", 1), 15);
  EXPECT_EQ(parse_scaled("1,5", 1), 0);
  EXPECT_EQ(format_scaled(15, 1), "1.5");
}

TEST_F(Encodings, RegisterPairs) {
  param_regs[10] = -1, param_regs[11] = 0;
  // The low word counts as unsigned and the high word carries the sign, so -1 and 0 give 65535,
  // while 0 and -1 give -65536.
  EXPECT_EQ(get_param32(10), 65535);
  calib_regs[10] = 0, calib_regs[11] = -1;
  EXPECT_EQ(get_calib32(10), -65536);
  live_regs[49] = 34463, live_regs[50] = 1;  // a low word held unsigned after an entry
  EXPECT_EQ(get_live32(49), 99999);

  // 99999 is 1 * 65536 + 34463, and the low word is stored in its signed form, 34463 - 65536 =
  // -31073.
  set_calib32(20, 99999);
  EXPECT_EQ(calib_regs[20], -31073);
  EXPECT_EQ(calib_regs[21], 1);
  set_calib32(20, -2);
  EXPECT_EQ(calib_regs[20], -2);
  EXPECT_EQ(calib_regs[21], -1);
  EXPECT_EQ(get_calib32(20), -2);
}

// Decimals give way as the magnitude grows, keeping seven digits: six decimals for 1.5, two for
// 10000, and still one for 99999992. The float just below 10 already gets five decimals and rounds
// up to 10.00000.
TEST_F(Encodings, FloatRegistersInMagnitudeFormat) {
  decimal_sep = std::string(1, '.');
  struct Case {
    float x;
    const char* text;
  } cases[] = {
      {1.5f, "1.500000"},
      {-12.25f, "-12.25000"},
      {10000.0f, "10000.00"},
      {123456.0f, "123456.0"},
      {0.0f, "0.000000"},
      {9.999998f, "9.999998"},
      {std::nextafter(10.0f, 0.0f), "10.00000"},  // above the first bound
      {99999992.0f, "99999992.0"},
      {999.9999f, "999.9999"},
      {1000.0f, "1000.000"},
      {-5.0f, "-5.000000"},
      {std::numeric_limits<float>::quiet_NaN(), "   NAN"},
  };
  for (const auto& c : cases) {
    set_float(calib_regs, 66, c.x);
    EXPECT_EQ(format_float_reg(66, image_calib), c.text) << c.x;
  }
  decimal_sep = std::string(1, ',');
  set_float(param_regs, 4, 2.5f);
  set_float(live_regs, 4, 7.25f);
  EXPECT_EQ(format_float_reg(4, image_param), "2,500000");
  EXPECT_EQ(format_float_reg(4, image_live), "7,250000");
  // Selector 9 reads the live image as well: 7.25 was stored there, 2.5 in the parameters.
  EXPECT_EQ(format_float_reg(4, 9), "7,250000");
  EXPECT_EQ(get_float_reg(4, image_param), 2.5f);
  // Small integers in the low word are denormals.
  calib_regs[66] = 1000, calib_regs[67] = 0;
  EXPECT_EQ(format_float_reg(66, image_calib), "0,000000");
}

TEST_F(Encodings, DeviceTexts) {
  // The leading blank is dropped and the end padded with blanks: 66 * 256 + 65 = 16961 holds "AB",
  // and 32 * 256 + 32 = 8224 two blanks.
  regs_from_text(0, 2, " AB ");
  EXPECT_EQ(param_regs[0], 16961);
  EXPECT_EQ(param_regs[1], 8224);
  EXPECT_EQ(regs_to_text(0, 2), "AB  ");

  param_regs[0] = 16191, param_regs[1] = 16191, param_regs[2] = 0;
  EXPECT_EQ(regs_to_text(0, 2), "????");
  EXPECT_EQ(regs_to_text(2, 1), "  ");

  // Characters of the device table, one outside it and surplus characters.
  regs_from_text(2, 3, "m³/h°ßXYZ");
  EXPECT_EQ(param_regs[2], 128 * 256 + 'm');
  EXPECT_EQ(param_regs[3], 'h' * 256 + '/');
  EXPECT_EQ(param_regs[4], 32 * 256 + 145);  // "°" is 145, never 152; "ß" a blank
  EXPECT_EQ(regs_to_text(2, 3), "m³/h° ");

  regs_from_text(5, 1, "\t\x01\n");
  EXPECT_EQ(param_regs[5], 8224);
  // The blank standing in for the first character keeps its place in the low byte; trimming it
  // would move the second one there.
  regs_from_text(6, 1, "€ü");  // "€" has no device code
  EXPECT_EQ(param_regs[6], 129 * 256 + 32);
  // A high byte above 127 is kept unsigned in the element.
  regs_from_text(7, 1, "aÜ");
  EXPECT_EQ(param_regs[7], 154 * 256 + 'a');
  // As a signed 16-bit value 39521 becomes -26015, and decoding has to give the same text for both
  // forms.
  param_regs[8] = static_cast<std::int16_t>(154 * 256 + 'a');  // as read from the unit
  EXPECT_EQ(regs_to_text(8, 1), "aÜ");
}

TEST_F(Encodings, DeviceCharacterCodes) {
  struct Case {
    int dev, win;
  } both_ways[] = {{32, 32},   {65, 65},   {126, 126}, {127, 178}, {128, 179},
                   {129, 252}, {142, 196}, {145, 176}, {153, 214}, {154, 220}};
  for (const auto& c : both_ways) {
    EXPECT_EQ(dev_to_win_char(c.dev), c.win) << c.dev;
    EXPECT_EQ(win_to_dev_char(c.win), c.dev) << c.win;
  }
  // Codes outside the table, negative ones and those above 255 included, give a blank.
  for (int k : {0, 31, 155, 255, -1, 300}) EXPECT_EQ(dev_to_win_char(k), 32) << k;
  EXPECT_EQ(dev_to_win_char(131), 32);
  // 152 is one-way: it reads as 176, but 176 is written back as 145, as the table above checks.
  EXPECT_EQ(dev_to_win_char(152), 176);
  for (int k : {223, 0, 31, 127, 160}) EXPECT_EQ(win_to_dev_char(k), 32) << k;
}

// Kinds 3 and 4 print the value in hex, and the width decides how much of it stays: 4660 is 1234
// hex and shows as 234 at width 0, while FFFF is cut to 3FFF at width 1 and stays whole at width
// 2. Kinds 0, 9 and -3 give an empty text.
TEST_F(Encodings, ErrorCodeTexts) {
  struct Case {
    int kind, value, width;
    const char* text;
  } cases[] = {
      {3, 4660, 0, "E 234"}, {4, 4660, 1, "P 1234"}, {9, 1, 0, ""},     {3, 0xFFFF, 1, "E 3FFF"},
      {4, -1, 2, "P FFFF"},  {3, 10, 5, "E 000A"},   {1, 0, 0, "DISC"}, {2, 0, 0, "ID"},
      {5, 0, 0, "UT"},       {6, 0, 0, "OT"},        {7, 0, 0, "UT K"}, {8, 0, 0, "OT K"},
      {0, 5, 0, ""},         {-3, 5, 0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(error_code_text(c.kind, c.value, c.width), c.text) << c.kind << "/" << c.value;
  EXPECT_EQ(hex4(0xA3), "00A3");
  EXPECT_EQ(hex4(-1), "FFFF");
}

// The results match the free-fall speed, the root of 2 * 9.81 * height, with the register in
// millimetres: 200 gives the root of 3.924, which is 1.981. Zero and negative heights give 0.000.
TEST_F(Encodings, FallSpeed) {
  decimal_sep = std::string(1, '.');
  struct Case {
    std::int32_t height;
    const char* text;
  } cases[] = {{200, "1.981"}, {1, "0.140"}, {20000, "19.809"}, {0, "0.000"}, {-200, "0.000"}};
  for (const auto& c : cases) {
    calib_regs[200] = c.height;
    EXPECT_EQ(fall_speed_text(), c.text) << c.height;
  }
}

// Padding fills up to the width and then one more blank follows, so "12" at width 5 comes out six
// long. Text that already fills the width is returned unchanged, and the padding stops at 24
// blanks.
TEST_F(Encodings, RightAlignCountsCharacters) {
  EXPECT_EQ(right_align("12", 5), "   12 ");
  EXPECT_EQ(right_align("12345", 5), "12345");
  EXPECT_EQ(right_align("123456", 5), "123456");
  EXPECT_EQ(right_align("°C", 4), "  °C ");
  EXPECT_EQ(right_align("", 3), "    ");
  EXPECT_EQ(right_align("x", 40), std::string(24, ' ') + "x ");
  EXPECT_EQ(right_align("x", 0), "x");
}

// With crossed limits the order of the two comparisons decides, and the last two cases pin it
// down.
TEST_F(Encodings, ClampInt) {
  EXPECT_EQ(clamp_int(5, 0, 3), 3);
  EXPECT_EQ(clamp_int(-1, 0, 3), 0);
  EXPECT_EQ(clamp_int(2, 0, 3), 2);
  EXPECT_EQ(clamp_int(-1, 5, 3), 5);  // Min wins over Max below Min
  EXPECT_EQ(clamp_int(4, 5, 3), 3);   // above Max first
}

TEST_F(Encodings, SetComboIndexLimitsToTheList) {
  headless::HeadlessApp app;
  forms::TForm form("F");
  auto* combo = form.make<forms::TComboBox>(&form, "cmb");
  int events = 0;
  combo->on_change = [&](forms::TObject*) { ++events; };
  combo->on_click = [&](forms::TObject*) { ++events; };
  combo->set_items({"a", "b", "c"});
  for (auto [in, out] : {std::pair{1, 1}, {-4, 0}, {7, 2}, {2, 2}}) {
    set_combo_index(combo, in);
    EXPECT_EQ(combo->item_index(), out) << in;
  }
  // Setting the index from code must not look like a choice by the user, so neither handler may
  // run.
  EXPECT_EQ(events, 0);
  combo->clear();
  // An empty list has no valid index, so the result is -1, not the 0 that a lower limit would
  // give.
  set_combo_index(combo, 3);
  EXPECT_EQ(combo->item_index(), -1);
}

}  // namespace
}  // namespace image
