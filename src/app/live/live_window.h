#pragma once
// What both live windows have under the same names: the poll timer, the main value and the total
// with their units, the total's "R", the data-logger box, the close button and the status bar,
// with their handlers.

#include <string>
#include <vector>

#include "app/window_design/window_design.h"
#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace vkd_online3 {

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

 protected:
  // Centred on the main window, with its design caption and size, the poll timer made and stopped.
  live_window(std::string name, window_design::text_table texts, int client_w, int client_h);
  // The logger box, close button and status bar at the bottom, from top down.
  std::vector<window_design::control> bottom_design(int top) const;
  // After the build: the members above, the status bar's one panel, and the handlers.
  void finish_frame();
};

}  // namespace vkd_online3
