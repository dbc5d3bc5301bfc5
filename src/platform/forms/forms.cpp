/*
 * Implements the widget model: setters store a value, return early when nothing changed, tell the
 * installed backend, then reflow children or fire events. User input enters through the user_*
 * calls, which often clear peer for a moment so that the same setters run without echoing the
 * change to the widget that made it. Forms own their components, while parent links and child
 * lists are raw pointers into that ownership. The application object owns the forms and the
 * backend, so forms have to go first, while the backend can still be told. Modal forms stack up in
 * the application, and that stack decides which form may take input.
 */
#include "platform/forms/forms.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/forms/backend.h"

namespace forms {

namespace {

// Number of UTF-8 code points in s.
std::size_t char_count(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts as one.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Picks the sequence length by the size of c, then splits its bits six at a time from the top.
// U+00E9 becomes C3 A9 (0xE9 >> 6 is 3, the low six bits are 0x29), and U+20AC becomes E2 82 AC.
void append_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Pops bytes until it has removed one that is not a continuation byte, which is the lead byte of
// the last character. "aé" (61 C3 A9) loses A9, then C3, and stops at "a". An empty string stays
// empty.
void drop_last_char(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// Application().backend() throws when none is installed; this gives null instead, so setters keep
// working on a model that nothing renders.
Backend* backend_or_null() {
  return Application().has_backend() ? &Application().backend() : nullptr;
}

// Climbs the parent chain to the form, starting with c itself. Gives null for a null c or a chain
// that ends without a form. The cast relies on Kind::Form being reported by TForm and its
// subclasses only.
TForm* form_of(const TControl* c) {
  while (c && c->kind() != Kind::Form) c = c->parent();
  return const_cast<TForm*>(static_cast<const TForm*>(c));
}

}  // namespace

// ---- components and controls ----

TComponent::TComponent(TForm* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TControl::TControl(TForm* owner, TWinControl* parent, std::string name)
    : TComponent(owner, std::move(name)), parent_(parent) {}

void TControl::changed(Prop p) {
  if (!peer) return;  // not yet rendered: the backend reads everything when it creates the peer
  if (Backend* b = backend_or_null()) b->changed(*this, p);
}

// The new flag has to be stored before the parent realigns, because realign() skips children that
// are not visible.
void TControl::set_visible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  changed(Prop::Visible);
  // A hidden aligned control gives its edge to the others.
  if (align_ != TAlign::alNone && parent_) parent_->realign();
}

void TControl::set_enabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  changed(Prop::Enabled);
}

bool TControl::showing() const {
  for (const TControl* c = this; c; c = c->parent()) {
    if (!c->visible()) return false;
    if (c->kind() == Kind::TabSheet) {
      auto* sheet = static_cast<const TTabSheet*>(c);
      // Both tests are needed: when the last visible tab is hidden, set_tab_visible() finds no
      // replacement and the hidden sheet remains the active page.
      if (!sheet->tab_visible() || sheet->page_control()->active_page() != sheet) return false;
    }
  }
  return true;
}

bool TControl::effectively_enabled() const {
  for (const TControl* c = this; c; c = c->parent())
    if (!c->enabled()) return false;
  return true;
}

// The backend hears of the new text before the caption_changed() hook runs, which is where TEdit
// raises on_change. Setting an equal text stops here, so a handler that writes the same text back
// does not loop.
void TControl::set_caption(const std::string& c) {
  if (caption_ == c) return;
  caption_ = c;
  changed(Prop::Caption);
  caption_changed();
}

void TControl::set_bounds(int l, int t, int w, int h) {
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  // Has to be worked out before the fields are overwritten. A pure move ends after the
  // notification, since children are placed relative to their parent and need no new layout.
  const bool resized = w != width_ || h != height_;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  changed(Prop::Bounds);
  if (!resized) return;
  // Plain controls such as labels and progress bars have no children, hence the cast. Each child
  // whose size changes realigns its own children in turn, so a resize travels down the tree, never
  // up.
  if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->realign();
  // Comes after realign(), so an on_resize handler sees the aligned children in their new places.
  if (kind() == Kind::Form) {
    auto* f = static_cast<TForm*>(this);
    if (f->on_resize) f->on_resize(f);
  }
}

void TControl::client_to_screen(int& x, int& y) const {
  if (Backend* b = backend_or_null()) {
    b->client_to_screen(*this, x, y);
    return;
  }
  // Without a backend the offsets of the control and all its parents, form included, are added up.
  // Point (1, 1) of a button at (10, 20) in a panel at (100, 30) on a form at (200, 100) becomes
  // (311, 151).
  for (const TControl* p = this; p; p = p->parent()) {
    x += p->left();
    y += p->top();
  }
}

void TControl::set_align(TAlign a) {
  if (align_ == a) return;
  align_ = a;
  changed(Prop::Align);
  // Going to alNone leaves this control where it stands, as realign() passes over it, while the
  // siblings still aligned take up the room it held.
  if (parent_) parent_->realign();
}

void TControl::set_hint(const std::string& h) {
  if (hint_ == h) return;
  hint_ = h;
  changed(Prop::Hint);
}

void TControl::set_color(TColor c) {
  if (color_ == c) return;
  color_ = c;
  changed(Prop::Color);
}

void TControl::set_font(const TFont& f) {
  if (font_ == f) return;
  font_ = f;
  changed(Prop::Font);
}

// Changes a copy and passes it to set_font(), so the comparison with the current font and the
// single Font notification apply here too.
void TControl::set_font_color(TColor c) {
  TFont f = font_;
  f.color = c;
  set_font(f);
}

void TControl::set_font_bold(bool b) {
  TFont f = font_;
  f.bold = b;
  set_font(f);
}

bool TWinControl::focused() const {
  TForm* f = form_of(this);
  return f && f->active_control() == this;
}

// Top and bottom bars take the whole width first, then the side ones the height between them, and
// a client-aligned control what is left; among controls of one alignment the first made is nearest
// the edge. Hidden controls take no room; the controls not aligned keep their place.
void TWinControl::realign() {
  // l, t, r and b bound the room still free, in this control's own coordinates. In 640x480, a top
  // bar 30 high and a bottom bar 20 high leave t = 30 and b = 460; a left panel 100 wide then gets
  // (0, 30, 100, 430) and a client control (100, 30, 540, 430).
  int l = 0, t = 0, r = width(), b = height();
  for (TAlign a :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : children_) {
      if (c->align() != a || !c->visible()) continue;
      // Bars can use up more than there is: top bars of 30 and 20 in a height of 40 give t = 50
      // and b = 40. The clamp makes the remaining height 0 instead of -10.
      const int w = std::max(r - l, 0), h = std::max(b - t, 0);
      switch (a) {
        case TAlign::alTop:
          c->set_bounds(l, t, w, c->height());
          t += c->height();
          break;
        case TAlign::alBottom:
          c->set_bounds(l, b - c->height(), w, c->height());
          b -= c->height();
          break;
        case TAlign::alLeft:
          c->set_bounds(l, t, c->width(), h);
          l += c->width();
          break;
        case TAlign::alRight:
          c->set_bounds(r - c->width(), t, c->width(), h);
          r -= c->width();
          break;
        case TAlign::alClient: c->set_bounds(l, t, w, h); break;
        case TAlign::alNone: break;
      }
    }
  }
}

void TWinControl::set_focus() {
  if (TForm* f = form_of(this)) f->focus_control(this);
}

// ---- edits and memos ----

TEdit::TEdit(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)) {
  set_color(clWindow);
}

// Text already held is not cut when the limit drops; within the model the limit counts only when
// user_key() appends a character.
void TEdit::set_max_length(int n) {
  if (max_length_ == n) return;
  max_length_ = n;
  changed(Prop::MaxLength);
}

void TEdit::set_read_only(bool r) {
  if (read_only_ == r) return;
  read_only_ = r;
  changed(Prop::ReadOnly);
}

void TEdit::caption_changed() {
  if (on_change) on_change(this);
}

char32_t TEdit::user_key(char32_t key) {
  key = user_key_filter(key);
  // The handler has run by now even for a read-only edit; only the change to the text is held
  // back.
  if (key == 0 || read_only_) return key;
  std::string t = text();
  if (key == U'\b') {
    drop_last_char(t);
  } else if (key >= 32) {
    // The limit counts characters, not bytes, so "é" uses one place. A full edit still returns the
    // key non-zero: the result tells what the handler left, not whether the text changed.
    if (max_length_ > 0 && char_count(t) >= static_cast<std::size_t>(max_length_)) return key;
    append_utf8(t, key);
  } else {
    // Other control characters, Enter and Escape among them, leave the text alone and go back to
    // the caller.
    return key;
  }
  user_edited(t);
  return key;
}

void TEdit::user_edited(const std::string& t) {
  // Backspace in an empty edit ends here, so no on_change is raised for it.
  if (t == text()) return;
  // The widget already shows t: store it and raise the change event without pushing it back.
  void* keep = peer;
  // With peer null, changed() returns at once, yet set_caption() still reaches caption_changed()
  // and through it on_change.
  peer = nullptr;
  set_caption(t);
  peer = keep;
}

TMemo::TMemo(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)) {
  set_color(clWindow);
}

void TMemo::clear() {
  lines_.clear();
  changed(Prop::Lines);
}

// Every call notifies the backend, so a long text costs one notification per line; set_lines()
// sends a single one for the whole list.
void TMemo::add_line(const std::string& l) {
  lines_.push_back(l);
  changed(Prop::Lines);
}

void TMemo::set_lines(std::vector<std::string> l) {
  lines_ = std::move(l);
  changed(Prop::Lines);
}

TPanel::TPanel(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)) {}

// ---- buttons and boxes ----

void TButton::click() {
  if (on_click) on_click(this);
  // Read after on_click has run, so the handler can still change it: setting it to mrNone there
  // keeps a modal form open. Any other value replaces a result the handler gave the form itself.
  if (modal_result != mrNone) {
    if (TForm* f = form_of(this)) f->set_modal_result(modal_result);
  }
}

void TCheckBox::set_checked(bool c) {
  if (checked_ == c) return;
  checked_ = c;
  changed(Prop::Checked);
  // The state is stored before the event, so the handler reads the new value. user_click() takes
  // this same path with peer still set, so the backend is told of the user's click as well.
  if (on_click) on_click(this);
}

TComboBox::TComboBox(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)) {
  set_color(clWindow);
}

void TComboBox::set_items(std::vector<std::string> items) {
  items_ = std::move(items);
  // The selection is kept by position, not by text. Index 2 survives a new list of three even if
  // its text differs, and becomes -1 with a list of two. No event is raised.
  if (item_index_ >= count()) item_index_ = -1;
  changed(Prop::Items);
}

void TComboBox::set_item(int i, const std::string& text) {
  if (i < 0 || i >= count() || items_[i] == text) return;
  items_[i] = text;
  changed(Prop::Items);
}

void TComboBox::add_item(const std::string& text) {
  items_.push_back(text);
  changed(Prop::Items);
}

void TComboBox::clear() {
  items_.clear();
  item_index_ = -1;
  changed(Prop::Items);
}

void TComboBox::set_item_index(int i) {
  // With three items, 3 and -5 both turn into -1. Doing this before the comparison makes an
  // invalid index a no-op when nothing is selected.
  if (i < -1 || i >= count()) i = -1;
  if (i == item_index_) return;
  item_index_ = i;
  changed(Prop::ItemIndex);
}

std::string TComboBox::text() const {
  // No upper check is needed: set_items(), clear() and set_item_index() keep the index between -1
  // and count() - 1, and no method removes single items.
  return item_index_ >= 0 ? items_[item_index_] : std::string();
}

void TComboBox::user_select(int i) {
  if (i < 0 || i >= count()) return;
  // Picking the item already selected changes no state but still raises both events. The peer is
  // back in place before they run, so what the handlers change does reach the widget.
  if (i != item_index_) {
    void* keep = peer;
    peer = nullptr;
    set_item_index(i);
    peer = keep;
  }
  if (on_click) on_click(this);
  if (on_change) on_change(this);
}

// ---- pages ----

void TPageControl::set_active_page(TTabSheet* p) {
  // A page whose tab is hidden is out of the control and cannot become the shown one.
  if (p == active_ || (p && !p->tab_visible())) return;
  // Null gets here too and leaves the control without an active page. Nothing is raised: on_change
  // belongs to user_select_page().
  active_ = p;
  changed(Prop::ActivePage);
}

void TPageControl::user_select_page(TTabSheet* p) {
  if (!p || p == active_ || !p->tab_visible()) return;
  void* keep = peer;
  peer = nullptr;
  set_active_page(p);
  peer = keep;
  if (on_change) on_change(this);
}

TTabSheet::TTabSheet(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)), pc_(dynamic_cast<TPageControl*>(parent)) {
  // Reads the name through this->name() because the parameter of the same name has already been
  // moved into the base class.
  if (!pc_) throw std::logic_error("tab sheet " + this->name() + " outside a page control");
  pc_->pages_.push_back(this);
  // The first sheet made becomes the active page by plain assignment, without a notification or an
  // on_change.
  if (!pc_->active_) pc_->active_ = this;
}

void TTabSheet::set_tab_visible(bool v) {
  if (tab_visible_ == v) return;
  // Stored before the page is switched: set_active_page() refuses a sheet whose tab is hidden, so
  // showing this one below depends on the new value.
  tab_visible_ = v;
  // A hidden tab cannot stay the active page: the next visible one takes its place.
  if (!v && pc_->active_page() == this) {
    const auto& pages = pc_->pages();
    auto it = std::find(pages.begin(), pages.end(), this);
    TTabSheet* next = nullptr;
    // Later pages are tried first, then the earlier ones from the start. With A, B and C all
    // visible, hiding an active B shows C, and hiding an active C shows A. The constructor
    // registered this sheet, so it + 1 is valid.
    for (auto j = it + 1; j != pages.end() && !next; ++j)
      if ((*j)->tab_visible()) next = *j;
    for (auto j = pages.begin(); j != it && !next; ++j)
      if ((*j)->tab_visible()) next = *j;
    // If no other tab is visible, the hidden sheet stays active until some tab is shown again.
    if (next) pc_->set_active_page(next);
  } else if (v && pc_->active_page() && !pc_->active_page()->tab_visible()) {
    // The active page was left hidden because no tab was visible, so the first one to return takes
    // over.
    pc_->set_active_page(this);
  }
  changed(Prop::TabVisible);
}

// Counts sheets in the order they were made, those with hidden tabs included.
int TTabSheet::page_index() const {
  const auto& pages = pc_->pages();
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// ---- status bar, bars ----

TStatusBar::TStatusBar(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)) {}

void TStatusBar::set_panels(std::vector<TStatusPanel> p) {
  panels_ = std::move(p);
  changed(Prop::Panels);
}

void TStatusBar::set_panel_text(int i, const std::string& t) {
  // A bad index is ignored here, whereas the getter panel_text() throws for one.
  if (i < 0 || i >= static_cast<int>(panels_.size()) || panels_[i].text == t) return;
  panels_[i].text = t;
  changed(Prop::Panels);
}

void TStatusBar::user_mouse_up(TMouseButton b, int x, int y) {
  if (on_mouse_up) on_mouse_up(this, b, x, y);
}

TProgressBar::TProgressBar(TForm* owner, TWinControl* parent, std::string name)
    : TControl(owner, parent, std::move(name)) {}

void TProgressBar::set_range(int mn, int mx) {
  min_ = mn;
  max_ = mx;
  // std::clamp needs its lower bound first, so the ends are sorted to allow a reversed range: (10,
  // 0) with position 50 gives 10. A position moved here is announced only through Prop::Range.
  pos_ = std::clamp(pos_, std::min(mn, mx), std::max(mn, mx));
  changed(Prop::Range);
}

void TProgressBar::set_position(int p) {
  p = std::clamp(p, std::min(min_, max_), std::max(min_, max_));
  if (p == pos_) return;
  pos_ = p;
  changed(Prop::Position);
}

TTrackBar::TTrackBar(TForm* owner, TWinControl* parent, std::string name)
    : TWinControl(owner, parent, std::move(name)) {}

void TTrackBar::set_range(int mn, int mx) {
  min_ = mn;
  max_ = mx;
  changed(Prop::Range);
  // Runs the old position through the clamp once the new range is stored. Position 8 with a new
  // range of 0 to 5 becomes 5 and raises on_change, which a progress bar's set_range() has no
  // counterpart for.
  set_position(pos_);
}

void TTrackBar::set_position(int p) {
  p = std::clamp(p, std::min(min_, max_), std::max(min_, max_));
  if (p == pos_) return;
  pos_ = p;
  changed(Prop::Position);
  if (on_change) on_change(this);
}

// ---- menus, timers, dialogs ----

TMenuItem::TMenuItem(TForm* owner, TPopupMenu* menu, std::string name, std::string caption)
    : TComponent(owner, std::move(name)), menu_(menu), caption_(std::move(caption)) {}

void TMenuItem::set_caption(const std::string& c) {
  if (caption_ == c) return;
  caption_ = c;
  // Items carry no peer of their own, so the menu's peer decides and the backend is handed the
  // whole menu. menu_ must not be null.
  if (menu_->peer)
    if (Backend* b = backend_or_null()) b->menu_changed(*menu_);
}

void TMenuItem::set_checked(bool c) {
  if (checked_ == c) return;
  checked_ = c;
  if (menu_->peer)
    if (Backend* b = backend_or_null()) b->menu_changed(*menu_);
}

TMenuItem* TPopupMenu::add(std::string name, std::string caption, int tag) {
  items_.push_back(std::make_unique<TMenuItem>(owner(), this, std::move(name), std::move(caption)));
  // The tag is set before the backend is notified. The returned pointer stays valid as the menu
  // grows, since the vector moves the owning pointers and not the items.
  items_.back()->set_tag(tag);
  if (peer)
    if (Backend* b = backend_or_null()) b->menu_changed(*this);
  return items_.back().get();
}

void TPopupMenu::popup(int x, int y) {
  if (Backend* b = backend_or_null()) b->popup_menu(*this, x, y);
}

TTimer::TTimer(TForm* owner, std::string name) : TComponent(owner, std::move(name)) {}

// Runs while the members still exist, so the backend can identify the timer it has to drop.
TTimer::~TTimer() {
  if (Backend* b = backend_or_null()) b->timer_destroyed(*this);
}

void TTimer::set_interval(int ms) {
  if (interval_ == ms) return;
  interval_ = ms;
  // Timers report without looking at peer, unlike controls, so the backend hears of changes from
  // the start.
  if (Backend* b = backend_or_null()) b->timer_changed(*this);
}

void TTimer::set_enabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (Backend* b = backend_or_null()) b->timer_changed(*this);
}

bool TOpenDialog::execute() {
  Backend* b = backend_or_null();
  // Without a backend the result is false, the same as a dialog that was not confirmed.
  return b && b->file_dialog(*this);
}

std::vector<std::pair<std::string, std::string>> TOpenDialog::filter_entries() const {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Cuts at each bar and keeps empty parts; an empty filter yields no parts at all.
  while (start <= filter.size() && !filter.empty()) {
    std::size_t bar = filter.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> out;
  // Takes the parts in twos and drops an unpaired last one: "Text|*.txt|All" gives only (Text,
  // *.txt).
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

std::string with_default_ext(const std::string& chosen, const TOpenDialog& d, bool picked) {
  if (!d.save() || d.default_ext.empty()) return chosen;
  const auto slash = chosen.find_last_of('/');
  // Only the last path component is searched for a dot, so "/a.d/report" with default extension
  // "txt" becomes "/a.d/report.txt". A name such as ".profile" counts as having an extension.
  const std::string base = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (base.find('.') != std::string::npos) return chosen;
  const bool keep = d.existing_name == TExistingName::kept ||
                    (d.existing_name == TExistingName::kept_when_picked && picked);
  struct stat st;
  // A directory of that name does not count as an existing file, and a failed stat() is taken as
  // no file; both get the extension.
  if (keep && ::stat(chosen.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return chosen;
  return chosen + "." + d.default_ext;
}

// ---- forms ----

TForm::TForm(std::string name) : TWinControl(this, nullptr, std::move(name)) {
  // Controls start out visible, but a form has to wait for show().
  set_visible(false);
  set_bounds(0, 0, 640, 480);
}

TForm::~TForm() = default;

void TForm::adopt(std::unique_ptr<TControl> c, TWinControl* parent) {
  parent->add_child(c.get());
  // emplace() keeps the first entry, so with duplicate names find() returns the component made
  // first, though the form owns both.
  by_name_.emplace(c->name(), c.get());
  components_.push_back(std::move(c));
}

TComponent* TForm::find(const std::string& name) const {
  // The form's own name wins over a component's, and registered components win over menu items.
  if (name == this->name()) return const_cast<TForm*>(this);
  if (auto it = by_name_.find(name); it != by_name_.end()) return it->second;
  // Menu items are added to their menu after it was made.
  for (const auto& c : components_)
    if (auto* m = dynamic_cast<TPopupMenu*>(c.get()))
      for (const auto& it : m->items())
        if (it->name() == name) return it.get();
  return nullptr;
}

bool TForm::focus_control(TWinControl* c) {
  if (c == active_) return true;
  // Null passes this test and clears the focus. A control of another form is refused even if it
  // could take the focus there.
  if (c && (!c->can_focus() || form_of(c) != this)) return false;
  TWinControl* old = active_;
  // Changed before on_exit runs, so that handler sees the new active control and its own
  // focus_control() call is not undone afterwards.
  active_ = c;
  if (old && old->on_exit) old->on_exit(old);
  // An exit handler may have moved the focus elsewhere (a box, another control): respect that.
  if (active_ != c) return true;
  if (c && c->peer)
    if (Backend* b = backend_or_null()) b->changed(*c, Prop::Focus);
  if (c && c->on_enter) c->on_enter(c);
  return true;
}

void TForm::user_resized(int w, int h) {
  void* keep = peer;
  peer = nullptr;
  // Only the form's own notification is held back: the children keep their peers, so their new
  // bounds go to the backend, and on_resize fires.
  set_bounds(left(), top(), w, h);
  peer = keep;
}

bool TForm::user_dialog_key(char32_t key) {
  if (key != U'\r' && key != U'\x1b') return false;
  auto takes_input = [](const TButton* b) { return b->showing() && b->effectively_enabled(); };
  TButton* target = nullptr;
  // A focused button takes Enter ahead of the default one. If it is hidden or disabled, the search
  // below goes on to the default button.
  if (auto* b = dynamic_cast<TButton*>(active_); key == U'\r' && b && takes_input(b)) target = b;
  // components_ is in creation order, so of several default buttons the first made that takes
  // input is clicked.
  for (auto it = components_.begin(); !target && it != components_.end(); ++it) {
    auto* b = dynamic_cast<TButton*>(it->get());
    if (b && (key == U'\r' ? b->is_default() : b->is_cancel()) && takes_input(b)) target = b;
  }
  if (!target) return false;
  target->click();
  return true;
}

void TForm::show() {
  set_visible(true);
  if (Backend* b = backend_or_null()) b->show_form(*this);
  if (on_show) on_show(this);
}

void TForm::hide() {
  set_visible(false);
  if (Backend* b = backend_or_null()) b->hide_form(*this);
}

TModalResult TForm::show_modal() {
  TApplication& app = Application();
  // Clears the result of an earlier run, which would otherwise end this one before its loop
  // starts.
  modal_result_ = mrNone;
  modal_ = true;
  // Pushed before show(), so that an on_show handler already finds this form on top and a modal
  // form it opens stacks above it.
  app.modal_stack_.push_back(this);
  show();
  // The loop ends when a modal result is set (a button, close()); the close handler then runs
  // once, whichever way the window was left, and may keep it open.
  for (;;) {
    // Skipped when on_show has already set a result; the form then goes straight to its close
    // handler.
    if (modal_result_ == mrNone)
      if (Backend* b = backend_or_null()) b->run_modal(*this);
    // The loop can come back without a result, and without a backend it never ran; either counts
    // as a cancel.
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
    TCloseAction action = TCloseAction::caHide;
    if (on_close) on_close(this, action);
    // caNone is honoured only while a backend can run the loop again and the program is not
    // ending; otherwise this would spin without ever finishing.
    if (action != TCloseAction::caNone || !backend_or_null() || app.terminated()) break;
    modal_result_ = mrNone;
  }
  app.modal_stack_.erase(std::find(app.modal_stack_.begin(), app.modal_stack_.end(), this));
  modal_ = false;
  hide();
  return modal_result_;
}

void TForm::set_modal_result(TModalResult r) {
  modal_result_ = r;
  // The notification is how a running modal loop learns of the result, so the value is stored
  // first.
  changed(Prop::ModalResult);
}

void TForm::close() {
  // A modal window ends its loop; the close handler runs there.
  if (modal_) {
    set_modal_result(mrCancel);
    return;
  }
  TCloseAction action = TCloseAction::caHide;
  if (on_close) on_close(this, action);
  if (action == TCloseAction::caNone) return;
  // Closing the main form also ends the program; other forms are just hidden and stay owned by the
  // application, ready to be shown again.
  if (Application().main_form() == this) {
    hide();
    Application().terminate();
  } else {
    hide();
  }
}

// ---- application ----

TApplication& Application() {
  static TApplication app;
  return app;
}

TApplication::~TApplication() {
  // Has to precede the reset: form_destroyed() and the timers' destructors still call the backend.
  destroy_forms();
  backend_.reset();
}

void TApplication::set_title(const std::string& t) {
  if (t == title_) return;
  title_ = t;
  if (backend_) backend_->title_changed(t);
}

void TApplication::form_created(TForm& f) {
  if (backend_) backend_->form_created(f);
}

void TApplication::run() {
  terminated_ = false;
  if (!main_form_ || !backend_) return;
  main_form_->show();
  // An on_show handler may already have called terminate(); the main loop is then not entered.
  if (!terminated_) backend_->run_main_loop();
}

void TApplication::terminate() {
  terminated_ = true;
  if (backend_) backend_->quit();
}

void TApplication::process_messages() {
  if (backend_) backend_->process_messages();
}

TModalResult TApplication::message_box(MsgKind kind, const std::string& title,
                                       const std::string& text) {
  // The program was told to end (a signal, a logout): nobody is there to answer a box, and a
  // logout would wait for it. Its text goes to standard error as one line.
  if (terminated_) {
    std::string line = title + ": " + text;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(stderr, "%s\n", line.c_str());
    return mrCancel;
  }
  if (!backend_) return mrCancel;
  // A count instead of a flag, because another box may open while this one waits. accepts_input()
  // refuses every form until it is back to 0.
  ++boxes_open_;
  TModalResult r = backend_->message_box(kind, title, text);
  --boxes_open_;
  return r;
}

bool TApplication::accepts_input(const TForm* f) const {
  if (boxes_open_ > 0 || !f || !f->visible()) return false;
  return modal_stack_.empty() || modal_stack_.back() == f;
}

void TApplication::set_cursor(TCursor c) {
  cursor_ = c;
  if (backend_) backend_->set_cursor(c);
}

Backend& TApplication::backend() const {
  // The printer calls this directly, so without a backend its measuring and begin_doc() raise an
  // error callers can catch, where the widgets just stay silent.
  if (!backend_) throw EPlatformError("no user interface backend installed");
  return *backend_;
}

void TApplication::destroy_forms() {
  // Destroy in reverse order of creation, while the backend still knows the peers.
  while (!forms_.empty()) {
    // Comes before pop_back(), so the backend gets a form that is still whole.
    if (backend_) backend_->form_destroyed(*forms_.back());
    forms_.pop_back();
  }
  // Reset so that the next form created, data modules aside, becomes the main form.
  main_form_ = nullptr;
  modal_stack_.clear();
  boxes_open_ = 0;
  terminated_ = false;
  cursor_ = TCursor::crDefault;
}

void TApplication::set_backend(std::unique_ptr<Backend> b) {
  // The old backend must still be in place here, since it is the one that knows the peers of these
  // forms.
  destroy_forms();
  backend_ = std::move(b);
  title_.clear();
}

// ---- printer ----

TPrinter& Printer() {
  static TPrinter p;
  return p;
}

void TPrinter::begin_doc() {
  Application().backend().print_begin(*this);
  // Set only once print_begin() has returned. If it throws, printing() stays false and the drawing
  // calls do nothing.
  printing_ = true;
}

void TPrinter::new_page() {
  if (printing_) Application().backend().print_new_page();
}

void TPrinter::end_doc() {
  if (!printing_) return;
  // Cleared before the call, so if print_end() throws the job counts as over and a later abort()
  // does nothing.
  printing_ = false;
  Application().backend().print_end();
}

void TPrinter::abort() {
  if (!printing_) return;
  printing_ = false;
  Application().backend().print_abort();
}

void TPrinter::text_out(int x, int y, const std::string& text) {
  // Text sent outside a job is dropped without an error, whereas measuring text or the page does
  // not ask for an open job.
  if (printing_) Application().backend().print_text(PrintText{x, y, text, font});
}

int TPrinter::text_width(const std::string& text) {
  return Application().backend().print_text_width(font, text);
}

int TPrinter::text_height(const std::string& text) {
  return Application().backend().print_text_height(font, text);
}

int TPrinter::page_width() { return Application().backend().print_page_width(); }
int TPrinter::page_height() { return Application().backend().print_page_height(); }

}  // namespace forms
