/*
 * Checks how typed text becomes a register value. An entry function parses the text, stores the
 * number in the parameter or calibration image, or shows an error box and keeps the old value;
 * either way it returns the text to display. Fixed tables cover limits, languages, 32-bit pairs,
 * floats and the key filter, and a random test then compares the entry functions with parse_scaled
 * and the formatting functions. The fixture resets the shared registers around each test, and
 * boxes have to be cleared between entries, since their number tells acceptance from refusal.
 */
#include "core/dp_util/entry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "support/headless.h"

namespace dp_util {

using namespace image;
namespace {

class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_shared_data();
    decimal_sep = std::string(1, ',');
    vkd_messages::fill_msg_table(0);
  }
  void TearDown() override { reset_shared_data(); }
  const std::vector<headless::BoxRecord>& boxes() const { return app_.backend.boxes; }
  // Clears the boxes at the end so that the next entry in the same test starts from none. The
  // ASSERT leaves only this helper when the count is wrong, which keeps boxes()[0] from being read
  // on an empty list.
  void expect_one_error(const std::string& text) {
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, forms::MsgKind::Error);
    EXPECT_EQ(boxes()[0].title, "Error");
    EXPECT_EQ(boxes()[0].text, text);
    app_.backend.boxes.clear();
  }
  void expect_no_box() {
    // The text after << is evaluated only when the check fails, that is, when there is a box to
    // read.
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    app_.backend.boxes.clear();
  }
  // Reads the pair at index and index + 1 as the bits of a single-precision float. It is a
  // reinterpretation, not a conversion of the integer.
  static float calib_float(int index) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(get_calib32(index)));
  }
  headless::HeadlessApp app_;
};

// Compared letter for letter with the box shown, so its spelling and the blank at the end are part
// of what the tests expect. The limits and the full stop are appended by each case.
const char* const kGermanRange =
    "Der von Ihnen angegebene Wert ist für diesen Parameter nicht zulläsig. Geben Sie Bitte einen "
    "Wert zwischen ";

// d is the number of decimals, and the limits apply to the scaled integer. "12,349" with d = 2 is
// cut to 1234, not rounded. "0,001" becomes 0, which is below 1, so 77 stays and is shown as
// "0,77". Text without a number counts as 0: "abc" is refused when the minimum is 1 and stored as
// 0 when the minimum is 0.
TEST_F(Entry, ScaledValuesAreStoredOrRefused) {
  struct Case {
    const char* text;
    int d;
    std::int32_t min, max;
    std::int32_t stored;  // the element afterwards; it starts at 77
    const char* display;
    const char* refusal;  // the end of the range message, or null when accepted
  } cases[] = {
      {"0,05", 2, 1, 999, 5, "0,05", nullptr},
      {"0,001", 2, 1, 999, 77, "0,77", "0,01 und 9,99."},
      {"", 0, 0, 9999, 0, "0", nullptr},
      {"", 1, 0, 9999, 0, "0,0", nullptr},
      {"12,349", 2, 0, 9999, 1234, "12,34", nullptr},
      {"65,000", 3, 1, 65000, 65000, "65,000", nullptr},
      {"1000", 1, 1, 9999, 77, "7,7", "0,1 und 999,9."},
      {"abc", 0, 1, 100, 77, "77", "1 und 100."},
      {"abc", 0, 0, 100, 0, "0", nullptr},
      {"-50,5", 1, -1000, 4000, -505, "-50,5", nullptr},
      {"-100,1", 1, -1000, 4000, 77, "7,7", "-100,0 und 400,0."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Set again for every case, so that a refusal can be told from a stored value.
    param_regs[30] = 77;
    EXPECT_EQ(enter_scaled(c.text, 30, c.d, c.min, c.max, true), c.display);
    EXPECT_EQ(param_regs[30], c.stored);
    if (c.refusal)
      expect_one_error(std::string(kGermanRange) + c.refusal);
    else
      expect_no_box();
  }
  EXPECT_GT(app_.backend.process_messages_calls, 0);
}

// The last argument picks the image: true for the parameters, false for the calibration. The other
// image must stay as the reset left it.
TEST_F(Entry, ScaledValueGoesToTheChosenImage) {
  EXPECT_EQ(enter_scaled("12", 4, 0, 0, 100, false), "12");
  EXPECT_EQ(calib_regs[4], 12);
  EXPECT_EQ(param_regs[4], 0);
  EXPECT_EQ(enter_scaled_copy("40,000", 56, 3, 1, 65535, true), "40,000");
  EXPECT_EQ(param_regs[56], 40000);  // the full number, not cut to 16 bits
}

TEST_F(Entry, RangeMessageInEveryLanguage) {
  struct Case {
    int language;
    const char* text;
  } cases[] = {
      {0,
       "Der von Ihnen angegebene Wert ist für diesen Parameter nicht zulläsig. Geben Sie Bitte "
       "einen Wert zwischen 0 und 20."},
      {1,
       "Entered value is not allowed for this parameter. Please enter a value between 0 and "
       "20."},
      {2,
       "La valeur indiquée n´est pas autorisée pour ce paramètre.  Veuillez SVP donner une "
       "valeur entre 0 et 20."},
  };
  for (const auto& c : cases) {
    vkd_messages::fill_msg_table(c.language);
    // 25 is above the limit of 20, so this 3 is what stays in the register and what is displayed.
    param_regs[26] = 3;
    EXPECT_EQ(enter_scaled("25", 26, 0, 0, 20, true), "3");
    expect_one_error(c.text);
  }
}

// The low half comes first. 99999 is 0x1869F: the low word 0x869F is 34463 unsigned and is kept as
// -31073, and the high word is 1.
TEST_F(Entry, PairsAreStoredWholeWithSignExtendedHalves) {
  EXPECT_EQ(enter_scaled32("99,999", 63, 3, 0, 99999, true), "99,999");
  EXPECT_EQ(param_regs[63], -31073);
  EXPECT_EQ(param_regs[64], 1);
  expect_no_box();

  // With three decimals "100" means 100000, one more than the maximum. Both halves must keep the
  // old number; a half-written pair would read as some third value.
  EXPECT_EQ(enter_scaled32("100", 63, 3, 0, 99999, true), "99,999");
  EXPECT_EQ(param_regs[63], -31073);
  EXPECT_EQ(param_regs[64], 1);
  expect_one_error(std::string(kGermanRange) + "0,000 und 99,999.");

  EXPECT_EQ(enter_scaled32("9999,9", 313, 1, 1, 99999, false), "9999,9");
  EXPECT_EQ(get_calib32(313), 99999);
  EXPECT_EQ(enter_scaled32("-3", 0, 0, -100000, 0, false), "-3");
  // -3 fills the high half with sign bits, so the pair holds -3 and -1.
  EXPECT_EQ(calib_regs[0], -3);
  EXPECT_EQ(calib_regs[1], -1);
}

// The limit is checked after rounding to single precision, where neighbours near 100 million are 8
// apart. "99999990" becomes 99999992 and passes; "99999999" becomes 100000000 and is refused. The
// message names 0 as the lower end, yet -5 and even -99999999999 are stored, so only the upper end
// limits finite numbers.
TEST_F(Entry, FloatEntries) {
  struct Case {
    const char* text;
    const char* display;
    // range and invalid both keep the old 1.5 but show different messages: a number that is too
    // large, or text that is no number at all.
    enum { stored, range, invalid } outcome;
  } cases[] = {
      {"-5", "-5,000000", Case::stored},
      {"1e9", "1,500000", Case::range},
      {"99999999", "1,500000", Case::range},
      {"99999990", "99999992,0", Case::stored},
      {"", "1,500000", Case::invalid},
      {"abc", "1,500000", Case::invalid},
      {"1.5", "1,500000", Case::invalid},
      {",", "0,000000", Case::stored},
      {" +2,5 ", "2,500000", Case::stored},
      {"1,5e2", "150,0000", Case::stored},
      {",25E-1", "0,025000", Case::stored},
      {"2 3", "1,500000", Case::invalid},
      {"1,2,3", "1,500000", Case::invalid},
      {"1e", "1,500000", Case::invalid},
      {"e5", "1,500000", Case::invalid},
      {"-", "1,500000", Case::invalid},
      {"inf", "1,500000", Case::invalid},
      {"0x10", "1,500000", Case::invalid},
      // Beyond the single range: refused like any number above the limit.
      {"1e39", "1,500000", Case::range},
      {"-1e39", "1,500000", Case::range},
      {"-1e999999999999", "1,500000", Case::range},
      // Below it: rounds to zero.
      {"1e-50", "0,000000", Case::stored},
      {"1e-999999999999", "0,000000", Case::stored},
      {"-99999999999", "-99999997952,0", Case::stored},
  };
  const std::string range = std::string(kGermanRange) + "0 und 99999999.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // 1.5 is the value expected back after a refusal, shown as "1,500000".
    set_calib32(238, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(1.5f)));
    EXPECT_EQ(enter_float(c.text, 238), c.display);
    if (c.outcome == Case::range) expect_one_error(range);
    if (c.outcome == Case::invalid) expect_one_error("Eingabe ungültig");
    if (c.outcome == Case::stored) expect_no_box();
  }
  enter_float("99999990", 238);
  EXPECT_EQ(calib_float(238), 99999992.0f);
  enter_float("-5", 238);
  // -5 is 0xC0A00000 as a single: the low word is 0 and the high word 0xC0A0, sign-extended like
  // the halves of an integer pair.
  EXPECT_EQ(calib_regs[238], 0);
  EXPECT_EQ(calib_regs[239], static_cast<std::int16_t>(0xC0A0));
}

// A refused key is set to 0. Control codes such as backspace (8) and return (13) pass, and so does
// a minus sign anywhere, even a second one. The separator passes only if it is allowed and not yet
// in the text. Digits of other scripts are refused, and so is "e", although enter_float accepts an
// exponent.
TEST_F(Entry, KeyFilter) {
  struct Case {
    char32_t key;
    bool allow_sep;
    const char* text;
    bool passes;
  } cases[] = {
      {U'5', false, "", true},    {U'0', true, "1,2", true}, {U'-', false, "-1-", true},
      {8, false, "", true},       {13, true, "", true},      {3, false, "", true},
      {22, false, "", true},      {U',', false, "", false},  {U',', true, "12", true},
      {U',', true, "1,2", false}, {U'.', true, "12", false}, {U'a', true, "", false},
      {U' ', true, "", false},    {U'+', true, "", false},   {U'ä', true, "", false},
      {U'٣', true, "", false},    {U'e', true, "1", false},
  };
  for (const auto& c : cases) {
    // filter_key changes its argument, so it works on a copy and c.key stays available for the
    // comparison.
    char32_t key = c.key;
    filter_key(key, 1, c.allow_sep, c.text);
    EXPECT_EQ(key, c.passes ? c.key : 0) << static_cast<std::uint32_t>(c.key) << " in " << c.text;
  }
  // The filter follows the current separator. With a point set, the comma in "1,5" does not count
  // as one, so the first point may still be typed.
  decimal_sep = std::string(1, '.');
  char32_t key = U'.';
  filter_key(key, 1, true, "1,5");
  EXPECT_EQ(key, U'.');
}

// Random texts from the pieces a user might type or paste.
std::string random_text(std::mt19937& rng) {
  // The pieces aim at parser limits: 4294967296 is one more than 32 bits can hold, "\xFF" is not
  // valid UTF-8, and "e-" or "--" are numbers left unfinished.
  static const char* const pieces[] = {
      "0", "1",  "5", "9", "12", "99999", "4294967296", ",", ".",  "-",    "+",    " ",  "e",  "E",
      "$", "0x", "x", "a", "Z",  "ä",     "€",          "😀", "\t", "\xFF", "1e38", "e-", ",5", "--",
  };
  std::uniform_int_distribution<int> count(0, 8);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::string s;
  // About one text in fifty is a single digit repeated 5000 to 9999 times, to test overflow and
  // length.
  if (rng() % 50 == 0) return std::string(5000 + rng() % 5000, static_cast<char>('0' + rng() % 10));
  const int n = count(rng);
  for (int k = 0; k < n; ++k) s += pieces[pick(rng)];
  return s;
}

// Register elements are wider than 16 bits, so a half stored without sign extension would show up:
// 34463 fails here, -31073 passes.
bool sign_extended16(std::int32_t v) { return v >= -32768 && v <= 32767; }

TEST_F(Entry, RandomTextsLeaveTheOldOrAValidNewValue) {
  // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_text(rng);
    SCOPED_TRACE(text.substr(0, 60));
    decimal_sep = std::string(1, round % 3 == 0 ? '.' : ',');
    const int d = static_cast<int>(rng() % 4);
    app_.backend.boxes.clear();

    // A scaled integer in 0..9999.
    param_regs[20] = 4321;
    const std::string shown = enter_scaled(text, 20, d, 0, 9999, true);
    const bool refused = !boxes().empty();
    // parse_scaled supplies the expected number; what is tested here is that a box means the old
    // value and no box means the new one.
    EXPECT_EQ(param_regs[20], refused ? 4321 : parse_scaled(text, d));
    EXPECT_TRUE(param_regs[20] >= 0 && param_regs[20] <= 9999);
    EXPECT_EQ(shown, format_scaled(param_regs[20], d));
    // A plain scaled entry writes one element, so its neighbour must still be 0.
    EXPECT_EQ(param_regs[21], 0);
    app_.backend.boxes.clear();

    // The same through the second name, into the calibration image.
    calib_regs[20] = -17;
    enter_scaled_copy(text, 20, d, -500, 500, false);
    EXPECT_EQ(calib_regs[20], boxes().empty() ? parse_scaled(text, d) : -17);
    app_.backend.boxes.clear();

    // A pair in -100000..99999: both halves old, or both new and sign-extended.
    set_calib32(278, 123456);
    const std::string pair_shown = enter_scaled32(text, 278, d, -100000, 99999, false);
    const std::int32_t pair = get_calib32(278);
    EXPECT_TRUE(sign_extended16(calib_regs[278]) && sign_extended16(calib_regs[279]));
    if (boxes().empty()) {
      EXPECT_EQ(pair, parse_scaled(text, d));
      EXPECT_TRUE(pair >= -100000 && pair <= 99999);
    } else {
      EXPECT_EQ(pair, 123456);
    }
    EXPECT_EQ(pair_shown, format_scaled(pair, d));
    app_.backend.boxes.clear();

    // A float pair: old, or a finite single no greater than 99999999.
    const float old = -0.75f;
    set_calib32(303, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(old)));
    const std::string float_shown = enter_float(text, 303);
    EXPECT_TRUE(sign_extended16(calib_regs[303]) && sign_extended16(calib_regs[304]));
    const float now = calib_float(303);
    if (boxes().empty()) {
      EXPECT_TRUE(std::isfinite(now));
      // Compared as double because 99999999 has no exact single: as a float the limit would become
      // 100000000 and let that value through.
      EXPECT_LE(static_cast<double>(now), 99999999.0);
    } else {
      EXPECT_EQ(boxes().size(), 1u);
      // The bits are compared, so the old pair has to be unchanged to the last bit and not merely
      // equal as a number.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(now), std::bit_cast<std::uint32_t>(old));
    }
    EXPECT_EQ(float_shown, format_float_reg(303, image_calib));
    // Stops after the first bad round, whose text is in the trace, instead of repeating the
    // failure up to 3000 times.
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace dp_util
