#pragma once
// The main window's description while its pages are described: each piece takes the kind, name
// and parent that controls.inc made the control with, its place and design caption from the page.
// Item rows stand in the pages' columns: caption, value, unit.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/window_design/window_design.h"
#include "platform/forms/forms.h"

namespace main_form {

// A design caption of the page's own: the control's text has no row in the text table.
using own_caption = std::optional<std::string>;

inline constexpr int kLabelX = 16;
inline constexpr int kLabelW = 290;
inline constexpr int kValueX = 312;
inline constexpr int kEditW = 110;
inline constexpr int kComboW = 150;
inline constexpr int kUnitX = kValueX + kEditW + 8;
inline constexpr int kUnitW = 90;

// Characters an edit takes: a float value 10, a text any number, every other value 6.
inline constexpr int kChars = 6;
inline constexpr int kFloatChars = 10;
inline constexpr int kTextChars = 0;

// Inside a group box the columns stay in line with those of its page.
inline constexpr int kGroupX = 8;
// A page control on a page stands 8 pixels in, and its pages 2 more inside its border: rows on
// them move left by as much to stay in the page's columns.
inline constexpr int kInPages = 8 + 2;
inline constexpr int kGroupTop = 24;  // first row below the group's caption

// One item row: caption label, value control, unit label, and the value controls that stand in
// the value's place for other sensor types.
struct item_row {
  forms::TLabel* label;
  own_caption caption;
  forms::TControl* value;
  int value_w = kEditW;
  forms::TLabel* unit = nullptr;
  own_caption unit_caption = {};
  std::vector<forms::TControl*> in_its_place = {};
  int chars = kChars;  // of the value edits
};

class page_design {
 public:
  std::vector<window_design::control> controls;

  // chars: what an edit takes.
  window_design::control& put(const forms::TControl* c, int x, int y, int w, int h,
                              own_caption caption = {}, int chars = kChars);
  window_design::control& label(forms::TLabel* l, const own_caption& caption, int x, int y, int w);
  // The tag of a point's controls is the point's number from 0.
  void edit(forms::TEdit* e, int x, int y, int w = kEditW, std::optional<int> tag = {},
            int chars = kChars);
  void combo(forms::TComboBox* c, int x, int y, int w = kComboW);
  void button(forms::TButton* b, const own_caption& caption, int x, int y, int w,
              int h = window_design::kButtonH, std::optional<int> tag = {});
  void check(forms::TCheckBox* c, const own_caption& caption, int x, int y, int w);
  void display(forms::TPanel* p, int x, int y, int w);
  void group(forms::TGroupBox* g, const own_caption& caption, int x, int y, int w, int h);
  // A tab's caption; its place follows from its page control's.
  void tab(forms::TTabSheet* t, const own_caption& caption);

  // One item row: caption in the label column, value control, optional unit caption; dx shifts
  // the columns for rows inside a group box.
  void item(int y, forms::TLabel* l, const own_caption& caption, forms::TControl* value,
            int value_w, forms::TLabel* unit = nullptr, const own_caption& unit_caption = {},
            int dx = 0, int chars = kChars);
  // Item rows from y down, dx shifting the columns inside a group box; gives the top of the row
  // below the last.
  int rows(int y, std::initializer_list<item_row> list, int dx = 0,
           int pitch = window_design::kRow);

  // Each tab sheet of the window fills its page control below the tabs.
  void fill_sheets(const forms::TForm& window);

 private:
  window_design::control& add(const forms::TControl* c, window_design::control piece);
};

// A caption and value row of a status group.
struct status_row {
  std::string label;
  own_caption caption;
  std::string value;
};

// One status group: caption and value rows, then the state boxes below them.
struct StatusRows {
  page_design& d;
  const forms::TForm& form;
  int y = kGroupTop;
  static constexpr int lx = 10, lw = 104, vx = 118, vw = 112, pitch = 26;

  void row(const std::string& lbl, const own_caption& caption, const std::string& value);
  void rows(std::initializer_list<status_row> list);
  void box(const std::string& name, const own_caption& caption);
};

// "2.4.2" padded with blanks to nine characters, then "1. Kalibrierpunkt".
std::string point_caption(const std::string& item_number, int k);

inline own_caption own(const char* text) { return text ? own_caption(text) : std::nullopt; }

}  // namespace main_form
