// Copies the selections and the three text edits into the register image. Numeric edits store
// themselves when they are left; a few selections store themselves in their change handlers.

#include "core/dp_util/encodings.h"
#include "core/dp_util/shared.h"
#include "app/main_form/main_form.h"

namespace main_form {

using namespace dp_util;

void TMain_Form::read_form() {
  param_regs[28] = cmb_al1typ->item_index();
  param_regs[29] = cmb_al1mode->item_index();
  param_regs[33] = cmb_al1sens_1->item_index();
  param_regs[35] = cmb_al_messw->item_index();
  param_regs[41] = cmb_imp_p->item_index();
  regs_from_text(0, 2, txt_unit_p->text());   // 2000-2001: flow unit, 4 characters
  regs_from_text(18, 3, txt_unit_l->text());  // 2018-2020: quantity unit, 6 characters
  param_regs[42] = cmb_inp1_fun->item_index();
  param_regs[44] = cmb_inp1_dir->item_index();
  param_regs[43] = cmb_inp2_fun->item_index();
  param_regs[45] = cmb_inp2_dir->item_index();
  regs_from_text(2, 5, txt_tag->text());  // 2002-2006: tag, 10 characters
  // 3005 bit n: sensor n+1 in use.
  calib_regs[5] = cmb_sens_avg_1->item_index() + 2 * cmb_sens_avg_2->item_index() +
                  4 * cmb_sens_avg_3->item_index();
  calib_regs[2] = cmb_cal_pts3->item_index() + 2;  // 2 to 5 points
  param_regs[48] = cmb_baudrate->item_index();
  param_regs[49] = cmb_dev_adr->item_index() + 1;
  calib_regs[191] = cmb_cal_mode->item_index();
  calib_regs[192] = cmb_sens_mode->item_index();
  param_regs[57] = cmb_rop_comp->item_index();
  param_regs[10] = cmb_dsp_info->item_index();
  param_regs[8] = cmb_dsp_warn->item_index();
  param_regs[9] = cmb_dsp_total->item_index();
  param_regs[13] = cmb_lang->item_index();
  // Only one of the two pulse-function lists is in use, by the box's own Visible property.
  param_regs[23] = cmb_imp_fun_1->visible() ? cmb_imp_fun_1->item_index()
                                            : cmb_imp_fun_2->item_index();
  calib_regs[315] = cmb_cin_corr->item_index();
  // The texts as stored: trimmed, padded, cut, characters without device code as blanks.
  txt_unit_p->set_text(regs_to_text(0, 2));
  txt_unit_l->set_text(regs_to_text(18, 3));
  txt_tag->set_text(regs_to_text(2, 5));
  calib_regs[193] = cmb_brontf_calib->item_index();
  calib_regs[194] = cmb_bront_pts->item_index() + 1;  // 1 to 5 points
  calib_regs[199] = cmb_bront_conv->item_index();
  param_regs[38] = cmb_aout_al_mode->item_index();
  param_regs[60] = cmb_aout_fun1->item_index();
  param_regs[61] = cmb_aout_fun2->item_index();
  param_regs[62] = cmb_aout_fun3->item_index();
  calib_regs[197] = cmb_ref_mode->item_index();
}

}  // namespace main_form
