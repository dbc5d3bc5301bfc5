#include "core/image/encodings.h"

#include <array>
#include <bit>
#include <cmath>

#include "core/image/registers.h"
#include "core/image/shared.h"
#include "platform/forms/forms.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/text.h"

namespace image {

std::string format_scaled(std::int32_t value, int decimals) {
  const bool negative = value < 0;
  // Widened to 64 bits before negating, because the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  std::string digits = std::to_string(negative ? -static_cast<std::int64_t>(value) : value);
  if (decimals > 0) {
    const auto d = static_cast<std::size_t>(decimals);
    // Zeros bring the text to at least d + 1 digits, so one stands before the separator: 5 with
    // two decimals becomes 005, then 0,05.
    if (digits.size() < d + 1) digits.insert(0, d + 1 - digits.size(), '0');
    digits.insert(digits.size() - d, decimal_sep);
  }
  return negative ? "-" + digits : digits;
}

std::string format_scaled_dot(std::int32_t value, int decimals) {
  std::string text = std::to_string(value);
  if (decimals > 0) {
    const auto d = static_cast<std::size_t>(decimals);
    if (text.size() < d + 1) text.insert(0, d + 1 - text.size(), '0');
    text.insert(text.size() - d, ".");
  }
  return text;
}

// Drops the separator and makes the fraction exactly as long as decimals, so the remaining digits
// are the scaled integer: with two decimals "6,3" becomes 630 and "6,789" becomes 678.
std::int32_t parse_scaled(const std::string& text, int decimals) {
  std::string t = text;
  const std::string& sep = decimal_sep;
  if (decimals <= 0) {
    if (!sep.empty()) {
      const std::size_t p = t.find(sep);
      if (p != std::string::npos) t.resize(p);
    }
  } else {
    std::size_t p = sep.empty() ? std::string::npos : t.find(sep);
    if (p == std::string::npos) {
      p = t.size();
      // The appended separator keeps p + sep.size() within the text; substr below would throw for
      // a start past the end.
      t += sep;
    }
    const std::string after = t.substr(p + sep.size());
    std::string frac = rtl::utf8_substr(after, 0, static_cast<std::size_t>(decimals));
    const std::size_t have = rtl::utf8_length(frac);
    if (have < static_cast<std::size_t>(decimals)) frac.append(decimals - have, '0');
    t = t.substr(0, p) + frac;
  }
  return rtl::str_to_int_def(t, 0);
}

namespace {

std::int32_t pair_of(const reg_image& regs, int index) {
  const auto high = static_cast<std::uint32_t>(regs[index + 1]) << 16;
  // The mask removes the sign extension of the stored low word. With 1 in the high element and -1
  // in the low one the result is 131071; unmasked, the high word would be lost.
  const auto low = static_cast<std::uint32_t>(regs[index]) & 0xFFFFu;
  return static_cast<std::int32_t>(high | low);
}

std::int32_t sign_extend16(std::uint32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFFu));
}

const reg_image& image_of(int image) {
  if (image == image_param) return param_regs;
  if (image == image_calib) return calib_regs;
  return live_regs;
}

}  // namespace

std::int32_t get_param32(int index) { return pair_of(param_regs, index); }
std::int32_t get_calib32(int index) { return pair_of(calib_regs, index); }
std::int32_t get_live32(int index) { return pair_of(live_regs, index); }

void set_calib32(int index, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // 40000 is stored as -25536 and 0, and pair_of joins them to 40000 again.
  calib_regs[index] = sign_extend16(v);
  calib_regs[index + 1] = sign_extend16(v >> 16);
}

float get_float_reg(int index, int image) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(pair_of(image_of(image), index)));
}

std::string magnitude_format(float x) {
  // The bounds are decimal constants, so the largest single below 10 (9.99999905) already
  // falls into the second band.
  const double a = std::fabs(static_cast<double>(x));
  // Width and decimals add up to seven in each band, about the precision of a single.
  int width;
  int decimals;
  if (a <= 9.999999) {
    width = 1, decimals = 6;
  } else if (a <= 99.99999) {
    width = 2, decimals = 5;
  } else if (a <= 999.9999) {
    width = 3, decimals = 4;
  } else if (a <= 9999.999) {
    width = 4, decimals = 3;
  } else if (a <= 99999.99) {
    width = 5, decimals = 2;
  } else {
    width = 6, decimals = 1;  // also NaN
  }
  return rtl::format_fixed(x, decimals, decimal_sep, width);
}

std::string format_float_reg(int index, int image) {
  return magnitude_format(get_float_reg(index, image));
}

namespace {

// Device codes 127..154 in Windows-1252.
constexpr std::array<int, 28> dev_char_table = {178, 179, 252, 233, 32,  228, 224, 229, 231, 234,
                                                235, 232, 239, 238, 236, 196, 195, 201, 176, 198,
                                                244, 246, 242, 251, 249, 176, 214, 220};

}  // namespace

// Codes outside 32..154 become blanks, so registers still at zero read as blank text.
int dev_to_win_char(int code) {
  if (code < 32 || code > 154) return 32;
  if (code >= 127) return dev_char_table[code - 127];
  return code;
}

// The first match wins. 176 stands in the table twice, for codes 145 and 152, so a 152 read from
// the unit is written back as 145.
int win_to_dev_char(int code) {
  if (code >= 32 && code <= 126) return code;
  for (int k = 127; k <= 154; ++k)
    if (dev_char_table[k - 127] == code) return k;
  return 32;
}

// Yields two characters per register, trailing blanks included. 21072 is 82 * 256 + 80, which
// gives "PR".
std::string regs_to_text(int index, int words) {
  std::string text;
  for (int k = index; k < index + words; ++k) {
    const auto v = static_cast<std::uint32_t>(param_regs[k]);
    rtl::utf8_append(text,
                     rtl::cp1252_to_char(static_cast<unsigned char>(dev_to_win_char(v & 255))));
    rtl::utf8_append(
        text, rtl::cp1252_to_char(static_cast<unsigned char>(dev_to_win_char((v >> 8) & 255))));
  }
  return text;
}

void regs_from_text(int index, int words, const std::string& text) {
  std::u32string chars = rtl::utf8_decode(text);
  // Trim blanks and control characters at both ends.
  std::size_t first = 0;
  while (first < chars.size() && chars[first] <= U' ') ++first;
  std::size_t last = chars.size();
  while (last > first && chars[last - 1] <= U' ') --last;
  chars = chars.substr(first, last - first);
  // Short texts are filled with blanks to overwrite the old contents; characters beyond two per
  // register are ignored.
  const std::size_t n = 2 * static_cast<std::size_t>(words);
  if (chars.size() < n) chars.append(n - chars.size(), U' ');
  for (int i = 0; i < words; ++i) {
    // A character the code page lacks has no device code either: it becomes a blank.
    const int lo = win_to_dev_char(rtl::cp1252_from_char(chars[2 * i]));
    const int hi = win_to_dev_char(rtl::cp1252_from_char(chars[2 * i + 1]));
    param_regs[index + i] = hi * 256 + lo;
  }
}

namespace {

std::string hex_digits(std::uint32_t v, int count) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string s(static_cast<std::size_t>(count), '0');
  for (int k = count - 1; k >= 0; --k, v >>= 4) s[k] = digits[v & 15];
  return s;
}

}  // namespace

std::string hex4(std::int32_t value) {
  return hex_digits(static_cast<std::uint32_t>(value) & 0xFFFFu, 4);
}

std::string error_code_text(int kind, int value, int width) {
  const auto v = static_cast<std::uint32_t>(value);
  std::string hex;
  // The width selects how many low bits are shown: 12, 14 or 16. Hex 5234 gives "234" for width 0
  // and "1234" for width 1.
  if (width == 0) {
    hex = hex_digits(v & 4095u, 3);
  } else if (width == 1) {
    hex = hex_digits(v & 16383u, 4);
  } else {
    hex = hex_digits(v & 65535u, 4);
  }
  switch (kind) {
    case 1: return "DISC";
    case 2: return "ID";
    case 3: return "E " + hex;
    case 4: return "P " + hex;
    case 5: return "UT";
    case 6: return "OT";
    case 7: return "UT K";
    case 8: return "OT K";
    default: return {};
  }
}

// Computes the root of 2 * 9.81 * h. For 200 mm: 3924, then 3.924, root 1.9809, times 1000 and
// rounded 1981, shown as 1,981. Each step is rounded to single precision, so merging steps can
// change the last digit.
std::string fall_speed_text() {
  const std::int32_t height = C(3200);
  // A negative height (from a unit or a file; the entry allows 1..20000) has no fall speed.
  if (height < 0) return format_scaled(0, 3);
  const float h = static_cast<float>(height);
  const float t = static_cast<float>(9.81 * static_cast<double>(h) * 2.0);
  const float u = t / 1000.0f;
  const float r = std::sqrt(u);
  const float w = r * 1000.0f;
  // Nearest integer, halves to even (the default rounding mode).
  const auto n = static_cast<std::int32_t>(std::nearbyint(w));
  return format_scaled(n, 3);
}

// A text that already fills the width comes back unchanged, without the closing blank. Otherwise
// the last width characters of the padded text are taken; the 24 blanks cover any width up to 24.
std::string right_align(const std::string& text, int width) {
  const std::size_t len = rtl::utf8_length(text);
  if (width <= 0 || len >= static_cast<std::size_t>(width)) return text;
  const std::string padded = std::string(24, ' ') + text;
  const std::size_t total = len + 24;
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t start = total > w ? total - w : 0;
  return rtl::utf8_substr(padded, start) + " ";
}

int clamp_int(std::int64_t value, int min, int max) {
  if (value > max) return max;
  if (value < min) return min;
  return static_cast<int>(value);
}

void set_combo_index(forms::TComboBox* combo, std::int64_t index) {
  // The lower limit has to come first: for an empty list the upper one then gives -1, whereas the
  // reverse order would end at item 0, which does not exist.
  if (index < 0) index = 0;
  if (index > combo->count() - 1) index = combo->count() - 1;
  combo->set_item_index(static_cast<int>(index));
}

}  // namespace image
