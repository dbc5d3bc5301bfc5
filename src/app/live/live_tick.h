#pragma once
// What both live windows share: the frame of the 950 ms poll tick with its re-entry guard and log
// countdown, the log rates, the data-logger box and the totalizer reset. Only one live window is
// ever shown, so one countdown serves both.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include <vector>

#include "app/window_spec/window_spec.h"
#include "platform/forms/forms.h"

namespace vkd_online3 {

inline constexpr int poll_interval_ms = 950;

// Poll ticks between two log rows, by the rate chosen on the main window (cmb_srate).
// "10 /Std" and "5 /Std" are 240 and 480 ticks.
inline constexpr std::array<std::int32_t, 9> log_period_ticks{1, 3, 6, 12, 60, 180, 240, 480, 3600};

// The unit's address for the polls: the main window's address choice.
std::int32_t live_address();

// One live window's part in the tick frame.
struct live_tick_steps {
  forms::TForm* window;
  forms::TCheckBox* logger;
  forms::TStatusBar* status;
  std::function<bool()> poll;                // single attempts, no message
  std::function<void()> show;                // after a successful poll
  std::function<std::string()> data_fields;  // fields after the time of a row after a good poll
  int placeholder_fields;                    // "-----" fields of a row after a failed poll
  std::function<void()> after_row;           // after a successful poll, once the row is done
};

// Skips the tick while an earlier one of the window still runs (a box it showed is open);
// otherwise counts down, polls, shows the link state and writes the row when one is due.
void run_poll_tick(bool& busy, const live_tick_steps& steps);

// The data-logger box was ticked or unticked: the next due check counts from now; a tick starts
// a new logging run.
void logger_clicked(const forms::TCheckBox& logger);

// The "R" beside the total: resets the unit's totalizer, with the poll stopped meanwhile.
void reset_totalizer(forms::TTimer& timer);

// ---- pieces both windows are built from ----

inline constexpr int kLiveStatusH = 22;

// A red state or error-code label in line with a panel whose top is y, hidden until a poll shows it.
window_spec::control state_label(std::string name, int x, int y, int w);

// Measured value and total at the top left, each with its unit, the total's "R" beside it.
struct value_rows {
  const char* value_label;  // the measured value's caption
  int caption_w, value_x, value_w, unit_x, total_unit_w, reset_x;
};
std::vector<window_spec::control> value_design(const value_rows& r);

// The bottom of a live window: logger box, close button and the one-panel status bar.
std::vector<window_spec::control> bottom_design(int client_w, int client_h, int top);

// The frame of a live window before its controls: centred on the main window, with its design
// caption and size, the poll timer made and stopped.
forms::TTimer* open_live_window(forms::TForm& f, window_spec::text_table texts, int client_w, int client_h);

// After the build: the members both windows have under the same names, the status bar on the
// bottom edge with its one panel, and the five handlers.
template <class W>
void finish_live_window(W& w) {
  w.BitBtn2 = window_spec::get<forms::TBitBtn>(w, "BitBtn2");
  w.chk_datalogger = window_spec::get<forms::TCheckBox>(w, "chk_datalogger");
  w.BitBtn1 = window_spec::get<forms::TBitBtn>(w, "BitBtn1");
  w.stb_status = window_spec::get<forms::TStatusBar>(w, "stb_status");
  w.stb_status->set_align(forms::TAlign::alBottom);
  w.stb_status->set_panels({{"Datalogger: OFF", w.client_width()}});
  w.Timer1->on_timer = [&w](forms::TObject* s) { w.Timer1Timer(s); };
  w.chk_datalogger->on_click = [&w](forms::TObject* s) { w.chk_dataloggerClick(s); };
  w.BitBtn1->on_click = [&w](forms::TObject* s) { w.BitBtn1Click(s); };
  w.BitBtn2->on_click = [&w](forms::TObject* s) { w.BitBtn2Click(s); };
  w.on_close = [&w](forms::TObject* s, forms::TCloseAction& a) { w.FormClose(s, a); };
}

// The close button: OK and hidden; the window's close handler then unticks the logger.
void close_by_button(forms::TForm& f);

// ---- what both windows show and log ----

std::string trimmed(const std::string& s);
// The image word of live register r (1000..).
std::int32_t live_reg(int r);
// Register 2014 bits 0-1.
int flow_decimals();
// The float pair at live register r without blanks.
std::string float_text(int r);
// ";0x" and four hex digits of each register, nothing between them.
std::string hex_field(std::initializer_list<int> regs);

}  // namespace vkd_online3
