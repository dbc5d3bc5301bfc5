#include "app/main_form/page_design.h"

#include <algorithm>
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

void page_design::fill_sheets(const TForm& window) {
  auto entry = [&](const std::string& name) {
    return std::find_if(controls.begin(), controls.end(),
                        [&](const control& c) { return c.name == name; });
  };
  for (const auto& c : window.components())
    if (auto* t = dynamic_cast<TTabSheet*>(c.get())) {
      const auto pages = entry(t->page_control()->name());
      const int w = pages->w - 8, h = pages->h - 30;
      auto sheet = entry(t->name());
      if (sheet == controls.end())
        sheet = controls.insert(controls.end(),
                                {window_design::kind::TabSheet, t->name(), pages->name});
      sheet->w = w;
      sheet->h = h;
    }
}

std::string point_caption(const std::string& item_number, int k) {
  std::string s = item_number;
  if (s.size() < 9) s.append(9 - s.size(), ' ');
  return s + std::to_string(k) + ". Kalibrierpunkt";
}

void StatusRows::row(const std::string& lbl, const own_caption& caption, const std::string& value) {
  d.label(window_design::get<TLabel>(form, lbl), caption, lx, y, lw);
  TControl* v = window_design::get<TControl>(form, value);
  if (auto* p = dynamic_cast<TPanel*>(v))
    d.display(p, vx, y, vw);
  else
    d.edit(window_design::get<TEdit>(form, value), vx, y, vw);
  y += pitch;
}

void StatusRows::rows(std::initializer_list<status_row> list) {
  for (const status_row& r : list) row(r.label, r.caption, r.value);
}

void StatusRows::box(const std::string& name, const own_caption& caption) {
  d.check(window_design::get<TCheckBox>(form, name), caption, lx, y, lx + lw + vw - 10);
  y += 24;
}

}  // namespace main_form
