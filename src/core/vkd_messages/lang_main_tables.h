#pragma once
// Text tables of the main window: one row per control, one column per language.

#include <span>

namespace vkd_messages::lang_main {

inline constexpr int language_count = 3;  // German, English, French

// One control and its text in German, English and French.
struct caption_row {
  const char* name;
  const char* text[language_count];
};

// Captions that depend on the language only, page by page.
std::span<const caption_row> plain_captions();

}  // namespace vkd_messages::lang_main
