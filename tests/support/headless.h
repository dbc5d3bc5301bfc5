#pragma once
// A backend without widgets, and a scriptable user that drives the form model as a person would:
// clicks, typing through the key filter, leaving edits, picks from lists, right clicks on the
// status bar, answers to message boxes and file dialogs, and a virtual clock that fires due timers.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/forms.h"

namespace headless {

struct BoxRecord {
  forms::MsgKind kind;
  std::string title;
  std::string text;
};

struct DialogRecord {
  bool save;
  std::string title, initial_dir, file_name, filter, default_ext;
  bool no_change_dir, overwrite_prompt;
};

struct PrintOp {
  enum Kind { Begin, Text, NewPage, End, Abort };
  explicit PrintOp(Kind k) : kind(k) {}
  Kind kind;
  forms::PrintText text{0, 0, {}, {}};
  std::string title;
  forms::TPrinterOrientation orientation = forms::TPrinterOrientation::poPortrait;
};

class HeadlessBackend : public forms::Backend {
 public:
  // ---- what the tests read ----
  std::vector<BoxRecord> boxes;
  std::vector<DialogRecord> dialogs;
  std::vector<PrintOp> print_ops;
  std::vector<forms::TCursor> cursor_changes;
  int process_messages_calls = 0;
  forms::TPopupMenu* open_menu = nullptr;
  int menu_x = 0, menu_y = 0;
  std::uint64_t now_ms = 0;  // the virtual clock

  // ---- what the tests script ----
  struct BoxAnswer {
    forms::TModalResult result;
    std::function<void()> during;  // runs while the box is open (timers may be advanced there)
  };
  std::deque<BoxAnswer> box_answers;  // unanswered boxes are closed with OK
  struct FileAnswer {
    std::optional<std::string> path;  // nullopt: cancelled
    bool picked = false;              // picked from the list rather than typed
  };
  std::deque<FileAnswer> file_answers;
  std::deque<std::function<void(forms::TForm&)>> modal_scripts;
  std::function<void()> main_loop_script;  // runs inside Application::run
  bool printer_available = true;
  std::string print_end_failure;  // raised by print_end when not empty, as a queue's refusal
  int page_width = 4800, page_height = 6800;  // device units of the pretend printer
  int printer_dpi = 600;                      // its device units per inch

  // Fires every enabled timer that falls due within the next ms milliseconds, in time order.
  void advance(std::uint64_t ms);

  // ---- Backend ----
  void form_created(forms::TForm& f) override;
  void form_destroyed(forms::TForm& f) override;
  void changed(forms::TControl&, forms::Prop) override {}
  void menu_changed(forms::TPopupMenu&) override {}
  void title_changed(const std::string&) override {}
  void show_form(forms::TForm&) override {}
  void hide_form(forms::TForm&) override {}
  void run_modal(forms::TForm& f) override;
  void run_main_loop() override;
  void quit() override {}
  void process_messages() override { ++process_messages_calls; }
  void timer_changed(forms::TTimer& t) override;
  void timer_destroyed(forms::TTimer& t) override { due_.erase(&t); }
  forms::TModalResult message_box(forms::MsgKind kind, const std::string& title,
                                  const std::string& text) override;
  bool file_dialog(forms::TOpenDialog& d) override;
  void popup_menu(forms::TPopupMenu& m, int x, int y) override;
  void set_cursor(forms::TCursor c) override { cursor_changes.push_back(c); }
  // The screen holds the windows where the model places them.
  void client_to_screen(const forms::TControl& c, int& x, int& y) override;
  void print_begin(forms::TPrinter& p) override;
  void print_new_page() override { print_ops.emplace_back(PrintOp::NewPage); }
  void print_text(const forms::PrintText& t) override;
  void print_end() override;
  void print_abort() override { print_ops.emplace_back(PrintOp::Abort); }
  int print_text_width(const forms::TFont& f, const std::string& s) override;
  int print_text_height(const forms::TFont& f, const std::string& s) override;
  int print_page_width() override { return page_width; }
  int print_page_height() override { return page_height; }

 private:
  std::map<forms::TTimer*, std::uint64_t> due_;
};

// Drives the model as the person at the screen would. Every action checks that the control can
// take input now (shown, enabled, its form not blocked by a modal form or a box); an action that a
// person could not do fails the test.
class User {
 public:
  explicit User(HeadlessBackend& b) : b_(b) {}

  void click(forms::TButton& b);
  void click(forms::TCheckBox& c);
  // Moves the focus to c (the control left runs its exit handler).
  void focus(forms::TWinControl& c);
  // Focuses the edit and types text key by key through its key filter.
  void type(forms::TEdit& e, const std::string& text);
  // Focuses the edit, selects all and types text (each key through the filter).
  void retype(forms::TEdit& e, const std::string& text);
  // Focuses the edit and pastes text over its content (no key filter, as with the clipboard).
  void paste(forms::TEdit& e, const std::string& text);
  // Moves the focus from the edit to another control of its form.
  void leave(forms::TWinControl& c);
  // retype + leave: the usual entry of a value.
  void enter(forms::TEdit& e, const std::string& text);
  void pick(forms::TComboBox& c, int index);
  void pick(forms::TComboBox& c, const std::string& item);
  void select_page(forms::TTabSheet& page);
  void right_click(forms::TStatusBar& s, int x, int y = 8);
  void left_click(forms::TStatusBar& s, int x, int y = 8);
  // Chooses an item of the pop-up menu that is open.
  void choose(forms::TMenuItem& item);
  void close(forms::TForm& f);
  // A key pressed in the form that the focused control does not take: Enter or Escape.
  void press_key(forms::TForm& f, char32_t key);
  void move(forms::TTrackBar& t, int position);

  // Scripting of what comes up later.
  void answer(forms::TModalResult r, std::function<void()> during = {});
  // The next file dialog: a name typed into it, a file picked from its list, or Cancel.
  void answer_file(const std::string& path) { b_.file_answers.push_back({path, false}); }
  void pick_file(const std::string& path) { b_.file_answers.push_back({path, true}); }
  void cancel_file() { b_.file_answers.push_back({std::nullopt, false}); }
  void on_modal(std::function<void(forms::TForm&)> script) {
    b_.modal_scripts.push_back(std::move(script));
  }
  void advance(std::uint64_t ms) { b_.advance(ms); }

  const std::vector<BoxRecord>& boxes() const { return b_.boxes; }
  void clear_boxes() { b_.boxes.clear(); }

 private:
  bool may_use(const forms::TControl& c, const char* what);
  bool may_use_window(const forms::TForm& f, const char* what);
  HeadlessBackend& b_;
};

// Installs a fresh headless backend for one test and removes it with every form afterwards.
struct HeadlessApp {
  HeadlessApp();
  ~HeadlessApp();
  HeadlessBackend& backend;
  User user;
};

}  // namespace headless
