/*
 * Makes the controls of a window from a list of descriptions, with one function per common kind to
 * write a description and build to carry the list out. For each entry build has the control found
 * or made under its parent, then sets caption, bounds, tag and look. Entries are handled in order
 * and parents are looked up by name, so a parent must exist already or come earlier in the list.
 * Contradictions are reported as std::logic_error, and the entries before the faulty one have been
 * built by then.
 */
#include "app/window_spec/window_spec.h"

#include <utility>

namespace window_spec {

using namespace forms;

// y is the top of the row: at y = 40 the label stands at 43. The empty tag is written out because
// look comes after it in the structure.
control label(std::string name, std::string parent, int x, int y, int w, std::optional<std::string> caption,
              unsigned look) {
  return {kind::label, std::move(name), std::move(parent),  x,  y + 3,
          w,           kLabelH,         std::move(caption), {}, look};
}

control edit(std::string name, std::string parent, int x, int y, int w, std::optional<int> tag) {
  return {kind::edit, std::move(name), std::move(parent), x, y, w, kEditH, {}, tag};
}

control combo(std::string name, std::string parent, int x, int y, int w) {
  return {kind::combo, std::move(name), std::move(parent), x, y, w, kEditH};
}

control display(std::string name, std::string parent, int x, int y, int w, unsigned look) {
  return {kind::display, std::move(name), std::move(parent), x, y, w, kEditH, {}, {}, look};
}

control button(std::string name, std::string parent, int x, int y, int w, int h,
               std::optional<std::string> caption, std::optional<int> tag) {
  return {kind::button, std::move(name), std::move(parent), x, y - 1, w, h, std::move(caption), tag};
}

control check(std::string name, std::string parent, int x, int y, int w, std::optional<std::string> caption) {
  return {kind::check, std::move(name), std::move(parent), x, y + 1, w, kCheckH, std::move(caption)};
}

// Returns the first row of that name. Null means no row, which design_caption tells apart from a
// row whose text is empty.
const char* german(text_table texts, const std::string& name) {
  for (const auto& r : texts)
    if (name == r.name) return r.text[0];
  return nullptr;
}

// An own caption goes before the row's text, but repeating that text throws. With neither the
// result is empty.
std::string design_caption(text_table texts, const std::string& name, const std::optional<std::string>& own) {
  const char* row = german(texts, name);
  if (row && own && *own == row) throw std::logic_error(name + ": its caption stands in its text table");
  if (own) return *own;
  return row ? row : "";
}

namespace {

template <class T>
TControl* made(TForm& w, TWinControl* parent, const control& c) {
  if (TComponent* old = w.find(c.name)) {
    // The check goes by class, so a display and a panel, both TPanel, can reuse each other's
    // control.
    auto* t = dynamic_cast<T*>(old);
    if (!t) throw std::logic_error(c.name + " is not of the kind described");
    if (t->parent() != (parent ? parent : &w)) throw std::logic_error(c.name + " is not under " + c.parent);
    return t;
  }
  return w.make<T>(parent, c.name);
}

TControl* made(TForm& w, const control& c) {
  TWinControl* parent = c.parent.empty() ? nullptr : get<TWinControl>(w, c.parent);
  // Each kind needs its case here; a value without one reaches the throw below the switch when the
  // window is built.
  switch (c.k) {
    case kind::label:
      return made<TLabel>(w, parent, c);
    case kind::edit:
      return made<TEdit>(w, parent, c);
    case kind::combo:
      return made<TComboBox>(w, parent, c);
    case kind::button:
      return made<TButton>(w, parent, c);
    case kind::bitbtn:
      return made<TBitBtn>(w, parent, c);
    case kind::check:
      return made<TCheckBox>(w, parent, c);
    case kind::display:
    case kind::panel:
      return made<TPanel>(w, parent, c);
    case kind::group:
      return made<TGroupBox>(w, parent, c);
    case kind::bar:
      return made<TProgressBar>(w, parent, c);
    case kind::track:
      return made<TTrackBar>(w, parent, c);
    case kind::status:
      return made<TStatusBar>(w, parent, c);
    case kind::pages:
      return made<TPageControl>(w, parent, c);
    case kind::sheet:
      return made<TTabSheet>(w, parent, c);
  }
  throw std::logic_error(c.name + ": unknown kind");
}

}  // namespace

void build(TForm& window, std::span<const control> controls, text_table texts) {
  for (const control& c : controls) {
    TControl* t = made(window, c);
    // The cast holds because made returns a TPanel for this kind. The bevel is what sets a display
    // apart from a plain panel.
    if (c.k == kind::display) static_cast<TPanel*>(t)->bevel = true;
    // Bars, track bars and status bars show no caption.
    if (c.k != kind::bar && c.k != kind::track && c.k != kind::status)
      t->set_caption(design_caption(texts, c.name, c.caption));
    t->set_bounds(c.x, c.y, c.w, c.h);
    // Without a tag in the description a reused control keeps the one it has.
    if (c.tag) t->set_tag(*c.tag);
    if (c.look & red) t->set_font_color(clRed);
    if (c.look & bold) t->set_font_bold(true);
    // Alignment applies to labels only; on other controls these two flags have no effect.
    if (auto* l = dynamic_cast<TLabel*>(t)) {
      if (c.look & centred) l->set_alignment(TAlignment::taCenter);
      if (c.look & right_aligned) l->set_alignment(TAlignment::taRightJustify);
    }
    // Hides the control and never shows one: a reused control that is hidden stays hidden without
    // the flag.
    if (c.look & hidden) t->set_visible(false);
  }
}

}  // namespace window_spec
