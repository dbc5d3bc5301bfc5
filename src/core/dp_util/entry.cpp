#include "core/dp_util/entry.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"
#include "platform/rtl/text.h"

namespace dp_util {

using namespace image;

using vkd_messages::msg_table;

namespace {

std::string range_message(const std::string& low, const std::string& high) {
  return msg_table.msg_range_prefix + low + msg_table.msg_range_and + high +
         msg_table.msg_range_end;
}

// Returned by reference, so an assignment through it changes the shared image itself.
reg_image& image_for(bool to_param) { return to_param ? param_regs : calib_regs; }

// The entered value when it lies in min..max; otherwise the range message was shown.
std::optional<std::int32_t> checked_entry(const std::string& text, int decimals, std::int32_t min,
                                          std::int32_t max) {
  forms::Application().process_messages();
  const std::int32_t v = parse_scaled(text, decimals);
  if (v >= min && v <= max) return v;
  // The limits are raw values, so they are formatted with the field's own decimals to read like
  // what the user types.
  show_error_box(range_message(format_scaled(min, decimals), format_scaled(max, decimals)));
  return std::nullopt;
}

// Parsed float entry: either a value, or refused as no number, or beyond the single range.
struct float_entry {
  // The default kind is invalid, which lets the parser refuse text with a plain empty return.
  enum { value, invalid, overflow } kind = invalid;
  float x = 0.0f;
};

// Optional blanks, an optional sign, digits with at most one decimal separator (digits may be
// missing on either side), an optional exponent, optional blanks; rounded to the nearest single.
float_entry parse_float_entry(const std::string& text) {
  const std::string& sep = decimal_sep;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string int_digits;
  std::string frac_digits;
  bool have_sep = false;
  while (i < n && text[i] >= '0' && text[i] <= '9') int_digits.push_back(text[i++]);
  // An empty separator must be skipped here: it would match everywhere and make blank text count
  // as a number.
  if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
    have_sep = true;
    i += sep.size();
    while (i < n && text[i] >= '0' && text[i] <= '9') frac_digits.push_back(text[i++]);
  }
  // A separator on its own passes this test and is read as 0.
  if (int_digits.empty() && frac_digits.empty() && !have_sep) return {};
  std::string exp_digits;
  bool exp_negative = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    while (i < n && text[i] >= '0' && text[i] <= '9') exp_digits.push_back(text[i++]);
    if (exp_digits.empty()) return {};
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return {};

  // The number is rebuilt because from_chars accepts neither a leading "+" nor a local separator.
  // With "," as separator, "+,5e3" becomes "0.5e3", which is 500.
  std::string number = negative ? "-" : "";
  number += int_digits.empty() ? "0" : int_digits;
  if (!frac_digits.empty()) number += "." + frac_digits;
  if (!exp_digits.empty()) number += (exp_negative ? "e-" : "e") + exp_digits;

  float_entry r;
  const char* first = number.data();
  const char* last = number.data() + number.size();
  const auto f = std::from_chars(first, last, r.x);
  if (f.ec == std::errc() && std::isfinite(r.x)) {
    r.kind = float_entry::value;
    return r;
  }
  // Out of the single range: an underflow rounds to zero or a denormal, an overflow is refused.
  double d = 0.0;
  // Going through double tells the two range failures apart: 1e39 fits a double but exceeds the
  // largest single and is refused, while 1e-50 becomes 0.
  const auto g = std::from_chars(first, last, d);
  bool overflow;
  if (g.ec == std::errc() && std::isfinite(d)) {
    overflow = std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max());
  } else {
    // Beyond the double range too: the decimal exponent of the leading digit decides.
    const std::string mantissa = int_digits + frac_digits;
    // For 1e400 the lead is 0 and the magnitude 1 - 0 + 400 = 401, an overflow. For 0.001e-400 the
    // digits are "0001", the lead is 3 and the magnitude 1 - 3 - 400 = -402, so the value is 0.
    // All zeros leave no lead and never overflow.
    const std::size_t lead = mantissa.find_first_not_of('0');
    long long e = 0;
    for (char c : exp_digits) {
      // Further digits are dropped once e reaches 1000000000, so a very long exponent cannot
      // overflow the long long.
      if (e < 1000000000) e = e * 10 + (c - '0');
    }
    if (exp_negative) e = -e;
    const long long magnitude =
        static_cast<long long>(int_digits.size()) - static_cast<long long>(lead) + e;
    overflow = lead != std::string::npos && magnitude > 0;
  }
  if (overflow) {
    r.kind = float_entry::overflow;
    return r;
  }
  r.kind = float_entry::value;
  r.x = static_cast<float>(g.ec == std::errc() ? d : 0.0);
  // When even the double conversion failed, the value is a plain 0.0, so the typed minus sign has
  // to be restored.
  if (negative && r.x == 0.0f) r.x = -0.0f;
  return r;
}

}  // namespace

std::string enter_scaled(const std::string& text, int index, int decimals, std::int32_t min,
                         std::int32_t max, bool to_param) {
  reg_image& regs = image_for(to_param);
  if (const auto v = checked_entry(text, decimals, min, max)) regs[index] = *v;
  return format_scaled(regs[index], decimals);
}

std::string enter_scaled32(const std::string& text, int index, int decimals, std::int32_t min,
                           std::int32_t max, bool to_param) {
  reg_image& regs = image_for(to_param);
  if (const auto v = checked_entry(text, decimals, min, max)) {
    const auto u = static_cast<std::uint32_t>(*v);
    // 100000 is 0x186A0: the low register gets 0x86A0, held as -31072, and the high one gets 1.
    // Negative values split the same way through their two's complement bits.
    regs[index] = static_cast<std::int16_t>(static_cast<std::uint16_t>(u & 0xFFFFu));
    regs[index + 1] = static_cast<std::int16_t>(static_cast<std::uint16_t>(u >> 16));
  }
  return format_scaled(to_param ? get_param32(index) : get_calib32(index), decimals);
}

std::string enter_float(const std::string& text, int index) {
  forms::Application().process_messages();
  const float_entry e = text.empty() ? float_entry{} : parse_float_entry(text);
  if (e.kind == float_entry::invalid) {
    show_error_box(msg_table.msg_invalid_entry);
  } else if (e.kind == float_entry::overflow || static_cast<double>(e.x) > 99999999.0) {
    // No lower bound: negative numbers are taken although the message names 0.
    show_error_box(range_message("0", "99999999"));
  } else {
    // The pair holds the bit pattern of the single, not a rounded integer; 1.0 is stored as
    // 0x3F800000.
    set_calib32(index, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(e.x)));
  }
  return format_float_reg(index, image_calib);
}

void filter_key(char32_t& key, int mode, bool allow_sep, const std::string& text) {
  if (mode != 1) return;
  // Codes below 32 include Backspace and Enter, which the field needs for editing. A "-" passes at
  // any position, leaving a misplaced one to the entry routine.
  if (key < 32 || key == U'-') return;
  if (key >= U'0' && key <= U'9') return;
  const std::u32string sep = rtl::utf8_decode(decimal_sep);
  // The separator is refused once text already contains it: with "," and "1,5" in the field,
  // another "," becomes 0.
  if (sep.size() == 1 && key == sep[0] && allow_sep && text.find(decimal_sep) == std::string::npos)
    return;
  key = 0;
}

void image_changed_hook() {}

}  // namespace dp_util
