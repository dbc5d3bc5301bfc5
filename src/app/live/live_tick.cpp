/*
 * Gives the live windows their common poll tick, logging and frame. A tick polls through the steps
 * the window supplies, shows the values or the lost connection, and writes a log row when the
 * countdown has run out. The countdown and the log settings are shared state outside the window,
 * while the busy flag comes from the caller. A window builds its controls from the design helpers,
 * then calls finish_frame, then collect_rows, and only then close_up_rows.
 */
#include "app/live/live_tick.h"

#include <utility>

#include "app/live/live_window.h"
#include "core/dp_util/datalog.h"
#include "core/image/encodings.h"
#include "core/image/registers.h"
#include "core/image/shared.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/messages.h"

namespace live {

using namespace dp_util;
using namespace image;

namespace {

// Holds the window's guard for the rest of the tick, whichever way the tick ends.
class guard_hold {
 public:
  // Keeps a reference, so the flag must outlive the tick. Copying is barred because a copy's
  // destructor would clear the flag while the tick still runs.
  explicit guard_hold(bool& busy) : busy_(busy) { busy_ = true; }
  ~guard_hold() { busy_ = false; }
  guard_hold(const guard_hold&) = delete;
  guard_hold& operator=(const guard_hold&) = delete;

 private:
  bool& busy_;
};

}  // namespace

void run_poll_tick(bool& busy, const live_tick_steps& s) {
  if (busy) return;
  // Counts ticks of a hidden window too, but not those dropped by the guard.
  if (log_countdown > 0) --log_countdown;
  guard_hold hold(busy);
  if (!s.window->visible()) return;

  const bool ok = s.poll();
  if (ok) {
    s.show();
    s.status->set_panel_text(0, vkd_messages::msg_table.msg_if_connected);
    s.status->set_color(forms::clBtnFace);
  } else {
    s.status->set_panel_text(0, vkd_messages::msg_table.msg_if_disconnected);
    s.status->set_color(forms::clRed);
  }

  // With a period of 3, the row's tick sets the countdown to 3 and the next ticks lower it to 2, 1
  // and 0, so the third one writes again. The index is clamped to the table: -1 takes the first
  // period, one past the end the last.
  if (s.logger->checked() && log_countdown == 0) {
    log_countdown = log_period_ticks[static_cast<std::size_t>(
        clamp_int(log_rate_index, 0, static_cast<int>(log_period_ticks.size()) - 1))];
    // A failed poll still gives a row, with placeholders for the data, so the log keeps its rhythm
    // and shows the gap.
    const std::string row = log_date_time(log_now()) +
                            (ok ? s.data_fields() : empty_log_fields(s.placeholder_fields)) + crlf;
    // The writer has shown why the row was not written; logging stops until ticked again.
    if (!append_log_line(log_file_name, row)) s.logger->set_checked(false);
  }

  // An optional step, run last and only when the poll succeeded, whether or not a row was written.
  if (ok && s.after_row) s.after_row();
}

// Clearing the countdown makes the next working tick write a row at once instead of waiting out an
// old period.
void logger_clicked(const forms::TCheckBox& logger) {
  log_countdown = 0;
  if (logger.checked()) log_new_run = true;
}

// The timer rests during the write so that no poll falls into it and reads over register 1087 in
// the live image.
void reset_totalizer(serial_if::link& link, forms::TTimer& timer) {
  timer.set_enabled(false);
  L(1087) = totalizer_reset_command;
  // A failed write has shown the link's error box; the poll goes on either way.
  (void)serial_if::modbus_write_regs(link, 1087, 1, &L(1087));
  timer.set_enabled(true);
}

window_design::control state_label(std::string name, int x, int y, int w) {
  return window_design::label(std::move(name), "", x, y, w, {},
                              window_design::alert | window_design::hidden);
}

std::vector<window_design::control> value_design(const value_rows& r) {
  using window_design::display;
  using window_design::label;
  constexpr int x = 12, value_y = 12, total_y = 42;
  return {label(r.value_label, "", x, value_y, r.caption_w),
          display("pnl_main", "", r.value_x, value_y, r.value_w, window_design::bold),
          label("lbl_unit", "", r.unit_x, value_y, 92),
          label("lbl_total", "", x, total_y, r.caption_w),
          display("pnl_total", "", r.value_x, total_y, r.value_w),
          label("lbl_unit_total", "", r.unit_x, total_y, r.total_unit_w),
          {window_design::kind::BitBtn, "BitBtn2", "", r.reset_x, total_y - 1, 26, 25, "R"}};
}

// The parameter has been moved into the base, so the caption lookup asks this->name(). The bounds
// are set here because bottom_design measures from the client size.
live_window::live_window(std::string name, window_design::text_table texts, int client_w,
                         int client_h)
    : TForm(std::move(name)) {
  position = forms::TPosition::poMainFormCenter;
  set_caption(window_design::design_caption(texts, this->name(), {}));
  set_bounds(0, 0, client_w, client_h);
  Timer1 = window_design::stopped_timer(*this, "Timer1", poll_interval_ms);
}

std::vector<window_design::control> live_window::bottom_design(int top) const {
  using window_design::kind;
  return {{kind::CheckBox, "chk_datalogger", "", 12, top + 6, 240, 20},
          {kind::BitBtn, "BitBtn1", "", client_width() - 12 - 160, top, 160, 30},
          {kind::StatusBar, "stb_status", "", 0, client_height() - kLiveStatusH, client_width(),
           kLiveStatusH}};
}

// Looks the controls up by name, so those of value_design and bottom_design must already be built.
// The timer handler calls the virtual Timer1Timer, which reaches the derived window's version.
void live_window::finish_frame() {
  window_design::bind<forms::TPanel>(*this, {{&pnl_main, "pnl_main"}, {&pnl_total, "pnl_total"}});
  window_design::bind<forms::TLabel>(
      *this,
      {{&lbl_unit, "lbl_unit"}, {&lbl_total, "lbl_total"}, {&lbl_unit_total, "lbl_unit_total"}});
  BitBtn2 = window_design::get<forms::TBitBtn>(*this, "BitBtn2");
  chk_datalogger = window_design::get<forms::TCheckBox>(*this, "chk_datalogger");
  BitBtn1 = window_design::get<forms::TBitBtn>(*this, "BitBtn1");
  stb_status = window_design::get<forms::TStatusBar>(*this, "stb_status");
  stb_status->set_align(forms::TAlign::alBottom);
  stb_status->set_panels({{"Datalogger: OFF", client_width()}});
  Timer1->on_timer = [this](forms::TObject* s) { Timer1Timer(s); };
  chk_datalogger->on_click = [this](forms::TObject* s) { chk_dataloggerClick(s); };
  BitBtn1->on_click = [this](forms::TObject* s) { BitBtn1Click(s); };
  BitBtn2->on_click = [this](forms::TObject* s) { BitBtn2Click(s); };
  on_close = [this](forms::TObject* s, forms::TCloseAction& a) { FormClose(s, a); };
}

// Needs the members that finish_frame binds. The table's last row reaches from the logger box down
// to the status bar; the left rows come first, then table and right stack follow them.
void live_window::collect_rows(std::initializer_list<forms::TControl*> left_keys, int right_x,
                               std::shared_ptr<const window_design::row_stack> right,
                               std::shared_ptr<window_design::row_stack> table) {
  rows_ = std::make_shared<window_design::row_stack>();
  for (forms::TControl* k : left_keys) rows_->row(k, 0, right_x);
  rows_->finish(0);
  // The close button stands a little above the logger box beside it.
  table->row(BitBtn1);
  table->row(chk_datalogger);
  table->finish(stb_status->top() - chk_datalogger->top());
  rows_->followed_by(std::move(table), std::move(right));
}

// Moves the status bar up to the end of the closed rows and shortens the window to fit; rows_ must
// have been filled by collect_rows.
void live_window::close_up_rows() {
  const int end = rows_->close_up();
  stb_status->set_top(end);
  set_bounds(left(), top(), width(), end + kLiveStatusH);
}

// The close button: OK and hidden; the close handler then unticks the logger.
void live_window::BitBtn1Click(forms::TObject*) {
  set_modal_result(forms::mrOk);
  hide();
}

void live_window::BitBtn2Click(forms::TObject*) { reset_totalizer(*link, *Timer1); }

void live_window::chk_dataloggerClick(forms::TObject*) { logger_clicked(*chk_datalogger); }

void live_window::FormClose(forms::TObject*, forms::TCloseAction&) {
  chk_datalogger->set_checked(false);
}

// Strips blanks only, not tabs. "  1.5 " has its first character at 2 and its last at 4, so three
// are kept; a string of blanks alone gives an empty one.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string float_text(int r) { return trimmed(format_float_reg(r - live_base, image_live)); }

// Starts with the field separator, so it can be appended straight to a row. The registers' digits
// follow in the order listed, the first one leading.
std::string hex_field(std::initializer_list<int> regs) {
  std::string s = ";0x";
  for (int r : regs) s += hex4(L(r));
  return s;
}

}  // namespace live
