// Start-up, the settings file and shut-down of the main window.

#include <string>

#include "app/calib_full/calib_full.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/container.h"
#include "core/image/defaults.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/serial_if/port.h"
#include "core/vkd_messages/lang_main.h"
#include "core/vkd_messages/lang_main_tables.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/numbers.h"

namespace main_form {

using namespace dp_util;
using namespace image;

namespace {

// The next "|"-terminated field as an integer; an empty or unreadable field gives def.
std::int32_t int_field(std::string& rest, std::int32_t def) {
  // next_field takes the field off the front of rest, so successive calls walk through the text
  // and their order decides which setting gets which value. From "3|x|" the first call gives 3 and
  // the second gives def.
  return rtl::str_to_int_def(next_field(rest), def);
}

// The longest settings text the program writes: six integers, two paths, eight separators.
constexpr std::size_t settings_max_text = 6 * 11 + 2 * max_path_field + 8;

}  // namespace

std::string settings_text(const serial_if::link& link) {
  auto num = [](std::int32_t v) { return std::to_string(v) + field_sep; };
  return num(link_settings.com_index) + num(link_settings.baud_index) + num(link.device_address) +
         num(language) + log_file_name + field_sep + num(log_rate_index) + num(sensor_type()) +
         exec_file_name + field_sep;
}

// Attaches the handlers first, so they are in place before FormCreate fills the controls and opens
// the port.
void TMain_Form::form_create() {
  bind_command_handlers();
  bind_edit_handlers();
  bind_config_file_handlers();
  bind_service_handlers();
  bind_online_handlers();
  bind_calib_handlers();
  FormCreate();
}

void TMain_Form::FormCreate() {
  decimal_sep = rtl::locale_decimal_sep();
  cmb_decp->set_items(
      {"0000", "000" + decimal_sep + "0", "00" + decimal_sep + "00", "0" + decimal_sep + "000"});
  vkd_messages::set_lang_main(*this, 0);
  params_valid = false;
  fw_version() = 630;
  pagecontrol1->set_active_page(pagecontrol1->pages().front());
  PageControl2->set_active_page(PageControl2->pages().front());

  // Alternatives that the layout shows instead of one another stand in one place.
  cmb_imp_fun_2->set_left(cmb_imp_fun_1->left());
  txt_unit_l->set_bounds(txt_unit_p->left(), txt_unit_p->top(), txt_unit_l->width(),
                         txt_unit_l->height());
  cmb_unit_sp->set_bounds(txt_unit_p->left(), txt_unit_p->top(), cmb_unit_sp->width(),
                          cmb_unit_sp->height());
  cmb_brontf_calib->set_left(cmb_sens_avg_3->left());
  txt_dens_conv->set_bounds(cmb_bront_conv->left(), cmb_bront_conv->top(), txt_dens_conv->width(),
                            txt_dens_conv->height());
  txt_alflow_val->set_left(txt_al1val->left());
  txt_altemp_val->set_left(txt_al1val->left());
  lbl_unit_altemp->set_left(lbl_unit_al1->left());
  txt_temp_r0->set_left(txt_vel_r0->left());
  txt_temp_r100->set_left(txt_vel_r100->left());
  lbl_quorin_buf->set_bounds(lbl_1_8->left(), lbl_1_8->top(), lbl_quorin_buf->width(),
                             lbl_quorin_buf->height());
  txt_quorin_buff->set_bounds(txt_lo_flow->left(), txt_lo_flow->top(), txt_quorin_buff->width(),
                              txt_quorin_buff->height());
  lbl_quorin_smp->set_bounds(lbl_unit_lofl->left(), lbl_unit_lofl->top(), lbl_quorin_smp->width(),
                             lbl_quorin_smp->height());
  cmb_unit_temp->set_bounds(cmb_imp_p->left(), cmb_imp_p->top(), cmb_unit_temp->width(),
                            cmb_unit_temp->height());

  for (int i = 0; i < param_count; ++i) param_regs[i] = param_defaults[i];
  for (int i = 0; i < calib_count; ++i) calib_regs[i] = calib_defaults[i];

  std::vector<std::string> addresses;
  for (int a = 1; a <= 255; ++a) addresses.push_back(std::to_string(a));
  cmb_addr->set_items(addresses);
  cmb_dev_adr->set_items(addresses);

  // A missing or damaged settings file reads as the empty text: every field takes its default.
  std::string rest = read_sum_file(settings_file_name, settings_max_text);
  link_settings.com_index = int_field(rest, 0);
  link_settings.baud_index = int_field(rest, 1);
  link->device_address = int_field(rest, 0);
  language = int_field(rest, 0);
  log_file_name = next_field(rest);
  log_rate_index = int_field(rest, 0);
  sensor_type() = int_field(rest, 0);
  exec_file_name = next_field(rest);

  txt_file->set_text(log_file_name);
  txt_file->set_hint(log_file_name);
  txt_file_exec->set_text(exec_file_name);
  txt_file_exec->set_hint(exec_file_name);

  link_settings.com_index = clamp_int(link_settings.com_index, 0, cmb_com->count() - 1);
  link_settings.baud_index = clamp_int(link_settings.baud_index, 0, 3);
  link->device_address = clamp_int(link->device_address, 1, 255);
  if (!vkd_messages::lang_main::known_language(language)) language = 0;
  log_rate_index = clamp_int(log_rate_index, 0, cmb_srate->count() - 1);

  cmb_com->set_item_index(link_settings.com_index);
  cmb_baud->set_item_index(link_settings.baud_index);
  cmb_addr->set_item_index(link->device_address - 1);
  cmb_srate->set_item_index(log_rate_index);

  serial_if::serial_init(*link);
  apply_port();
  show_params();
}

void TMain_Form::apply_port(bool com_picked) {
  link_settings.com_index = cmb_com->item_index();
  link_settings.baud_index = cmb_baud->item_index();
  link->device_address = cmb_addr->item_index() + 1;
  link->serial_port_index = link_settings.com_index;
  link->serial_baud =
      baud_table[static_cast<std::size_t>(clamp_int(link_settings.baud_index, 0, 3))];
  // Only the start-up and the COM list choose the device anew: a new baud rate or address keeps
  // the unit the commands were talking to. A port that cannot be opened is not reported: the
  // layout disables the device commands.
  port_open = com_picked ? serial_if::open_port(*link) : serial_if::reopen_port(*link);
  adapt_form();
  calib_full::calib_full_busy = false;
}

void TMain_Form::FormClose(forms::TCloseAction&) {
  // A failure has shown its message already; closing goes on.
  (void)write_sum_file(settings_file_name, settings_text(*link));
  serial_if::close_port(*link);
}

}  // namespace main_form
