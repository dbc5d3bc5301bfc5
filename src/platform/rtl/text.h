#pragma once
// UTF-8 inside the program, Windows-1252 in every file the program writes or reads.

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

// Code points of a UTF-8 text; a malformed byte decodes as U+FFFD.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);
void utf8_append(std::string& out, char32_t c);

// Number of characters (code points) of a UTF-8 text.
std::size_t utf8_length(std::string_view s);
// The characters [first, first+count) of a UTF-8 text, counted in characters.
std::string utf8_substr(std::string_view s, std::size_t first,
                        std::size_t count = std::string::npos);

// The Windows-1252 byte of a character, or -1 when the code page has none for it. The five
// bytes the code page leaves undefined (81, 8D, 8F, 90, 9D) stand for the C1 controls of the
// same number, so every byte round-trips.
int cp1252_from_char(char32_t c);
char32_t cp1252_to_char(unsigned char b);

// Whole texts; a character the code page has no byte for is written as "?".
std::string utf8_to_cp1252(std::string_view utf8);
std::string cp1252_to_utf8(std::string_view bytes);

}  // namespace rtl
