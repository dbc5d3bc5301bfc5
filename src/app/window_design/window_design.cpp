#include "app/window_design/window_design.h"

#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace window_design {

using namespace forms;

// The 3 pixels centre the text beside an edit: 17 of 23 pixels in height leave 6, half of them
// above. At y = 72 the label covers 75 to 92.
control label(std::string name, std::string parent, int x, int y, int w,
              std::optional<std::string> caption, unsigned look) {
  control c{kind::Label, std::move(name), std::move(parent), x, y + 3,
            w,           kLabelH,         std::move(caption)};
  c.look = look;
  return c;
}

control edit(std::string name, std::string parent, int x, int y, int w, std::optional<int> tag,
             int max_length) {
  return {kind::Edit, std::move(name), std::move(parent), x, y, w, kEditH, {},
          tag,        plain,           max_length};
}

control combo(std::string name, std::string parent, int x, int y, int w) {
  return {kind::ComboBox, std::move(name), std::move(parent), x, y, w, kEditH};
}

control display(std::string name, std::string parent, int x, int y, int w, unsigned look) {
  return {kind::Panel, std::move(name), std::move(parent), x, y, w, kEditH, {}, {}, look};
}

// The shift by 1 centres the default height of 25 on a row of 23; another h keeps the same shift.
control button(std::string name, std::string parent, int x, int y, int w, int h,
               std::optional<std::string> caption, std::optional<int> tag) {
  return {kind::Button, std::move(name), std::move(parent), x, y - 1, w, h, std::move(caption),
          tag};
}

control check(std::string name, std::string parent, int x, int y, int w,
              std::optional<std::string> caption) {
  return {kind::CheckBox, std::move(name),   std::move(parent), x, y + 1, w,
          kCheckH,        std::move(caption)};
}

namespace {

// The German text of name's row, or null.
const char* german(text_table texts, const std::string& name) {
  for (const auto& r : texts)
    if (name == r.name) return r.text[0];
  return nullptr;
}

std::string caption_of(const char* row, const std::string& name,
                       const std::optional<std::string>& own) {
  // An own caption wins over the row only if it differs. With the row "Ende", no own caption gives
  // "Ende", "Stop" gives "Stop", and "Ende" throws.
  if (row && own && *own == row)
    throw std::logic_error(name + ": its caption stands in its text table");
  if (own) return *own;
  return row ? row : "";
}

}  // namespace

std::string design_caption(text_table texts, const std::string& name,
                           const std::optional<std::string>& own) {
  return caption_of(german(texts, name), name, own);
}

namespace {

template <class T>
TControl* made(TForm& w, TWinControl* parent, const control& c) {
  // An existing control is kept, so a list may describe one made earlier. A null parent stands for
  // the window itself and is compared as such.
  if (TComponent* old = w.find(c.name)) {
    auto* t = dynamic_cast<TControl*>(old);
    if (!t || t->kind() != c.k) throw std::logic_error(c.name + " is not of the kind described");
    if (t->parent() != (parent ? parent : &w))
      throw std::logic_error(c.name + " is not under " + c.parent);
    return t;
  }
  return w.make<T>(parent, c.name);
}

TControl* no_form(TForm&, TWinControl*, const control& c) {
  throw std::logic_error(c.name + ": a window is no control of another");
}

using maker = TControl* (*)(TForm&, TWinControl*, const control&);
// In the order of the kinds.
constexpr maker makers[] = {
    made<TLabel>,    made<TEdit>,      made<TPanel>,       made<TButton>,   made<TBitBtn>,
    made<TComboBox>, made<TCheckBox>,  made<TGroupBox>,    made<TMemo>,     made<TPageControl>,
    made<TTabSheet>, made<TStatusBar>, made<TProgressBar>, made<TTrackBar>, no_form};
// Catches a missing entry but not a swapped one: the kind's number is the index, so a new maker
// must stand at its kind's position.
static_assert(std::size(makers) == static_cast<std::size_t>(kind::Form) + 1);

TControl* made(TForm& w, const control& c) {
  TWinControl* parent = c.parent.empty() ? nullptr : get<TWinControl>(w, c.parent);
  return makers[static_cast<std::size_t>(c.k)](w, parent, c);
}

}  // namespace

void build(TForm& window, std::span<const control> controls, text_table texts) {
  std::unordered_map<std::string_view, const char*> german_of;
  for (const auto& r : texts) german_of.emplace(r.name, r.text[0]);
  for (const control& c : controls) {
    TControl* t = made(window, c);
    // Bars, track bars and status bars show no caption.
    if (c.k != kind::ProgressBar && c.k != kind::TrackBar && c.k != kind::StatusBar) {
      const auto row = german_of.find(c.name);
      t->set_caption(caption_of(row == german_of.end() ? nullptr : row->second, c.name, c.caption));
    }
    t->set_bounds(c.x, c.y, c.w, c.h);
    if (c.tag) t->set_tag(*c.tag);
    if (c.look & red) t->set_font_color(clRed);
    if (c.look & bold) t->set_font_bold(true);
    if (auto* l = dynamic_cast<TLabel*>(t)) {
      if (c.look & centred) l->set_alignment(TAlignment::taCenter);
      if (c.look & right_aligned) l->set_alignment(TAlignment::taRightJustify);
    }
    if (c.look & hidden) t->set_visible(false);
    if (auto* b = dynamic_cast<TButton*>(t)) {
      b->set_default(c.look & default_button);
      b->set_cancel(c.look & cancel_button);
    }
    if (auto* e = dynamic_cast<TEdit*>(t)) e->set_max_length(c.max_length);
  }
}

forms::TTimer* stopped_timer(TForm& window, std::string name, int interval_ms) {
  auto* t = window.make_component<forms::TTimer>(std::move(name));
  t->set_interval(interval_ms);
  // Stopped before it is handed out, so no tick comes until the caller enables it.
  t->set_enabled(false);
  return t;
}

void build_dialog(TForm& window, const std::optional<std::string>& caption, int x, int y, int w,
                  int h, std::span<const control> controls, text_table texts) {
  window.position = TPosition::poMainFormCenter;
  window.set_caption(design_caption(texts, "", caption));
  window.set_bounds(x, y, w, h);
  build(window, controls, texts);
}

}  // namespace window_design
