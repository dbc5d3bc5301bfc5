#include "platform/rtl/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/rtl/text.h"

namespace rtl {

std::optional<std::int64_t> parse_int_beyond32(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return std::nullopt;
  // Magnitude up to 2^31 (the most negative value); a larger one is held at 2^31 + 1.
  constexpr std::uint64_t limit = 0x80000000ull;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // The digits that follow are still checked.
    v = std::min(v * base + digit, limit + 1);
  }
  if (negative) return -static_cast<std::int64_t>(v);
  return static_cast<std::int64_t>(std::min(v, limit));
}

std::optional<std::int32_t> parse_int32(std::string_view s) {
  const std::optional<std::int64_t> v = parse_int_beyond32(s);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

std::int32_t str_to_int_def(std::string_view s, std::int32_t def) {
  return parse_int32(s).value_or(def);
}

std::string format_fixed(double x, int decimals, std::string_view sep, int width) {
  std::string out;
  if (std::isnan(x)) {
    out = "NAN";
  } else if (std::isinf(x)) {
    out = x < 0 ? "-INF" : "INF";
  } else {
    if (decimals < 0) decimals = 0;
    // Every finite double has an exact decimal expansion of at most 1074 fractional digits.
    std::array<char, 1500> buf;
    const bool negative = std::signbit(x);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::fixed, 1100);
    std::string exact(buf.data(), res.ptr);
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    // The expansion is exact, so the next digit alone decides: 1.005 is stored slightly below that
    // value and gives "1.00" with two decimals.
    const bool round_up = exact[point + 1 + decimals] >= '5';
    if (round_up) {
      std::size_t k = digits.size();
      while (k > 0) {
        --k;
        if (digits[k] == '9') {
          digits[k] = '0';
        } else {
          ++digits[k];
          break;
        }
        // A carry out of the first digit lengthens the number: 9.96 with one decimal goes from
        // "99" to "00" to "100", written as "10.0".
        if (k == 0) digits.insert(digits.begin(), '1');
      }
    }
    const std::size_t int_len = digits.size() - decimals;
    // A value that rounds to zero loses its sign: -0.04 with one decimal gives "0.0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) out.push_back('-');
    out.append(digits, 0, int_len);
    if (decimals > 0) {
      out.append(sep);
      out.append(digits, int_len, std::string::npos);
    }
  }
  const int len = static_cast<int>(utf8_length(out));
  if (len < width) out.insert(0, static_cast<std::size_t>(width - len), ' ');
  return out;
}

}  // namespace rtl
