#include "app/calib_full/calib_full.h"

#include "app/window_design/window_design.h"
#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/lang_calib_tables.h"
#include "core/vkd_messages/messages.h"

namespace calib_full {

using image::calib_regs;
using image::L;
using image::live_regs;

TCalib_Full* Calib_Full = nullptr;
bool calib_full_busy = false;

namespace {

using window_design::kind;

const window_design::control design[] = {
    {kind::Label, "lbl_qmax", "", 20, 6, 325, 17},
    // The raw value under its label.
    {kind::Panel, "pnl_qmax", "", 20, 24, 325, 26},
    {kind::Button, "cmd_ok", "", 92, 58, 84, 25},
    {kind::Button, "cmd_abort", "", 189, 58, 84, 25, {}, {}, window_design::cancel_button},
    {kind::Label,
     "lbl_sens_err",
     "",
     20,
     92,
     325,
     20,
     {},
     {},
     window_design::bold | window_design::red | window_design::hidden},
};

}  // namespace

TCalib_Full::TCalib_Full() : forms::TForm("Calib_Full") {
  window_design::build_dialog(*this, {}, 300, 200, 365, 120, design,
                              vkd_messages::lang_calib::calib_full_captions());
  window_design::bind<forms::TLabel>(*this,
                                     {{&lbl_qmax, "lbl_qmax"}, {&lbl_sens_err, "lbl_sens_err"}});
  pnl_qmax = window_design::get<forms::TPanel>(*this, "pnl_qmax");
  window_design::bind<forms::TButton>(*this, {{&cmd_ok, "cmd_ok"}, {&cmd_abort, "cmd_abort"}});

  Timer1 = window_design::stopped_timer(*this, "Timer1", 1000);

  Timer1->on_timer = [this](forms::TObject* s) { Timer1Timer(s); };
  cmd_ok->on_click = [this](forms::TObject* s) { cmd_okClick(s); };
  cmd_abort->on_click = [this](forms::TObject* s) { cmd_abortClick(s); };
}

void TCalib_Full::Timer1Timer(forms::TObject*) {
  if (calib_full_busy) return;
  calib_full_busy = true;
  // A dialog closed with the title-bar button leaves the timer running; its ticks do nothing.
  if (visible()) {
    // Registers 1005..1124: status and live values, the raw values of the points among them.
    if (serial_if::modbus_read_once(*link, 1005, 120, &L(1005)) != serial_if::link_result::ok) {
      dp_util::show_error_box(vkd_messages::msg_table.msg_online_failed);
      Timer1->set_enabled(false);
      set_modal_result(forms::mrCancel);
      hide();
    } else {
      pnl_qmax->set_caption(image::format_float_reg(live_index, image::image_live));
      cmd_ok->set_enabled(true);
      // Register 1005: bit k set while sensor k+1 is OK.
      lbl_sens_err->set_visible((L(1005) & mask) != mask);
    }
  }
  calib_full_busy = false;
}

void TCalib_Full::cmd_okClick(forms::TObject*) {
  // The two halves of the float pair, word by word.
  calib_regs[target] = live_regs[live_index];
  calib_regs[target + 1] = live_regs[live_index + 1];
  Timer1->set_enabled(false);
  set_modal_result(forms::mrOk);
  hide();
}

void TCalib_Full::cmd_abortClick(forms::TObject*) {
  Timer1->set_enabled(false);
  set_modal_result(forms::mrCancel);
  hide();
}

}  // namespace calib_full
