// The live view command: the whole unit is read first, then the live window of its sensor type
// opens modally and polls until it is closed.

#include <initializer_list>

#include "app/brontf_online/brontf_online.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "core/dp_util/entry.h"
#include "core/image/registers.h"
#include "core/image/shared.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/lang_live.h"
#include "platform/forms/forms.h"

namespace main_form {

using namespace dp_util;
using namespace image;
using forms::Application;
using forms::TCursor;

namespace {

// One flag drives a whole list of controls, so a label and its panels cannot end up in different
// states.
void set_shown(std::initializer_list<forms::TControl*> controls, bool shown) {
  for (forms::TControl* c : controls) c->set_visible(shown);
}

void show_brontf_online() {
  auto& w = *brontf_online::Brontf_Online;
  Application().set_cursor(TCursor::crDefault);
  vkd_messages::set_lang_brontf_online(w, language);
  // Sensor error and process indication stand in one place; at most one of them shows.
  w.lbl_err_p->set_top(w.lbl_err_1->top());
  for (forms::TLabel* l :
       {w.lbl_err_s, w.lbl_err_d, w.lbl_err_v, w.lbl_err_q, w.lbl_err_r, w.lbl_err_x})
    l->set_caption("");
  w.lbl_unit->set_caption(Main_Form->lbl_unit_ma->caption());
  w.lbl_unit_total->set_caption("[" + Main_Form->txt_unit_p->text() + "]");
  const bool no_flow_alarm = P(2028) == 3;
  w.lbl_noise->set_visible(no_flow_alarm);
  w.pnl_noise->set_visible(no_flow_alarm);
  // Method 2 (single) has no flow-rate row but a calibrated column.
  w.show_method(C(3193) == 2);
  w.close_up_rows();
  w.Timer1->set_enabled(true);
  w.show_modal();
  w.Timer1->set_enabled(false);
  Application().set_cursor(TCursor::crDefault);
}

void show_vkd_online3() {
  auto& w = *vkd_online3::VKD_Online3;
  vkd_messages::set_lang_vkd_online3(w, language);
  w.lbl_unit->set_caption(Main_Form->lbl_unit_ma->caption());
  w.chk_datalogger->set_checked(false);
  w.lbl_unit_total->set_caption("[" + Main_Form->txt_unit_p->text() + "]");
  w.lbl_ac_unit->set_caption(Main_Form->lbl_unit_ma->caption());
  // 2042, 2043: function of digital input 1 and 2; 2 is the auto-calibration.
  bool ac = P(2042) == 2 || P(2043) == 2;
  bool raw_avg = C(3191) != 0;

  std::int32_t type = sensor_type();
  if (type < 0 || type > sensor_quorin2) type = sensor_granix;
  switch (type) {
    case sensor_minaro: Main_Form->set_online_groups(true, false, true); break;
    case sensor_tevrin:
      Main_Form->set_online_groups(false, false, true);
      ac = false;
      break;
    case sensor_velkor:
      Main_Form->set_online_groups(false, true, false);
      ac = raw_avg = false;
      break;
    case sensor_rizmo:
      Main_Form->set_online_groups(false, true, false);
      ac = false;
      raw_avg = true;
      break;
    case sensor_pavrel:
      Main_Form->set_online_groups(true, true, true);
      ac = raw_avg = false;
      break;
    case sensor_quorin3:
    case sensor_quorin_wr:
    case sensor_quorin2:
      Main_Form->set_online_groups(false, true, true);
      ac = false;
      break;
    default: Main_Form->set_online_groups(true, true, true); break;  // Granix
  }
  w.grp_ac->set_visible(ac);
  w.lbl_raw_avg->set_visible(raw_avg);
  w.pnl_raw_avg->set_visible(raw_avg);

  const std::int32_t alarm = P(2028);
  const bool noise = (alarm == 3 || alarm == 4) && sensor_type() == sensor_quorin3;
  set_shown({w.lbl_noise, w.pnl_noise_1, w.pnl_noise_2, w.pnl_noise_3}, noise);
  w.close_up_rows();

  Application().set_cursor(TCursor::crDefault);
  w.Timer1->set_enabled(true);
  w.show_modal();
  w.Timer1->set_enabled(false);
  Application().set_cursor(TCursor::crDefault);
}

}  // namespace

void TMain_Form::cmd_onlineClick(forms::TObject*) {
  Application().set_cursor(TCursor::crHourGlass);
  if (!serial_if::read_device(*link)) {
    Application().set_cursor(TCursor::crDefault);
    return;
  }
  // The pages show the set just read; unlike the read command, the layout is not adapted here.
  image_changed_hook();
  show_params();
  if (sensor_type() == sensor_brontil || sensor_type() == sensor_dolvar)
    show_brontf_online();
  else
    show_vkd_online3();
}

// Writes to the global live window, not to this form. All three groups are set on every call, so
// nothing stays visible from a previous sensor type: (false, false, true) leaves only the filtered
// raw row.
void TMain_Form::set_online_groups(bool total, bool temperature, bool filtered_raw) {
  auto& w = *vkd_online3::VKD_Online3;
  set_shown({w.lbl_total, w.pnl_total, w.lbl_unit_total, w.BitBtn2}, total);
  set_shown({w.Label3, w.Label2, w.pnl_temp_1, w.pnl_temp_2, w.pnl_temp_3}, temperature);
  set_shown({w.Label5, w.pnl_raw_filt_1, w.pnl_raw_filt_2, w.pnl_raw_filt_3}, filtered_raw);
}

void TMain_Form::bind_online_handlers() {
  // The lambda holds a plain pointer to the form, which must therefore still exist whenever the
  // button fires.
  cmd_online->on_click = [this](forms::TObject* s) { cmd_onlineClick(s); };
}

}  // namespace main_form
