#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

#include "app/main_form/bindings.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/entry.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace main_form {

using forms::TEdit;
using forms::TObject;

namespace {

// The exit of one entry edit: a family member's register follows from the sender's Tag; the
// routine stores the value when it lies in range and returns the stored value as text, which the
// edit shows.
void entry_exit(TMain_Form& form, const Binding& row, TObject* sender) {
  auto* edit = dynamic_cast<TEdit*>(sender);
  if (!edit) return;
  const bool to_param = row.reg < image::calib_base;
  const int base = to_param ? image::param_base : image::calib_base;
  const int reg =
      row.family_reg != 0 ? row.family_reg + words_of(row.entry) * edit->tag() : row.reg;
  const int index = reg - base;
  const int dec = row.dec == flow_dec ? image::flow_decimals() : row.dec;

  std::string shown;
  switch (row.entry) {
    case Entry::none: return;
    case Entry::scaled:
      shown = dp_util::enter_scaled(edit->text(), index, dec, row.min, row.max, to_param);
      break;
    case Entry::scaled_copy:
      shown = dp_util::enter_scaled_copy(edit->text(), index, dec, row.min, row.max, to_param);
      break;
    case Entry::scaled32:
      shown = dp_util::enter_scaled32(edit->text(), index, dec, row.min, row.max, to_param);
      break;
    case Entry::float_pair: shown = dp_util::enter_float(edit->text(), index); break;
  }
  edit->set_text(shown);

  switch (row.after) {
    case After::none: break;
    case After::fall_speed: form.txt_fix_speed->set_text(image::fall_speed_text()); break;
    case After::q_limit: form.mark_q_limit(); break;
  }
}

}  // namespace

// Each event member is assigned, not added to, so a control named twice for the same event keeps
// the later handler.
void TMain_Form::bind_edit_handlers() {
  auto bind = [this](void (TMain_Form::*h)(TObject*)) {
    return [this, h](TObject* s) { (this->*h)(s); };
  };
  auto bind_key = [this](void (TMain_Form::*h)(TObject*, char32_t&)) {
    return [this, h](TObject* s, char32_t& k) { (this->*h)(s, k); };
  };

  // Entry edits: their exit handler and key filter.
  for (const Binding& row : bindings()) {
    if (row.entry == Entry::none) continue;
    // std::get throws if the row's control is not a TEdit, so a row with an entry kind must name
    // one.
    TEdit* e = this->*std::get<TEdit * TMain_Form::*>(row.control);
    // The handler keeps a reference to the row, so the table must outlive the form's controls.
    e->on_exit = [this, &row](TObject* sender) { entry_exit(*this, row, sender); };
    e->on_key_press = bind_key(row.keys == Keys::dp     ? &TMain_Form::check_key_dp
                               : row.keys == Keys::int_ ? &TMain_Form::check_key_int
                                                        : &TMain_Form::check_key_param);
  }

  // Texts and combo boxes whose value reaches the image when they are left.
  for (forms::TWinControl* c : std::initializer_list<forms::TWinControl*>{
           txt_tag,       txt_unit_p,     txt_unit_l,     cmb_cal_pts3,   cmb_rop_comp,
           cmb_bront_pts, cmb_bront_conv, cmb_al1mode,    cmb_al1sens_1,  cmb_al_messw,
           cmb_aout_fun1, cmb_aout_fun2,  cmb_aout_fun3,  cmb_imp_fun_1,  cmb_imp_fun_2,
           cmb_cin_corr,  cmb_inp1_fun,   cmb_inp1_dir,   cmb_inp2_fun,   cmb_inp2_dir,
           cmb_baudrate,  cmb_dev_adr,    cmb_sens_avg_1, cmb_sens_avg_2, cmb_sens_avg_3,
           cmb_lang,      cmb_dsp_info,   cmb_dsp_total,  cmb_dsp_warn})
    c->on_exit = bind(&TMain_Form::update_form_s);

  // Selections that take effect at once.
  cmb_al1typ->on_click = bind(&TMain_Form::cmb_al1typClick);
  cmb_cal_mode->on_click = bind(&TMain_Form::cmb_cal_modeClick);
  cmb_sens_mode->on_click = bind(&TMain_Form::cmb_cal_modeClick);
  cmb_brontf_calib->on_click = bind(&TMain_Form::cmb_cal_modeClick);
  // These lists also have update_form_s on exit; click and exit are separate events and both stay
  // bound.
  cmb_sens_avg_1->on_click = bind(&TMain_Form::cmb_sens_avg_1Click);
  cmb_sens_avg_2->on_click = bind(&TMain_Form::cmb_sens_avg_1Click);
  cmb_sens_avg_3->on_click = bind(&TMain_Form::cmb_sens_avg_1Click);
  chk_ref_sens->on_click = bind(&TMain_Form::chk_ref_sensClick);
  cmb_ref_mode->on_change = bind(&TMain_Form::cmb_ref_modeChange);
  cmb_imp_fun_1->on_click = bind(&TMain_Form::cmb_imp_fun_2Click);
  cmb_imp_fun_2->on_click = bind(&TMain_Form::cmb_imp_fun_2Click);
  pagecontrol1->on_change = bind(&TMain_Form::pagecontrol1Change);
  cmb_decp->on_change = bind(&TMain_Form::cmb_decpChange);
  cmb_imp_p->on_change = bind(&TMain_Form::cmb_imp_pChange);
  cmb_unit_sp->on_change = bind(&TMain_Form::cmb_unit_spChange);
  cmb_unit_temp->on_change = bind(&TMain_Form::cmb_unit_tempChange);
  cmd_reset_ac->on_click = bind(&TMain_Form::cmd_reset_acClick);
  chk_init_scr->on_click = bind(&TMain_Form::chk_init_scrClick);
  cmb_cal_pts3->on_change = bind(&TMain_Form::cmb_cal_pts3Change);
  cmb_bront_pts->on_change = bind(&TMain_Form::cmb_bront_ptsChange);
  txt_unit_p->on_change = bind(&TMain_Form::txt_unit_pChange);
  txt_unit_l->on_change = bind(&TMain_Form::txt_unit_pChange);

  // The status bar's two menus.
  stb_stat->on_mouse_up = [this](TObject* s, forms::TMouseButton b, int x, int y) {
    // Written out because the mouse event's four arguments do not fit bind.
    stb_statMouseUp(s, b, x, y);
  };
  Deutsch1->on_click = bind(&TMain_Form::Deutsch1Click);
  English1->on_click = bind(&TMain_Form::English1Click);
  Francaise1->on_click = bind(&TMain_Form::Francaise1Click);
  // One handler serves all the version items and receives the clicked one as sender.
  for (forms::TMenuItem* item : {Ver6001, Ver6111, Ver6121, Ver6131, Ver6201, Ver6301})
    item->on_click = bind(&TMain_Form::men_ver_200Click);

  on_resize = bind(&TMain_Form::FormResize);
}

}  // namespace main_form
