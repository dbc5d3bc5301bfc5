// Copies the selections and the three text edits into the register image. Numeric edits store
// themselves when they are left; a few selections store themselves in their change handlers.

#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace main_form {

using namespace dp_util;

void TMain_Form::read_form() {
  P(2028) = cmb_al1typ->item_index();
  P(2029) = cmb_al1mode->item_index();
  P(2033) = cmb_al1sens_1->item_index();
  P(2035) = cmb_al_messw->item_index();
  P(2041) = cmb_imp_p->item_index();
  regs_from_text(0, 2, txt_unit_p->text());   // 2000-2001: flow unit, 4 characters
  regs_from_text(18, 3, txt_unit_l->text());  // 2018-2020: quantity unit, 6 characters
  P(2042) = cmb_inp1_fun->item_index();
  P(2044) = cmb_inp1_dir->item_index();
  P(2043) = cmb_inp2_fun->item_index();
  P(2045) = cmb_inp2_dir->item_index();
  regs_from_text(2, 5, txt_tag->text());  // 2002-2006: tag, 10 characters
  // 3005 bit n: sensor n+1 in use.
  C(3005) = cmb_sens_avg_1->item_index() + 2 * cmb_sens_avg_2->item_index() +
            4 * cmb_sens_avg_3->item_index();
  C(3002) = cmb_cal_pts3->item_index() + 2;  // 2 to 5 points
  P(2048) = cmb_baudrate->item_index();
  P(2049) = cmb_dev_adr->item_index() + 1;
  C(3191) = cmb_cal_mode->item_index();
  C(3192) = cmb_sens_mode->item_index();
  P(2057) = cmb_rop_comp->item_index();
  P(2010) = cmb_dsp_info->item_index();
  P(2008) = cmb_dsp_warn->item_index();
  P(2009) = cmb_dsp_total->item_index();
  P(2013) = cmb_lang->item_index();
  // Only one of the two pulse-function lists is in use, by the box's own Visible property.
  P(2023) = cmb_imp_fun_1->visible() ? cmb_imp_fun_1->item_index() : cmb_imp_fun_2->item_index();
  C(3315) = cmb_cin_corr->item_index();
  // The texts as stored: trimmed, padded, cut, characters without device code as blanks.
  txt_unit_p->set_text(regs_to_text(0, 2));
  txt_unit_l->set_text(regs_to_text(18, 3));
  txt_tag->set_text(regs_to_text(2, 5));
  C(3193) = cmb_brontf_calib->item_index();
  C(3194) = cmb_bront_pts->item_index() + 1;  // 1 to 5 points
  C(3199) = cmb_bront_conv->item_index();
  P(2038) = cmb_aout_al_mode->item_index();
  P(2060) = cmb_aout_fun1->item_index();
  P(2061) = cmb_aout_fun2->item_index();
  P(2062) = cmb_aout_fun3->item_index();
  C(3197) = cmb_ref_mode->item_index();
}

}  // namespace main_form
