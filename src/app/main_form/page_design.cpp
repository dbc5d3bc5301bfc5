#include "app/main_form/page_design.h"

#include <utility>

namespace main_form {

using namespace forms;
using window_design::control;
using window_design::kEditH;

namespace {

std::string parent_of(const TControl* c) {
  return c->parent() == c->owner() ? "" : c->parent()->name();
}

}  // namespace

// A piece of an item row for the control c; c's kind is the one controls.inc made.
control& page_design::add(const TControl* c, control piece) {
  piece.k = c->kind();
  controls.push_back(std::move(piece));
  return controls.back();
}

control& page_design::put(const TControl* c, int x, int y, int w, int h, own_caption caption,
                          int chars) {
  control& d = add(c, {c->kind(), c->name(), parent_of(c), x, y, w, h, std::move(caption)});
  if (d.k == window_design::kind::Edit) d.max_length = chars;
  return d;
}

control& page_design::label(TLabel* l, const own_caption& caption, int x, int y, int w) {
  return add(l, window_design::label(l->name(), parent_of(l), x, y, w, caption));
}

void page_design::edit(TEdit* e, int x, int y, int w, std::optional<int> tag, int chars) {
  add(e, window_design::edit(e->name(), parent_of(e), x, y, w, tag, chars));
}

void page_design::combo(TComboBox* c, int x, int y, int w) {
  add(c, window_design::combo(c->name(), parent_of(c), x, y, w));
}

void page_design::button(TButton* b, const own_caption& caption, int x, int y, int w, int h,
                         std::optional<int> tag) {
  add(b, window_design::button(b->name(), parent_of(b), x, y, w, h, caption, tag));
}

void page_design::check(TCheckBox* c, const own_caption& caption, int x, int y, int w) {
  add(c, window_design::check(c->name(), parent_of(c), x, y, w, caption));
}

void page_design::display(TPanel* p, int x, int y, int w) {
  add(p, window_design::display(p->name(), parent_of(p), x, y, w));
}

void page_design::group(TGroupBox* g, const own_caption& caption, int x, int y, int w, int h) {
  put(g, x, y, w, h, caption);
}

void page_design::tab(TTabSheet* t, const own_caption& caption) { put(t, 0, 0, 0, 0, caption); }

void page_design::item(int y, TLabel* l, const own_caption& caption, TControl* value, int value_w,
                       TLabel* unit, const own_caption& unit_caption, int dx, int chars) {
  label(l, caption, kLabelX + dx, y, kLabelW);
  put(value, kValueX + dx, y, value_w, kEditH, {}, chars);
  if (unit) label(unit, unit_caption, kUnitX + dx, y, kUnitW);
}

int page_design::rows(int y, std::initializer_list<item_row> list, int dx, int pitch) {
  for (const item_row& r : list) {
    item(y, r.label, r.caption, r.value, r.value_w, r.unit, r.unit_caption, dx, r.chars);
    for (TControl* c : r.in_its_place) put(c, kValueX + dx, y, r.value_w, kEditH, {}, r.chars);
    y += pitch;
  }
  return y;
}

}  // namespace main_form
