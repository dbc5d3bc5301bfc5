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

#include "app/window_design/window_design.h"
#include "core/serial_if/link.h"
#include "platform/forms/forms.h"

namespace live {

inline constexpr int poll_interval_ms = 950;

// Poll ticks between two log rows, by the rate chosen on the main window (cmb_srate).
// "10 /Std" and "5 /Std" are 240 and 480 ticks.
inline constexpr std::array<std::int32_t, 9> log_period_ticks{1, 3, 6, 12, 60, 180, 240, 480, 3600};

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
void reset_totalizer(serial_if::link& link, forms::TTimer& timer);

// ---- pieces both windows are built from ----

inline constexpr int kLiveStatusH = 22;

// A red state or error-code label in line with a panel whose top is y, hidden until a poll shows
// it.
window_design::control state_label(std::string name, int x, int y, int w);

// Measured value and total at the top left, each with its unit, the total's "R" beside it.
struct value_rows {
  const char* value_label;  // the measured value's caption
  int caption_w, value_x, value_w, unit_x, total_unit_w, reset_x;
};
std::vector<window_design::control> value_design(const value_rows& r);

// ---- what both windows show and log ----

std::string trimmed(const std::string& s);
// The float pair at live register r without blanks.
std::string float_text(int r);
// ";0x" and four hex digits of each register, nothing between them.
std::string hex_field(std::initializer_list<int> regs);

}  // namespace live
