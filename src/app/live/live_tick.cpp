#include "app/live/live_tick.h"

#include "core/dp_util/datalog.h"
#include "core/dp_util/encodings.h"
#include "core/dp_util/registers.h"
#include "core/dp_util/shared.h"
#include "app/main_form/main_form.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/messages.h"

namespace vkd_online3 {

using namespace dp_util;

std::int32_t live_address() { return main_form::Main_Form->cmb_addr->item_index() + 1; }

namespace {

// Holds the window's guard for the rest of the tick, whichever way the tick ends.
class guard_hold {
 public:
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

  if (s.logger->checked() && log_countdown == 0) {
    log_countdown = log_period_ticks[static_cast<std::size_t>(
        clamp_int(log_rate_index, 0, static_cast<int>(log_period_ticks.size()) - 1))];
    const std::string row = log_date_time(log_now()) +
                            (ok ? s.data_fields() : empty_log_fields(s.placeholder_fields)) + crlf;
    // The writer has shown why the row was not written; logging stops until ticked again.
    if (append_log_line(log_file_name, row)) s.logger->set_checked(false);
  }

  if (ok && s.after_row) s.after_row();
}

void logger_clicked(const forms::TCheckBox& logger) {
  log_countdown = 0;
  if (logger.checked()) log_new_run = true;
}

void reset_totalizer(forms::TTimer& timer) {
  timer.set_enabled(false);
  L(1087) = totalizer_reset_command;
  // A failed write has shown the link's error box; the poll goes on either way.
  serial_if::modbus_write_regs(link_settings.device_address, 1087, 1,
                               &L(1087));
  timer.set_enabled(true);
}

forms::TLabel* add_label(forms::TForm* f, forms::TWinControl* parent, const std::string& name,
                         const std::string& caption, int x, int y, int w) {
  auto* l = f->make<forms::TLabel>(parent, name);
  l->set_caption(caption);
  l->set_bounds(x, y + 3, w, kLiveLabelH);
  return l;
}

forms::TPanel* add_display(forms::TForm* f, forms::TWinControl* parent, const std::string& name,
                           int x, int y, int w) {
  auto* p = f->make<forms::TPanel>(parent, name);
  p->set_caption("");
  p->set_bounds(x, y, w, kLivePanelH);
  return p;
}

forms::TLabel* add_state_label(forms::TForm* f, const std::string& name, const std::string& caption,
                               int x, int y, int w) {
  forms::TLabel* l = add_label(f, nullptr, name, caption, x, y, w);
  l->set_font_color(forms::clRed);
  l->set_font_bold(true);
  l->set_alignment(forms::TAlignment::taCenter);
  return l;
}

live_bottom add_bottom(forms::TForm* f, int top) {
  live_bottom b{};
  b.chk_datalogger = f->make<forms::TCheckBox>(nullptr, "chk_datalogger");
  b.chk_datalogger->set_caption("Datalogger aktiviert");
  b.chk_datalogger->set_bounds(12, top + 6, 240, 20);
  b.BitBtn1 = f->make<forms::TBitBtn>(nullptr, "BitBtn1");
  b.BitBtn1->set_caption("Fenster schließen");
  b.BitBtn1->set_bounds(f->client_width() - 12 - 160, top, 160, 30);
  b.stb_status = f->make<forms::TStatusBar>(nullptr, "stb_status");
  b.stb_status->set_align(forms::TAlign::alBottom);
  b.stb_status->set_bounds(0, f->client_height() - kLiveStatusH, f->client_width(), kLiveStatusH);
  b.stb_status->set_panels({{"Datalogger: OFF", f->client_width()}});
  return b;
}

void close_by_button(forms::TForm& f) {
  f.set_modal_result(forms::mrOk);
  f.hide();
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string float_text(int r) { return trimmed(format_float_reg(r - live_base, image_live)); }

std::string hex_field(std::initializer_list<int> regs) {
  std::string s = ";0x";
  for (int r : regs) s += hex4(L(r));
  return s;
}

}  // namespace vkd_online3
