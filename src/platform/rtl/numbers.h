#pragma once
// Number parsing and formatting that never looks at the C locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The classic integer syntax: optional leading blanks, an optional "+" or "-", then decimal
// digits, or hexadecimal digits after "$" or "0x"; nothing may follow. Values outside the
// signed 32-bit range are refused.
std::optional<std::int32_t> parse_int32(std::string_view s);
// The same syntax without the range: a value beyond the signed 32-bit range gives the nearest
// value just past it on its side, -2^31 - 1 or 2^31.
std::optional<std::int64_t> parse_int_beyond32(std::string_view s);
std::int32_t str_to_int_def(std::string_view s, std::int32_t def);

// Fixed notation with `decimals` digits after `sep`, no thousands separators, rounded half away
// from zero on the exact binary value; padded with blanks on the left to `width` characters.
// NaN and the infinities give "NAN", "INF" and "-INF".
std::string format_fixed(double x, int decimals, std::string_view sep, int width = 0);

}  // namespace rtl
