#pragma once
// What a renderer of the form model provides. One per process, installed on the application.

#include <string>

#include "platform/forms/types.h"

namespace forms {

class TControl;
class TForm;
class TOpenDialog;
class TPopupMenu;
class TPrinter;
class TTimer;

class Backend {
 public:
  virtual ~Backend() = default;

  // A form and all its controls exist; create their peers.
  virtual void form_created(TForm& f) = 0;
  // A control is about to be destroyed (its form goes away).
  virtual void form_destroyed(TForm& f) = 0;
  // One property of a control changed by code; push it to the widget without raising events.
  virtual void changed(TControl& c, Prop p) = 0;
  virtual void menu_changed(TPopupMenu& m) = 0;
  virtual void title_changed(const std::string& title) = 0;

  virtual void show_form(TForm& f) = 0;
  virtual void hide_form(TForm& f) = 0;
  // Runs a nested loop until f.modal_result() is set (or the program ends).
  virtual void run_modal(TForm& f) = 0;
  // Runs the loop until quit().
  virtual void run_main_loop() = 0;
  virtual void quit() = 0;
  virtual void process_messages() = 0;

  virtual void timer_changed(TTimer& t) = 0;
  virtual void timer_destroyed(TTimer& t) = 0;

  virtual TModalResult message_box(MsgKind kind, const std::string& title,
                                   const std::string& text) = 0;
  // Modal file dialog; on OK sets d.file_name and returns true.
  virtual bool file_dialog(TOpenDialog& d) = 0;
  // Shows the menu at screen X, Y; a choice runs the item's click() later.
  virtual void popup_menu(TPopupMenu& m, int x, int y) = 0;
  virtual void set_cursor(TCursor c) = 0;
  // Maps a point of c's client area to the screen.
  virtual void client_to_screen(const TControl& c, int& x, int& y) = 0;

  // Printing in device units on the printable area of the printer's own paper. begin raises
  // EPlatformError when no printer can be opened; new_page and end raise it when the job cannot be
  // finished or the printer does not take it.
  virtual void print_begin(TPrinter& p) = 0;
  virtual void print_new_page() = 0;
  virtual void print_text(const PrintText& t) = 0;
  virtual void print_end() = 0;
  virtual void print_abort() = 0;
  virtual int print_text_width(const TFont& f, const std::string& s) = 0;
  virtual int print_text_height(const TFont& f, const std::string& s) = 0;
  virtual int print_page_width() = 0;
  virtual int print_page_height() = 0;
};

}  // namespace forms
