/*
 * Replaces screen, clock and printer beneath the forms library, so that tests can work forms
 * without a display. HeadlessBackend keeps a simulated clock that fires timers, records boxes,
 * file dialogs and print operations, and takes its answers from scripts the test supplies
 * beforehand. User acts on controls and reports a test failure, leaving the action out, where a
 * person could not have done it. HeadlessApp installs the backend in Application() for its own
 * lifetime and gives the same one to its user, so both see the same open menu and box answers.
 */
#include "support/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace headless {

using namespace forms;

namespace {

// Climbs the parents to the form, null when there is none. Callers such as may_use() dereference
// the result, so a control must sit on a form.
TForm* form_of(const TControl& c) {
  const TControl* p = &c;
  while (p && p->kind() != Kind::Form) p = p->parent();
  return const_cast<TForm*>(static_cast<const TForm*>(p));
}

// Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte letter counts once.
std::size_t utf8_len(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The lead byte gives the length and the first bits, each further byte adds six. Example: C3 A9
// gives 3, then 3 * 64 + 0x29 = 0xE9. A sequence cut off by the end of the string yields what its
// bytes hold.
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

// ---- backend ----

void HeadlessBackend::advance(std::uint64_t ms) {
  const std::uint64_t end = now_ms + ms;
  for (;;) {
    TTimer* next = nullptr;
    // One past the end, so that a timer due exactly at the end still fires. From 0 with an
    // interval of 100, advance(250) fires at 100 and 200 and leaves 300 as the next time.
    std::uint64_t when = end + 1;
    for (auto& [t, due] : due_)
      if (t->enabled() && t->interval() > 0 && due <= end && due < when) {
        next = t;
        when = due;
      }
    if (!next) break;
    now_ms = when;
    // Set before the handler runs, so a new time that timer_changed() stores during fire() is not
    // overwritten.
    due_[next] = when + static_cast<std::uint64_t>(next->interval());
    next->fire();
  }
  // A timer handler may have advanced the clock itself (inside a box it opened).
  now_ms = std::max(now_ms, end);
}

void HeadlessBackend::form_created(TForm& f) {
  for (const auto& c : f.components())
    if (auto* t = dynamic_cast<TTimer*>(c.get())) timer_changed(*t);
}

// due_ and open_menu hold plain pointers to parts of the form, which must not outlive it.
void HeadlessBackend::form_destroyed(TForm& f) {
  for (const auto& c : f.components())
    if (auto* t = dynamic_cast<TTimer*>(c.get())) due_.erase(t);
  if (open_menu && open_menu->owner() == &f) open_menu = nullptr;
}

void HeadlessBackend::timer_changed(TTimer& t) {
  // Starts a full interval from now. Disabled timers and those with interval 0 are entered too;
  // advance() passes over them.
  due_[&t] = now_ms + static_cast<std::uint64_t>(std::max(t.interval(), 0));
}

void HeadlessBackend::run_modal(TForm& f) {
  if (modal_scripts.empty()) {
    ADD_FAILURE() << "form " << f.name() << " was shown modally but no script handles it";
    f.close();
    return;
  }
  // Taken off the queue before it runs, because the script may open another modal form, which then
  // gets the next script.
  auto script = std::move(modal_scripts.front());
  modal_scripts.pop_front();
  script(f);
  // A script that leaves the form open ends like the title-bar close.
  if (f.modal_result() == mrNone && !Application().terminated()) f.close();
}

void HeadlessBackend::run_main_loop() {
  if (main_loop_script) {
    auto script = std::move(main_loop_script);
    main_loop_script = nullptr;
    script();
  }
  if (!Application().terminated() && Application().main_form()) Application().main_form()->close();
}

TModalResult HeadlessBackend::message_box(MsgKind kind, const std::string& title,
                                          const std::string& text) {
  boxes.push_back({kind, title, text});
  // A box without a scripted answer returns mrOk and is no failure, unlike a file dialog; the test
  // can still find it in boxes.
  if (box_answers.empty()) return mrOk;
  BoxAnswer a = std::move(box_answers.front());
  box_answers.pop_front();
  // Runs while the box counts as open, with its own answer already removed, so a further box
  // raised here takes the next one.
  if (a.during) a.during();
  return a.result;
}

bool HeadlessBackend::file_dialog(TOpenDialog& d) {
  dialogs.push_back({d.save(), d.title, d.initial_dir, d.file_name, d.filter, d.default_ext,
                     d.no_change_dir, d.overwrite_prompt});
  if (file_answers.empty()) {
    ADD_FAILURE() << "a file dialog \"" << d.title << "\" came up but no answer was scripted";
    return false;
  }
  auto a = std::move(file_answers.front());
  file_answers.pop_front();
  // An answer without a path means cancel and leaves file_name as it was.
  if (!a.path) return false;
  d.file_name = with_default_ext(*a.path, d, a.picked);
  return true;
}

void HeadlessBackend::client_to_screen(const TControl& c, int& x, int& y) {
  for (const TControl* p = &c; p; p = p->parent()) {
    x += p->left();
    y += p->top();
  }
}

void HeadlessBackend::popup_menu(TPopupMenu& m, int x, int y) {
  open_menu = &m;
  menu_x = x;
  menu_y = y;
}

void HeadlessBackend::print_begin(TPrinter& p) {
  // Thrown before anything is recorded, so a failed start leaves no Begin in print_ops.
  if (!printer_available) throw EPlatformError("There is no default printer currently selected");
  PrintOp op(PrintOp::Begin);
  op.title = p.title;
  op.orientation = p.orientation;
  print_ops.push_back(op);
}

void HeadlessBackend::print_end() {
  if (!print_end_failure.empty()) throw EPlatformError(print_end_failure);
  print_ops.emplace_back(PrintOp::End);
}

void HeadlessBackend::print_text(const PrintText& t) {
  PrintOp op(PrintOp::Text);
  op.text = t;
  print_ops.push_back(op);
}

// A fixed-pitch pretend printer: a character is 0.6 of the font height wide.
int HeadlessBackend::print_text_width(const TFont& f, const std::string& s) {
  // At 600 dpi a font of size 12 is 100 high, so five characters are 300 wide. Multiplying before
  // dividing keeps the integer result from losing more than the last fraction.
  return static_cast<int>(utf8_len(s)) * print_text_height(f, s) * 6 / 10;
}

int HeadlessBackend::print_text_height(const TFont& f, const std::string&) {
  return (f.size > 0 ? f.size : 10) * printer_dpi / 72;
}

// ---- user ----

bool User::may_use(const TControl& c, const char* what) {
  // The window is tested first, since a control may be shown and enabled on a form that takes no
  // input. A failure is recorded without ending the test, and the caller skips its action.
  if (!may_use_window(*form_of(c), what)) return false;
  if (!c.showing()) {
    ADD_FAILURE() << what << " " << c.name() << ": not shown";
    return false;
  }
  if (!c.effectively_enabled()) {
    ADD_FAILURE() << what << " " << c.name() << ": disabled";
    return false;
  }
  return true;
}

void User::click(TButton& b) {
  if (!may_use(b, "click")) return;
  form_of(b)->focus_control(&b);
  // An exit handler's box may have kept the focus where it was; the click still goes through,
  // as it does on the screen once the box is closed.
  b.click();
}

void User::click(TCheckBox& c) {
  if (!may_use(c, "click")) return;
  form_of(c)->focus_control(&c);
  c.user_click();
}

void User::focus(TWinControl& c) {
  if (!may_use(c, "focus")) return;
  form_of(c)->focus_control(&c);
}

void User::type(TEdit& e, const std::string& text) {
  if (!may_use(e, "type into")) return;
  form_of(e)->focus_control(&e);
  for (char32_t k : code_points(text)) e.user_key(k);
}

void User::retype(TEdit& e, const std::string& text) {
  if (!may_use(e, "type into")) return;
  form_of(e)->focus_control(&e);
  // A read-only field still takes the focus, but its text stays and no failure is reported.
  if (e.read_only()) return;
  e.user_edited("");
  for (char32_t k : code_points(text)) e.user_key(k);
}

void User::paste(TEdit& e, const std::string& text) {
  if (!may_use(e, "paste into")) return;
  form_of(e)->focus_control(&e);
  if (e.read_only()) return;
  std::string t = text;
  if (e.max_length() > 0) {
    auto cps = code_points(text);
    if (cps.size() > static_cast<std::size_t>(e.max_length())) {
      // Cut at max_length characters.
      std::size_t i = 0, n = 0;
      // Counts whole characters but advances i by bytes: with a limit of 2, a text of one-, two-
      // and one-byte letters is cut to 3 bytes, not through the middle letter.
      while (i < t.size() && n < static_cast<std::size_t>(e.max_length())) {
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
        ++n;
      }
      t.resize(i);
    }
  }
  e.user_edited(t);
}

void User::leave(TWinControl& c) {
  TForm* f = form_of(c);
  if (!f || f->active_control() != &c) {
    ADD_FAILURE() << "leave " << c.name() << ": it does not have the focus";
    return;
  }
  // The focus goes to the next control that can take it, as the tab key would move it.
  const auto& comps = f->components();
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
  auto try_focus = [&](auto from, auto to) {
    for (auto j = from; j != to; ++j)
      if (auto* w = dynamic_cast<TWinControl*>(j->get()); w && w != &c && w->can_focus())
        return f->focus_control(w);
    return false;
  };
  // Searches from the control to the end of the component list, then from its beginning. If
  // neither search moves the focus, the form is left without an active control.
  if (!try_focus(it + 1, comps.end()) && !try_focus(comps.begin(), it)) f->focus_control(nullptr);
}

void User::enter(TEdit& e, const std::string& text) {
  retype(e, text);
  // Handlers run by retype() may have moved the focus already, and leave() would report that as a
  // failure.
  if (form_of(e)->active_control() == &e) leave(e);
}

void User::pick(TComboBox& c, int index) {
  if (!may_use(c, "pick from")) return;
  if (index < 0 || index >= c.count()) {
    ADD_FAILURE() << "pick " << index << " from " << c.name() << ": it has " << c.count()
                  << " items";
    return;
  }
  form_of(c)->focus_control(&c);
  c.user_select(index);
}

void User::pick(TComboBox& c, const std::string& item) {
  auto it = std::find(c.items().begin(), c.items().end(), item);
  if (it == c.items().end()) {
    ADD_FAILURE() << c.name() << " has no item \"" << item << "\"";
    return;
  }
  pick(c, static_cast<int>(it - c.items().begin()));
}

void User::select_page(TTabSheet& page) {
  TPageControl* pc = page.page_control();
  // Usability is tested on the page control; of the page itself only the tab has to be visible.
  if (!may_use(*pc, "select a page of")) return;
  if (!page.tab_visible()) {
    ADD_FAILURE() << "select page " << page.name() << ": its tab is hidden";
    return;
  }
  pc->user_select_page(&page);
}

void User::right_click(TStatusBar& s, int x, int y) {
  if (!may_use(s, "right-click")) return;
  s.user_mouse_up(TMouseButton::mbRight, x, y);
}

void User::left_click(TStatusBar& s, int x, int y) {
  if (!may_use(s, "click")) return;
  s.user_mouse_up(TMouseButton::mbLeft, x, y);
}

void User::choose(TMenuItem& item) {
  if (b_.open_menu != item.menu()) {
    ADD_FAILURE() << "choose " << item.name() << ": its menu is not open";
    return;
  }
  // Cleared before the click, so a menu that the handler opens stays open.
  b_.open_menu = nullptr;
  item.click();
}

bool User::may_use_window(const TForm& f, const char* what) {
  if (Application().accepts_input(&f)) return true;
  ADD_FAILURE() << what << " " << f.name() << ": the window does not take input now";
  return false;
}

void User::close(TForm& f) {
  if (may_use_window(f, "close")) f.close();
}

void User::press_key(TForm& f, char32_t key) {
  if (may_use_window(f, "press a key in")) f.user_dialog_key(key);
}

void User::move(TTrackBar& t, int position) {
  if (!may_use(t, "move")) return;
  form_of(t)->focus_control(&t);
  t.user_move(position);
}

// Answers are used in the order given, one per box, so they must be queued before the action that
// raises the box.
void User::answer(TModalResult r, std::function<void()> during) {
  b_.box_answers.push_back({r, std::move(during)});
}

// ---- fixture ----

namespace {
HeadlessBackend& install() {
  auto b = std::make_unique<HeadlessBackend>();
  // Application() takes over the backend. Moving the pointer does not move the object, so the
  // reference holds until the fixture's destructor resets the backend.
  HeadlessBackend& ref = *b;
  Application().set_backend(std::move(b));
  return ref;
}
}  // namespace

HeadlessApp::HeadlessApp() : backend(install()), user(backend) {}

HeadlessApp::~HeadlessApp() { Application().set_backend(nullptr); }

}  // namespace headless
