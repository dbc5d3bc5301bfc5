/*
 * Checks the conversion between UTF-8 and code page 1252, and the counting, cutting and decoding
 * of UTF-8 by characters. Input that cannot be converted or decoded is expected to give a
 * replacement character, not an error.
 */
#include "platform/rtl/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, CharactersOfTheHighHalfMapBothWays) {
  struct Case {
    const char* utf8;
    unsigned char byte;
  } cases[] = {{"€", 0x80}, {"‚", 0x82}, {"Ÿ", 0x9F}, {"´", 0xB4}, {"°", 0xB0},
               {"²", 0xB2}, {"ü", 0xFC}, {"ÿ", 0xFF}, {"A", 'A'},  {"\x7f", 0x7F}};
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::utf8_to_cp1252(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(rtl::cp1252_to_utf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  // Covers 0 and the bytes code page 1252 leaves undefined too, so the way to UTF-8 must give each
  // byte a character of its own.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(rtl::utf8_to_cp1252(rtl::cp1252_to_utf8(all)), all);
}

TEST(Cp1252, CharacterOutsideTheCodePageBecomesQuestionMark) {
  EXPECT_EQ(rtl::utf8_to_cp1252("aßłb"), "a\xDF?b");
  EXPECT_EQ(rtl::cp1252_from_char(U'ł'), -1);
  EXPECT_EQ(rtl::utf8_to_cp1252("\xC3"), "?");  // a cut sequence
}

TEST(Utf8, CountsAndCutsCharactersNotBytes) {
  const std::string s = "ä°€x😀";
  EXPECT_EQ(rtl::utf8_length(s), 5u);
  EXPECT_EQ(rtl::utf8_substr(s, 1, 2), "°€");
  EXPECT_EQ(rtl::utf8_substr(s, 3), "x😀");
  EXPECT_EQ(rtl::utf8_substr(s, 9), "");
  EXPECT_EQ(rtl::utf8_decode(s), U"ä°€x😀");
  EXPECT_EQ(rtl::utf8_encode(U"ä°€x😀"), s);
}

TEST(Utf8, MalformedBytesDecodeAsOneReplacementEach) {
  // \xC3 announces a two-byte sequence, but "(" cannot continue it, so \xC3 alone is replaced and
  // "(" is kept.
  EXPECT_EQ(rtl::utf8_decode("a\xFF\xC3(b"), U"a\uFFFD\uFFFD(b");
  EXPECT_EQ(rtl::utf8_decode("\xE2\x82"), U"\uFFFD\uFFFD");
  EXPECT_EQ(rtl::utf8_decode("\xC0\x80"), U"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(rtl::utf8_length("\xE2\x82"), 2u);
}

}  // namespace
