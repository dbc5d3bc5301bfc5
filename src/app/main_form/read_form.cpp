// Copies the selections and the three text edits into the register image. Numeric edits store
// themselves when they are left; a few selections store themselves when picked (their rows say
// which).

#include "app/main_form/bindings.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace main_form {

using namespace image;

void TMain_Form::read_form() {
  for (const Binding& b : bindings())
    if (reads_back(b.store)) store_selection(*this, b);

  // The rows that are no single selection of one register.
  // Device texts fill several registers each; the edits show them again as stored, below.
  regs_from_text(0, 2, txt_unit_p->text());   // 2000-2001: flow unit, 4 characters
  regs_from_text(18, 3, txt_unit_l->text());  // 2018-2020: quantity unit, 6 characters
  regs_from_text(2, 5, txt_tag->text());      // 2002-2006: tag, 10 characters
  // Three lists make one register: 3005 bit n is sensor n+1 in use.
  C(3005) = cmb_sens_avg_1->item_index() + 2 * cmb_sens_avg_2->item_index() +
            4 * cmb_sens_avg_3->item_index();
  // Two lists show 2023; the one in use is the one with its own Visible property set.
  P(2023) = cmb_imp_fun_1->visible() ? cmb_imp_fun_1->item_index() : cmb_imp_fun_2->item_index();
  // The texts as stored: trimmed, padded, cut, characters without device code as blanks. Their
  // change handlers recompute the unit captions, which read the sensor type stored above.
  txt_unit_p->set_text(regs_to_text(0, 2));
  txt_unit_l->set_text(regs_to_text(18, 3));
  txt_tag->set_text(regs_to_text(2, 5));
}

}  // namespace main_form
