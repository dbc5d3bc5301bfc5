#pragma once
// A window described as data: each control's kind, name, parent, place and design caption, built
// by one routine. Design captions come from the German column of the window's text table; only a
// control whose text has no row there carries its own, so each German caption is written once.

#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/vkd_messages/lang_main_tables.h"
#include "platform/forms/forms.h"

namespace window_design {

using text_table = std::span<const vkd_messages::lang_main::caption_row>;

// The toolkit's control kinds; a display is an empty panel that shows a value.
using kind = forms::Kind;

// Looks and roles beyond the kind's defaults.
enum style : unsigned {
  plain = 0,
  bold = 1,
  red = 2,
  centred = 4,
  right_aligned = 8,
  hidden = 16,                   // shown by the window's code
  default_button = 32,           // a button that Enter in its window clicks
  cancel_button = 64,            // a button that Escape in its window clicks
  alert = bold | red | centred,  // a state or error text
};

struct control {
  kind k;
  std::string name;
  std::string parent;  // empty: the window itself
  int x = 0, y = 0, w = 0, h = 0;
  std::optional<std::string> caption = {};  // own design caption: the text table has no row for it
  std::optional<int> tag = {};
  unsigned look = plain;
  int max_length = 0;  // characters an edit takes; 0: any number
};

// Heights of the control kinds in an item row, and the pitch of the rows.
inline constexpr int kEditH = 23;
inline constexpr int kLabelH = 17;
inline constexpr int kButtonH = 25;
inline constexpr int kCheckH = 20;
inline constexpr int kBarH = 20;
inline constexpr int kRow = 30;

// The pieces of an item row whose value controls start at y: a label stands 3 pixels lower, a
// button 1 higher, a check box 1 lower; a display is a sunken empty panel of an edit's height.
control label(std::string name, std::string parent, int x, int y, int w,
              std::optional<std::string> caption = {}, unsigned look = plain);
control edit(std::string name, std::string parent, int x, int y, int w, std::optional<int> tag = {},
             int max_length = 0);
control combo(std::string name, std::string parent, int x, int y, int w);
control display(std::string name, std::string parent, int x, int y, int w, unsigned look = plain);
control button(std::string name, std::string parent, int x, int y, int w, int h = kButtonH,
               std::optional<std::string> caption = {}, std::optional<int> tag = {});
control check(std::string name, std::string parent, int x, int y, int w,
              std::optional<std::string> caption = {});

// The design caption: the German text of the control's row, else its own; a row and an own
// caption that says the same are one caption written twice.
std::string design_caption(text_table texts, const std::string& name,
                           const std::optional<std::string>& own);

// Creates each control the window lacks, in the order given, under its parent; then puts it in
// place with its design caption, tag and look. A control the window has already must be of the
// kind and under the parent described.
void build(forms::TForm& window, std::span<const control> controls, text_table texts);

// A dialog centred on the main window: its design caption (the text table's row without a name,
// else its own), its place, then its controls.
void build_dialog(forms::TForm& window, const std::optional<std::string>& caption, int x, int y,
                  int w, int h, std::span<const control> controls, text_table texts);

// A timer of the window, made stopped with its interval.
forms::TTimer* stopped_timer(forms::TForm& window, std::string name, int interval_ms);

// The window's control of that name, of type T.
template <class T>
T* get(const forms::TForm& window, const std::string& name) {
  T* c = window.find_as<T>(name);
  if (!c) throw std::logic_error(window.name() + " has no " + name);
  return c;
}

// Points each member at the window's control of its name.
template <class T>
void bind(const forms::TForm& window, std::initializer_list<std::pair<T**, std::string>> members) {
  for (const auto& [member, name] : members) *member = get<T>(window, name);
}

}  // namespace window_design
