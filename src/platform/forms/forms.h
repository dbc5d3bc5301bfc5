#pragma once
// The form toolkit the system's windows are written against: plain objects that hold the state the
// program reads and writes and fire the events it relies on. A Backend renders them (Qt for the
// program, headless for the tests) and feeds the user's input back through the user_* calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/forms/types.h"

namespace forms {

class Backend;
class TForm;
class TWinControl;

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
// key is a Unicode code point; a handler sets it to 0 to drop the key.
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, int x, int y)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// Raised by the platform for failures the callers catch and show (printing, files).
class EPlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TComponent : public TObject {
 public:
  TComponent(TForm* owner, std::string name);
  const std::string& name() const { return name_; }
  int tag() const { return tag_; }
  void set_tag(int t) { tag_ = t; }
  TForm* owner() const { return owner_; }

 private:
  TForm* owner_;
  std::string name_;
  int tag_ = 0;
};

enum class Kind {
  Label,
  Edit,
  Panel,
  Button,
  BitBtn,
  ComboBox,
  CheckBox,
  GroupBox,
  Memo,
  PageControl,
  TabSheet,
  StatusBar,
  ProgressBar,
  TrackBar,
  Form
};

class TControl : public TComponent {
 public:
  TControl(TForm* owner, TWinControl* parent, std::string name);
  virtual Kind kind() const = 0;
  TWinControl* parent() const { return parent_; }

  bool visible() const { return visible_; }
  void set_visible(bool v);
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  // Visible itself and every parent up to the form; a tab sheet counts only while it is the
  // active page of its page control.
  bool showing() const;
  // Enabled itself and every parent.
  bool effectively_enabled() const;

  const std::string& caption() const { return caption_; }
  void set_caption(const std::string& c);

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void set_left(int v) { set_bounds(v, top_, width_, height_); }
  void set_top(int v) { set_bounds(left_, v, width_, height_); }
  void set_width(int v) { set_bounds(left_, top_, v, height_); }
  void set_height(int v) { set_bounds(left_, top_, width_, v); }
  void set_bounds(int l, int t, int w, int h);
  TAlign align() const { return align_; }
  void set_align(TAlign a);

  const std::string& hint() const { return hint_; }
  void set_hint(const std::string& h);
  TColor color() const { return color_; }
  void set_color(TColor c);
  const TFont& font() const { return font_; }
  void set_font(const TFont& f);
  void set_font_color(TColor c);
  void set_font_bold(bool b);

  // A point of this control's client area in screen coordinates.
  void client_to_screen(int& x, int& y) const;

  // Peer pointer of the backend (its widget); the model never looks at it.
  void* peer = nullptr;

 protected:
  void changed(Prop p);
  virtual void caption_changed() {}

 private:
  TWinControl* parent_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 80, height_ = 21;
  TAlign align_ = TAlign::alNone;
  std::string hint_;
  TColor color_ = clBtnFace;
  TFont font_;
};

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  const std::vector<TControl*>& children() const { return children_; }
  void add_child(TControl* c) { children_.push_back(c); }
  // Whether this control can take the keyboard focus at all (edits, buttons, boxes).
  virtual bool focusable() const { return false; }
  bool can_focus() const { return focusable() && showing() && effectively_enabled(); }
  void set_focus();
  bool focused() const;
  // Places the aligned children along the edges of the client area, as the classic toolkit does
  // whenever the control's size changes.
  void realign();

  TNotifyEvent on_enter;
  TNotifyEvent on_exit;

 private:
  std::vector<TControl*> children_;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  Kind kind() const override { return Kind::Label; }
  bool auto_size = true;
  bool transparent = true;
  TAlignment alignment() const { return alignment_; }
  void set_alignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    changed(Prop::Alignment);
  }

 private:
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

class TEdit : public TWinControl {
 public:
  TEdit(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::Edit; }
  bool focusable() const override { return true; }
  const std::string& text() const { return caption(); }
  // Raises on_change when the text differs from the one held.
  void set_text(const std::string& t) { set_caption(t); }
  int max_length() const { return max_length_; }  // characters; 0: no limit
  void set_max_length(int n);
  bool read_only() const { return read_only_; }
  void set_read_only(bool r);

  TNotifyEvent on_change;
  TKeyPressEvent on_key_press;

  // User side: one typed key. Runs on_key_press; a key left non-zero is applied (a printable
  // character appended within max_length, backspace removes the last one). Returns the key as
  // the handler left it.
  char32_t user_key(char32_t key);
  // User side, for widgets that insert keys themselves: only runs on_key_press.
  char32_t user_key_filter(char32_t key) {
    if (on_key_press) on_key_press(this, key);
    return key;
  }
  // User side: the widget's text after an edit the widget made itself (paste, typing in Qt).
  void user_edited(const std::string& t);

 protected:
  void caption_changed() override;

 private:
  int max_length_ = 0;
  bool read_only_ = false;
};

class TMemo : public TWinControl {
 public:
  TMemo(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::Memo; }
  bool focusable() const override { return true; }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear();
  void add_line(const std::string& l);
  void set_lines(std::vector<std::string> l);
  bool read_only = true;

 private:
  std::vector<std::string> lines_;
};

class TPanel : public TWinControl {
 public:
  TPanel(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::Panel; }
  bool bevel = true;
};

class TGroupBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  Kind kind() const override { return Kind::GroupBox; }
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  Kind kind() const override { return Kind::Button; }
  bool focusable() const override { return true; }
  TModalResult modal_result = mrNone;
  TNotifyEvent on_click;
  // Runs on_click (after the focus moved to the button, which the user side does), then hands
  // modal_result to the form.
  void click();
  // The default button takes Enter in its form, the cancel button Escape (see
  // TForm::user_dialog_key).
  bool is_default() const { return default_; }
  void set_default(bool d) { default_ = d; }
  bool is_cancel() const { return cancel_; }
  void set_cancel(bool c) { cancel_ = c; }

 private:
  bool default_ = false;
  bool cancel_ = false;
};

class TBitBtn : public TButton {
 public:
  using TButton::TButton;
  Kind kind() const override { return Kind::BitBtn; }
};

class TCheckBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  Kind kind() const override { return Kind::CheckBox; }
  bool focusable() const override { return true; }
  bool checked() const { return checked_; }
  // A changed state raises on_click, whether set by code or by the user.
  void set_checked(bool c);
  TNotifyEvent on_click;
  void user_click() { set_checked(!checked_); }

 private:
  bool checked_ = false;
};

class TComboBox : public TWinControl {
 public:
  TComboBox(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::ComboBox; }
  bool focusable() const override { return true; }
  const std::vector<std::string>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  // Replacing the list keeps the selection when it still fits; clear() drops it.
  void set_items(std::vector<std::string> items);
  void set_item(int i, const std::string& text);
  void add_item(const std::string& text);
  void clear();
  int item_index() const { return item_index_; }
  // By code: raises nothing. Out-of-list values select nothing (-1).
  void set_item_index(int i);
  // The selected item's text, empty without selection.
  std::string text() const;
  int drop_down_count = 8;

  TNotifyEvent on_click;
  TNotifyEvent on_change;
  // User side: a pick from the list raises on_click and on_change.
  void user_select(int i);

 private:
  std::vector<std::string> items_;
  int item_index_ = -1;
};

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  Kind kind() const override { return Kind::PageControl; }
  const std::vector<TTabSheet*>& pages() const { return pages_; }
  TTabSheet* active_page() const { return active_; }
  void set_active_page(TTabSheet* p);
  // The active page among those with a visible tab, or the first such when it is hidden.
  int page_count() const { return static_cast<int>(pages_.size()); }
  TNotifyEvent on_change;
  // User side: a click on a tab.
  void user_select_page(TTabSheet* p);

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

class TTabSheet : public TWinControl {
 public:
  // parent must be a TPageControl.
  TTabSheet(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::TabSheet; }
  TPageControl* page_control() const { return pc_; }
  bool tab_visible() const { return tab_visible_; }
  void set_tab_visible(bool v);
  int page_index() const;

 private:
  TPageControl* pc_;
  bool tab_visible_ = true;
};

struct TStatusPanel {
  std::string text;
  int width = 50;
};

class TStatusBar : public TWinControl {
 public:
  TStatusBar(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::StatusBar; }
  const std::vector<TStatusPanel>& panels() const { return panels_; }
  void set_panels(std::vector<TStatusPanel> p);
  void set_panel_text(int i, const std::string& t);
  const std::string& panel_text(int i) const { return panels_.at(i).text; }
  TMouseEvent on_mouse_up;
  // User side: a button released over the bar at X, Y (client coordinates).
  void user_mouse_up(TMouseButton b, int x, int y);

 private:
  std::vector<TStatusPanel> panels_;
};

class TProgressBar : public TControl {
 public:
  TProgressBar(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::ProgressBar; }
  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return pos_; }
  void set_range(int mn, int mx);
  void set_position(int p);

 private:
  int min_ = 0, max_ = 100, pos_ = 0;
};

class TTrackBar : public TWinControl {
 public:
  TTrackBar(TForm* owner, TWinControl* parent, std::string name);
  Kind kind() const override { return Kind::TrackBar; }
  bool focusable() const override { return true; }
  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return pos_; }
  void set_range(int mn, int mx);
  // Clamped to the range; an actual change raises on_change, by code or by the user.
  void set_position(int p);
  int frequency = 1;
  TNotifyEvent on_change;
  void user_move(int p) { set_position(p); }

 private:
  int min_ = 0, max_ = 10, pos_ = 0;
};

class TPopupMenu;

class TMenuItem : public TComponent {
 public:
  TMenuItem(TForm* owner, TPopupMenu* menu, std::string name, std::string caption);
  const std::string& caption() const { return caption_; }
  void set_caption(const std::string& c);
  bool checked() const { return checked_; }
  void set_checked(bool c);
  TPopupMenu* menu() const { return menu_; }
  TNotifyEvent on_click;
  void click() {
    if (on_click) on_click(this);
  }

 private:
  TPopupMenu* menu_;
  std::string caption_;
  bool checked_ = false;
};

class TPopupMenu : public TComponent {
 public:
  using TComponent::TComponent;
  TMenuItem* add(std::string name, std::string caption, int tag = 0);
  const std::vector<std::unique_ptr<TMenuItem>>& items() const { return items_; }
  // Shows the menu at screen coordinates; a chosen item's on_click runs later, from the loop.
  void popup(int x, int y);
  void* peer = nullptr;

 private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TTimer : public TComponent {
 public:
  TTimer(TForm* owner, std::string name);
  ~TTimer() override;
  int interval() const { return interval_; }
  void set_interval(int ms);
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  TNotifyEvent on_timer;
  void fire() {
    if (on_timer) on_timer(this);
  }
  void* peer = nullptr;

 private:
  int interval_ = 1000;
  bool enabled_ = true;
};

// What a save dialog with a default extension makes of a chosen name without extension that
// exists already: it gets the extension all the same, it is kept when picked from the list
// (typed, it gets the extension), or it is kept either way (programs here have no extension).
enum class TExistingName { gets_ext, kept_when_picked, kept };

// Open and save dialogs; filter as "desc|pattern|desc|pattern".
class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;
  std::string title;
  std::string initial_dir;
  std::string file_name;
  std::string filter;
  int filter_index = 1;  // 1-based, as the classic dialogs count
  std::string default_ext;
  bool no_change_dir = false;
  bool overwrite_prompt = false;
  TExistingName existing_name = TExistingName::gets_ext;
  virtual bool save() const { return false; }
  // Modal; on OK file_name is the chosen full path.
  bool execute();
  // The filter as (description, pattern) pairs.
  std::vector<std::pair<std::string, std::string>> filter_entries() const;
};

// The path a save dialog returns for the chosen one: a name without extension gets "." + the
// default extension, unless existing_name keeps an existing file of that very name. picked: the
// name was picked from the dialog's list, not typed (a backend that cannot tell gives false).
std::string with_default_ext(const std::string& chosen, const TOpenDialog& d, bool picked = false);

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
  bool save() const override { return true; }
};

class TForm : public TWinControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;
  Kind kind() const override { return Kind::Form; }

  template <class T, class... Args>
  T* make(TWinControl* parent, std::string name, Args&&... args) {
    TWinControl* in = parent ? parent : this;
    auto p = std::make_unique<T>(this, in, std::move(name), std::forward<Args>(args)...);
    T* raw = p.get();
    adopt(std::move(p), in);
    return raw;
  }
  template <class T>
  T* make_component(std::string name) {
    auto p = std::make_unique<T>(this, std::move(name));
    T* raw = p.get();
    by_name_.emplace(raw->name(), raw);
    components_.push_back(std::move(p));
    return raw;
  }

  // Every component of the form by name, or null.
  TComponent* find(const std::string& name) const;
  template <class T>
  T* find_as(const std::string& name) const {
    return dynamic_cast<T*>(find(name));
  }
  const std::vector<std::unique_ptr<TComponent>>& components() const { return components_; }

  TWinControl* active_control() const { return active_; }
  // Moves the focus within this form: the control left gets on_exit, the new one on_enter.
  // Refused (false) for a control that cannot take the focus.
  bool focus_control(TWinControl* c);

  void show();
  void hide();
  // Modal: returns the modal result and leaves the form hidden.
  TModalResult show_modal();
  TModalResult modal_result() const { return modal_result_; }
  void set_modal_result(TModalResult r);
  bool is_modal() const { return modal_; }
  // The title-bar close: runs on_close; a modal form then ends with mrCancel, the main form ends
  // the program.
  void close();

  TPosition position = TPosition::poDesigned;
  int client_width() const { return width(); }
  int client_height() const { return height(); }

  TCloseEvent on_close;
  TNotifyEvent on_show;
  TNotifyEvent on_resize;  // every change of the window's size, by code or by the user

  // User side: the window was resized on the screen.
  void user_resized(int w, int h);
  // User side: Enter (U'\r') or Escape (U'\x1b') pressed in the form and not taken by the focused
  // control. Enter clicks the focused button, else the default button; Escape clicks the cancel
  // button; a hidden or disabled one takes no key. The click does not move the focus. Returns
  // whether a button was clicked.
  bool user_dialog_key(char32_t key);

  // Runs after the form's global reference is set, as the form's creation handler.
  virtual void form_create() {}

 private:
  void adopt(std::unique_ptr<TControl> c, TWinControl* parent);
  std::vector<std::unique_ptr<TComponent>> components_;
  std::unordered_map<std::string, TComponent*> by_name_;
  TWinControl* active_ = nullptr;
  TModalResult modal_result_ = mrNone;
  bool modal_ = false;
};

// A non-visual container of components (file dialogs).
class TDataModule : public TForm {
 public:
  using TForm::TForm;
};

class TApplication {
 public:
  TApplication() = default;
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  const std::string& title() const { return title_; }
  void set_title(const std::string& t);
  void initialize() {}

  // Creates a form: the reference is set before the creation handler runs, as the classic
  // toolkit does. The first form created is the main form.
  // Tests of a window's design state pass run_create_handler = false.
  template <class T>
  void create_form(T*& ref, bool run_create_handler = true) {
    auto p = std::make_unique<T>();
    ref = p.get();
    TForm* f = p.get();
    forms_.push_back(std::move(p));
    if (!main_form_ && !dynamic_cast<TDataModule*>(f)) main_form_ = f;
    form_created(*f);
    if (run_create_handler) f->form_create();
  }
  TForm* main_form() const { return main_form_; }
  const std::vector<std::unique_ptr<TForm>>& forms() const { return forms_; }

  // Shows the main form and runs the loop until it is closed.
  void run();
  void terminate();
  bool terminated() const { return terminated_; }
  void process_messages();

  // Modal message box; returns mrOk or mrCancel. Once the program has been told to end, no box
  // is shown: its title and text go to standard error, and the result is mrCancel.
  TModalResult message_box(MsgKind kind, const std::string& title, const std::string& text);

  // The topmost modal form, or null.
  TForm* modal_form() const { return modal_stack_.empty() ? nullptr : modal_stack_.back(); }
  // Whether user input may reach this form now (no modal form above it, no box open).
  bool accepts_input(const TForm* f) const;

  void set_cursor(TCursor c);
  TCursor cursor() const { return cursor_; }

  Backend& backend() const;
  bool has_backend() const { return backend_ != nullptr; }
  // Installs the backend; destroys every form first. Tests install a new headless one per case.
  void set_backend(std::unique_ptr<Backend> b);
  void destroy_forms();

 private:
  friend class TForm;
  void form_created(TForm& f);
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  std::vector<TForm*> modal_stack_;
  int boxes_open_ = 0;
  bool terminated_ = false;
  TCursor cursor_ = TCursor::crDefault;
  std::unique_ptr<Backend> backend_;
};

TApplication& Application();

enum class TPrinterOrientation { poPortrait, poLandscape };

// The default printer and its canvas, in device coordinates of the printable area of its paper.
class TPrinter {
 public:
  TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
  std::string title;
  TFont font;  // the canvas font
  // Opens the job on the default printer; raises EPlatformError when there is none. new_page and
  // end_doc raise it when the job cannot be finished or the printer does not take it.
  void begin_doc();
  void new_page();
  void end_doc();
  void abort();
  bool printing() const { return printing_; }
  void text_out(int x, int y, const std::string& text);
  int text_width(const std::string& text);
  int text_height(const std::string& text);
  int page_width();
  int page_height();

 private:
  bool printing_ = false;
};

TPrinter& Printer();

}  // namespace forms
