#pragma once
// Renders the form model with Qt Widgets: one widget per control, property changes pushed with the
// widget's signals blocked, user input handed back through the model's user-side calls.
// The members are defined by room: the widget adapters and focus in widgets.cpp; the boxes,
// dialogs, popup menus, cursor and Qt's texts in dialogs.cpp; printing in printing.cpp; the
// windows, loops and timers in qt_backend.cpp; a form's window class in form_window.cpp.

#include <QObject>
#include <memory>
#include <unordered_map>

#include "platform/forms/backend.h"

class QWidget;
class QEventLoop;
class QPrinter;
class QPainter;
class QTranslator;

namespace qtui {

class QtBackend : public forms::Backend {
 public:
  QtBackend();
  ~QtBackend() override;

  void form_created(forms::TForm& f) override;
  void form_destroyed(forms::TForm& f) override;
  void changed(forms::TControl& c, forms::Prop p) override;
  void menu_changed(forms::TPopupMenu& m) override;
  void title_changed(const std::string& title) override;
  void show_form(forms::TForm& f) override;
  void hide_form(forms::TForm& f) override;
  void run_modal(forms::TForm& f) override;
  void run_main_loop() override;
  void quit() override;
  void process_messages() override;
  void timer_changed(forms::TTimer& t) override;
  void timer_destroyed(forms::TTimer& t) override;
  forms::TModalResult message_box(forms::MsgKind kind, const std::string& title,
                                  const std::string& text) override;
  bool file_dialog(forms::TOpenDialog& d) override;
  void popup_menu(forms::TPopupMenu& m, int x, int y) override;
  void set_cursor(forms::TCursor c) override;
  void client_to_screen(const forms::TControl& c, int& x, int& y) override;
  void print_begin(forms::TPrinter& p) override;
  void print_new_page() override;
  void print_text(const forms::PrintText& t) override;
  void print_end() override;
  void print_abort() override;
  int print_text_width(const forms::TFont& f, const std::string& s) override;
  int print_text_height(const forms::TFont& f, const std::string& s) override;
  int print_page_width() override;
  int print_page_height() override;

  // Prints to a PDF file at dpi units per inch instead of the default printer; an empty path goes
  // back to the printer.
  void print_to_file(const std::string& path, int dpi);

  // The widget that renders a control (for tests and screenshots).
  static QWidget* widget_of(const forms::TControl& c);
  // The control a widget renders, or null.
  forms::TControl* control_of(QWidget* w) const;

 private:
  void install_page_keys();
  void install_translations();
  QWidget* create_widget(forms::TControl& c, QWidget* parent);
  void push_all(forms::TControl& c);
  void on_focus_changed(QWidget* old, QWidget* now);
  QWidget* owner_window() const;
  void drop_print_job();
  static void set_modality(QWidget& w, bool modal);

  std::unordered_map<QWidget*, forms::TControl*> controls_;
  std::vector<QEventLoop*> modal_loops_;
  std::unordered_map<forms::TForm*, QEventLoop*> loop_of_;
  bool pushing_focus_ = false;
  bool cursor_overridden_ = false;
  std::string print_file_;
  int print_dpi_ = 0;
  std::string print_queue_;  // where the job goes once drawn; empty when printing to a file
  std::string print_spool_;  // the job's PDF file until it goes to the queue
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QTranslator> translator_;
  QObject context_;
};

}  // namespace qtui
