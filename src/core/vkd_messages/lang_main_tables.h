#pragma once
// Text tables of the main window: one row per control, one column per language.

#include <span>
#include <string>
#include <vector>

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

// A combo box's items when the window is made (the item index is what the registers hold); the
// language then replaces or refills most of them.
struct item_list {
  const char* name;
  std::vector<std::string> items;
};

// The items of every combo box at creation: a list of its own, else the German items of its
// language list. The address lists are filled at start-up.
std::vector<item_list> designed_item_lists();

}  // namespace vkd_messages::lang_main
