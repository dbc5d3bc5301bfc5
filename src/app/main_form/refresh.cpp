#include <array>
#include <cstdint>
#include <string>

#include "app/main_form/bindings.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/vkd_messages/lang_main.h"
#include "core/vkd_messages/lang_main_tables.h"

namespace main_form {

namespace {

// Flow-rate time suffixes by language and time unit (register 2041: second, minute, hour).
constexpr std::array<std::array<const char*, 3>, 3> time_suffix{{
    {"/s", "/min", "/h"},
    {"/s", "/min", "/h"},
    {"/s", "/min", "/h"},
}};

}  // namespace

void TMain_Form::fill_sens_types() {
  cmb_sens_mode->clear();
  for (const char* name : {"Granix", "Minaro", "Tevrin", "Velkor", "Rizmo", "Brontil", "Dolvar"})
    cmb_sens_mode->add_item(name);
  // Firmware after 6.11 knows types 7 to 9, after 6.12 type 10.
  if (image::fw_version() > 611) {
    cmb_sens_mode->add_item("Pavrel");
    cmb_sens_mode->add_item("Quorin3");
    cmb_sens_mode->add_item("QuorinWR");
  }
  if (image::fw_version() > 612) cmb_sens_mode->add_item("Quorin2");
}

void TMain_Form::show_unit_labels() {
  std::string u;
  switch (image::sensor_type()) {
    case 2:
    case 4:
    case 8:
    case 9:
    case 10: u = "[" + txt_unit_l->text() + "]"; break;
    case 3: u = "[" + cmb_unit_sp->text() + "]"; break;
    default: {
      const int t = cmb_imp_p->item_index();
      if (cmb_imp_p->count() < 3 || t < 0 || t > 2) return;
      // Every row of the table is the same; a language out of range takes the first.
      const int lang = vkd_messages::lang_main::known_language(language) ? language : 0;
      u = "[" + txt_unit_p->text() + time_suffix[lang][t] + "]";
      break;
    }
  }
  lbl_unit_fact_unit->set_caption("[" + txt_unit_p->text() + "/kg]");
  for (forms::TLabel* l :
       {lbl_unit_ma,   lbl_unit_me,   lbl_unit_ac,   lbl_unit_al1,  lbl_calun_1,
        lbl_calun_2,   lbl_calun_3,   lbl_calun_4,   lbl_calun_5,   lbl_calun_1_1,
        lbl_calun_1_2, lbl_calun_1_3, lbl_calun_1_4, lbl_calun_1_5, lbl_calun_2_1,
        lbl_calun_2_2, lbl_calun_2_3, lbl_calun_2_4, lbl_calun_2_5, lbl_calun_3_1,
        lbl_calun_3_2, lbl_calun_3_3, lbl_calun_3_4, lbl_calun_3_5, lbl_td_unit})
    l->set_caption(u);
  lbl_unit_altemp->set_caption("[" + cmb_unit_temp->text() + "]");
}

void TMain_Form::show_params() {
  // Captions and item lists of the language; rebuilt lists lose their selections, set below.
  vkd_messages::set_lang_main(*this, language);
  // The rows run in an order that matters: lists before their selections, the unit texts and
  // lists before the unit captions, chk_ref_sens (whose click handler refreshes again) late.
  show_bindings(*this, Group::params);
}

}  // namespace main_form
