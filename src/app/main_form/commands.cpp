// The commands that move the whole image between the program and the unit, and the link selections.

#include "app/main_form/main_form.h"
#include "core/dp_util/boxes.h"
#include "core/dp_util/entry.h"
#include "core/image/shared.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"

namespace main_form {

using namespace dp_util;
using namespace image;
using forms::Application;
using forms::TCursor;

void TMain_Form::cmd_readClick() {
  Application().set_cursor(TCursor::crHourGlass);
  if (serial_if::read_device(*link)) {
    image_changed_hook();
    adapt_form();
    P(2034) = 0;  // 2034: init-screen flag
    chk_init_scr->set_checked(false);
    show_params();
    show_info_box(vkd_messages::msg_table.msg_params_read);
  }
  Application().set_cursor(TCursor::crDefault);
}

void TMain_Form::cmd_writeClick() {
  read_form();
  // Anything but OK ends here: nothing sent, no hourglass.
  if (!confirm_box(vkd_messages::msg_table.msg_overwrite_params)) return;
  Application().set_cursor(TCursor::crHourGlass);
  if (serial_if::write_device(*link, cmb_ovr_calib->checked(), chk_ovr_baud->checked()))
    show_info_box(vkd_messages::msg_table.msg_params_written);
  Application().set_cursor(TCursor::crDefault);
}

void TMain_Form::cmd_srv_refreshClick() {
  Application().set_cursor(TCursor::crHourGlass);
  if (serial_if::read_device(*link)) {
    image_changed_hook();
    adapt_form();
    show_params();
    // The identification and live block once more, for the newest status words.
    if (serial_if::modbus_read_regs(*link, 1000, 125, &L(1000))) {
      show_sens_status();
      show_brontf_status();
    }
  }
  Application().set_cursor(TCursor::crDefault);
}

// Panel 1 of the status bar shows the firmware of the unit that identified itself last.
void TMain_Form::bind_firmware_display() {
  serial_if::set_firmware_display(this, [this](const std::string& text) {
    if (stb_stat) stb_stat->set_panel_text(1, text);
  });
}

TMain_Form::~TMain_Form() { serial_if::clear_firmware_display(this); }

void TMain_Form::bind_command_handlers() {
  cmd_read->on_click = [this](forms::TObject*) { cmd_readClick(); };
  cmd_write->on_click = [this](forms::TObject*) { cmd_writeClick(); };
  cmd_srv_refresh->on_click = [this](forms::TObject*) { cmd_srv_refreshClick(); };
  cmd_srv_refresh_1->on_click = [this](forms::TObject*) { cmd_srv_refreshClick(); };
  // A pick of a link selection reopens the port with all three settings.
  cmb_com->on_click = [this](forms::TObject*) { apply_port(); };
  cmb_addr->on_click = [this](forms::TObject*) { apply_port(false); };
  cmb_baud->on_click = [this](forms::TObject*) { apply_port(false); };
  on_close = [this](forms::TObject*, forms::TCloseAction& action) { FormClose(action); };
}

}  // namespace main_form
