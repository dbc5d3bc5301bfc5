#pragma once
// What both live windows have under the same names: the poll timer, the main value and the total
// with their units, the total's "R", the data-logger box, the close button and the status bar,
// with their handlers.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/window_design/rows.h"
#include "app/window_design/window_design.h"
#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace live {

class live_window : public forms::TForm {
 public:
  forms::TTimer* Timer1 = nullptr;
  forms::TPanel* pnl_main = nullptr;
  forms::TLabel* lbl_unit = nullptr;
  forms::TLabel* lbl_total = nullptr;
  forms::TPanel* pnl_total = nullptr;
  forms::TLabel* lbl_unit_total = nullptr;
  forms::TBitBtn* BitBtn2 = nullptr;
  forms::TCheckBox* chk_datalogger = nullptr;
  forms::TBitBtn* BitBtn1 = nullptr;
  forms::TStatusBar* stb_status = nullptr;
  // The program's link to the unit, handed in when the windows are created.
  serial_if::link* link = nullptr;

  // ---- handlers ----
  void BitBtn1Click(forms::TObject* sender);
  void BitBtn2Click(forms::TObject* sender);
  void chk_dataloggerClick(forms::TObject* sender);
  void FormClose(forms::TObject* sender, forms::TCloseAction& action);
  virtual void Timer1Timer(forms::TObject* sender) = 0;

  // Once the opening routine has shown and hidden its rows: the rows below move up over the hidden
  // ones, the window ends below its last row and the status bar stands at its bottom.
  void close_up_rows();

 protected:
  // Centred on the main window, with its design caption and size, the poll timer made and stopped.
  live_window(std::string name, window_design::text_table texts, int client_w, int client_h);
  // The logger box, close button and status bar at the bottom, from top down.
  std::vector<window_design::control> bottom_design(int top) const;
  // After the build: the members above, the status bar's one panel, and the handlers.
  void finish_frame();
  // The rows at the top: the measured value and the total on the left (from left_keys, left of
  // right_x) beside the right column; then the rows below both (table), which end with the
  // logger row above the status bar.
  void collect_rows(std::initializer_list<forms::TControl*> left_keys, int right_x,
                    std::shared_ptr<const window_design::row_stack> right,
                    std::shared_ptr<window_design::row_stack> table);

 private:
  std::shared_ptr<window_design::row_stack> rows_;  // the top left column; the others follow it
};

}  // namespace live
