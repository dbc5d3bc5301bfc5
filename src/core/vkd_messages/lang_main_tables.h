#pragma once
// Text tables of the main window: one row per control, one column per language.

#include <span>

namespace vkd_messages::lang_main {

inline constexpr int language_count = 3;  // German, English, French

// 0 German, 1 English, 2 French; any other value sets no text.
inline bool known_language(int language) { return language >= 0 && language < language_count; }

// One control and its text in German, English and French.
struct caption_row {
  const char* name;
  const char* text[language_count];
};

// Captions that depend on the language only, page by page.
std::span<const caption_row> plain_captions();

}  // namespace vkd_messages::lang_main
