/*
 * Converts between UTF-8, code points and Windows-1252. Reading UTF-8 goes through decode_one,
 * which moves an index forward by at least one byte per call, so the loops built on it end on
 * malformed input too. Writing UTF-8 goes through utf8_append.
 */
#include "platform/rtl/text.h"

#include <array>

namespace rtl {

namespace {

// Bytes 80..9F of Windows-1252; 0 marks the undefined ones, which map to the C1 control.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void utf8_append(std::string& out, char32_t c) {
  // Surrogates and values above 10FFFF have no valid UTF-8 form, so they are written as U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

// Decodes one character at s[i], advancing i past it (one byte for a malformed sequence).
char32_t decode_one(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // extra is the number of continuation bytes, c starts with the lead byte's payload bits, and min
  // is the smallest value that needs this length. E2 82 AC runs c through 2, 82 and 20AC.
  int extra;
  char32_t c;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // i + extra is the index of the last byte needed; a sequence cut off by the end of the text is
  // malformed.
  if (i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Just the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2
    // followed by "A" gives U+FFFD and "A".
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Values below min are overlong forms: C0 80 would decode to 0 and is refused.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return c;
}

}  // namespace

std::u32string utf8_decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(decode_one(s, i));
  return out;
}

std::string utf8_encode(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) utf8_append(out, c);
  return out;
}

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) decode_one(s, i);
  return n;
}

// The original bytes are copied, so malformed ones stay as they are; a start beyond the end gives
// an empty text.
std::string utf8_substr(std::string_view s, std::size_t first, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < first && i < s.size(); ++k) decode_one(s, i);
  const std::size_t start = i;
  for (std::size_t k = 0; k < count && i < s.size(); ++k) decode_one(s, i);
  return std::string(s.substr(start, i - start));
}

int cp1252_from_char(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int k = 0; k < 32; ++k) {
    // Undefined slots match their own number, so U+0081 gives 81; U+0080 gives -1 because byte 80
    // is the euro sign.
    const char32_t m = kHigh[k] != 0 ? kHigh[k] : static_cast<char32_t>(0x80 + k);
    if (m == c) return 0x80 + k;
  }
  return -1;
}

char32_t cp1252_to_char(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : char32_t{b};
  return b;
}

std::string utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // Malformed input decodes to U+FFFD, which has no byte here, and so becomes "?" as well.
    const int b = cp1252_from_char(decode_one(utf8, i));
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char b : bytes) utf8_append(out, cp1252_to_char(static_cast<unsigned char>(b)));
  return out;
}

}  // namespace rtl
