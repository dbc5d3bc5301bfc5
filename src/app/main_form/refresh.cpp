#include <array>
#include <cstdint>
#include <string>

#include "core/dp_util/encodings.h"
#include "core/dp_util/shared.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/vkd_messages/lang_main.h"

namespace main_form {

namespace {

// Flow-rate time suffixes by language and time unit (register 2041: second, minute, hour).
constexpr std::array<std::array<const char*, 3>, 3> time_suffix{{
    {"/s", "/min", "/h"},
    {"/s", "/min", "/h"},
    {"/s", "/min", "/h"},
}};

using dp_util::C;
using dp_util::flow_decimals;
using dp_util::format_float_reg;
using dp_util::format_scaled;
using dp_util::image_calib;
using dp_util::P;
using dp_util::set_combo_index;

std::string int_text(std::int32_t v) { return std::to_string(v); }
// A word the unit sends as unsigned; a read stores it sign-extended.
std::string u16_fix3(std::int32_t v) { return format_scaled(v & 0xFFFF, 3); }

}  // namespace

void TMain_Form::fill_sens_types() {
  cmb_sens_mode->clear();
  for (const char* name : {"Granix", "Minaro", "Tevrin", "Velkor", "Rizmo", "Brontil", "Dolvar"})
    cmb_sens_mode->add_item(name);
  // Firmware after 6.11 knows types 7 to 9, after 6.12 type 10.
  if (dp_util::fw_version() > 611) {
    cmb_sens_mode->add_item("Pavrel");
    cmb_sens_mode->add_item("Quorin3");
    cmb_sens_mode->add_item("QuorinWR");
  }
  if (dp_util::fw_version() > 612) cmb_sens_mode->add_item("Quorin2");
}

void TMain_Form::show_unit_labels() {
  std::string u;
  switch (dp_util::sensor_type()) {
    case 2:
    case 4:
    case 8:
    case 9:
    case 10:
      u = "[" + txt_unit_l->text() + "]";
      break;
    case 3:
      u = "[" + cmb_unit_sp->text() + "]";
      break;
    default: {
      const int t = cmb_imp_p->item_index();
      if (cmb_imp_p->count() < 3 || t < 0 || t > 2) return;
      // Every row of the table is the same; a language out of range takes the first.
      const int lang = (language >= 0 && language <= 2) ? language : 0;
      u = "[" + txt_unit_p->text() + time_suffix[lang][t] + "]";
      break;
    }
  }
  lbl_unit_fact_unit->set_caption("[" + txt_unit_p->text() + "/kg]");
  for (forms::TLabel* l :
       {lbl_unit_ma,   lbl_unit_me,   lbl_unit_ac,   lbl_unit_al1,  lbl_calun_1,   lbl_calun_2,
        lbl_calun_3,   lbl_calun_4,   lbl_calun_5,   lbl_calun_1_1, lbl_calun_1_2, lbl_calun_1_3,
        lbl_calun_1_4, lbl_calun_1_5, lbl_calun_2_1, lbl_calun_2_2, lbl_calun_2_3, lbl_calun_2_4,
        lbl_calun_2_5, lbl_calun_3_1, lbl_calun_3_2, lbl_calun_3_3, lbl_calun_3_4, lbl_calun_3_5,
        lbl_td_unit})
    l->set_caption(u);
  lbl_unit_altemp->set_caption("[" + cmb_unit_temp->text() + "]");
}

void TMain_Form::show_params() {
  // Captions and item lists of the language; rebuilt lists lose their selections, set below.
  vkd_messages::set_lang_main(language);

  // Its click handler stores 1 or 0 in register 2034 when the state changes.
  chk_init_scr->set_checked(P(2034) != 0);

  // Measuring range. Setting the unit texts runs their change handler (unit captions).
  txt_tag->set_text(dp_util::regs_to_text(2, 5));
  txt_unit_p->set_text(dp_util::regs_to_text(0, 2));
  txt_unit_l->set_text(dp_util::regs_to_text(18, 3));
  set_combo_index(cmb_decp, P(2014) & 3);
  set_combo_index(cmb_unit_temp, P(2067));
  set_combo_index(cmb_dev_adr, P(2049) - 1);
  set_combo_index(cmb_baudrate, P(2048));
  txt_mes_anf->set_text(format_scaled(P(2015), flow_decimals()));
  txt_mes_end->set_text(format_scaled(P(2016), flow_decimals()));
  txt_filter->set_text(format_scaled(P(2017), 1));
  txt_lo_flow->set_text(format_scaled(P(2022), 1));
  txt_quorin_buff->set_text(int_text(P(2026)));
  txt_quorin_flim->set_text(int_text(P(2027)));

  // Alarm: register 2030 in the three forms of the three alarm kinds.
  txt_al1val->set_text(format_scaled(P(2030), flow_decimals()));
  txt_alflow_val->set_text(int_text(P(2030)));
  txt_altemp_val->set_text(format_scaled(P(2030), 1));
  set_combo_index(cmb_al1typ, P(2028) & 7);
  set_combo_index(cmb_al1sens_1, P(2033) & 3);
  set_combo_index(cmb_al_messw, P(2035) & 3);
  set_combo_index(cmb_al1mode, P(2029) & 3);
  txt_al1del->set_text(format_scaled(P(2032), 1));
  txt_al1hyst->set_text(format_scaled(P(2031), 1));

  // Analog outputs; the bars show the DAC values of 4 and 20 mA (0..4095).
  txt_aout_min->set_text(format_scaled(P(2036), 1));
  txt_aout_max->set_text(format_scaled(P(2037), 1));
  txt_aout_alarm->set_text(format_scaled(P(2039), 1));
  txt_vel_r0->set_text(format_scaled(dp_util::get_param32(63), 3));
  txt_vel_r100->set_text(format_scaled(dp_util::get_param32(65), 3));
  txt_temp_r0->set_text(format_scaled(P(2068), 1));
  txt_temp_r100->set_text(format_scaled(P(2069), 1));
  set_combo_index(cmb_aout_al_mode, P(2038) & 1);
  set_combo_index(cmb_aout_fun1, P(2060));
  set_combo_index(cmb_aout_fun2, P(2061));
  set_combo_index(cmb_aout_fun3, P(2062));
  pgb_aout_4ma_1->set_position(dp_util::clamp_int(C(3335), 0, 4095));
  pgb_aout_20ma_1->set_position(dp_util::clamp_int(C(3338), 0, 4095));
  pgb_aout_4ma_2->set_position(dp_util::clamp_int(C(3336), 0, 4095));
  pgb_aout_20ma_2->set_position(dp_util::clamp_int(C(3339), 0, 4095));
  pgb_aout_4ma_3->set_position(dp_util::clamp_int(C(3337), 0, 4095));
  pgb_aout_20ma_3->set_position(dp_util::clamp_int(C(3340), 0, 4095));

  // Pulse output: both function lists show register 2023; the layout shows one.
  set_combo_index(cmb_imp_fun_1, P(2023));
  set_combo_index(cmb_imp_fun_2, P(2023));
  txt_imp_cycle->set_text(int_text(P(2024)));
  txt_imp_len->set_text(int_text(P(2025)));
  txt_imp->set_text(format_scaled(P(2040), 2));
  set_combo_index(cmb_imp_p, P(2041));
  set_combo_index(cmb_unit_sp, P(2021));

  // Digital inputs.
  set_combo_index(cmb_inp1_fun, P(2042));
  set_combo_index(cmb_inp1_dir, P(2044));
  txt_inp1_filt->set_text(format_scaled(P(2046), 1));
  set_combo_index(cmb_inp2_fun, P(2043));
  set_combo_index(cmb_inp2_dir, P(2045));
  txt_inp2_filt->set_text(format_scaled(P(2047), 1));

  // The sensor type list depends on the firmware; it must exist before its selection.
  set_combo_index(cmb_cal_mode, C(3191));
  fill_sens_types();
  set_combo_index(cmb_sens_mode, C(3192));

  // Roping compensation; its factor is an unsigned word.
  set_combo_index(cmb_rop_comp, P(2057));
  txt_rop_intens->set_text(int_text(P(2058)));
  txt_rop_ka->set_text(u16_fix3(P(2056)));

  // Display and system.
  set_combo_index(cmb_dsp_info, P(2010));
  set_combo_index(cmb_dsp_warn, P(2008));
  set_combo_index(cmb_dsp_total, P(2009));
  txt_backlight->set_text(int_text(P(2011)));
  txt_pass->set_text(int_text(P(2059)));
  txt_contrast_1->set_text(int_text(P(2012)));
  set_combo_index(cmb_lang, P(2013));

  // Current input correction table.
  set_combo_index(cmb_cin_corr, C(3315));
  forms::TEdit* const cin_inp[5] = {txt_cin_inp_1, txt_cin_inp_2, txt_cin_inp_3, txt_cin_inp_4,
                                    txt_cin_inp_5};
  forms::TEdit* const cin_fact[5] = {txt_cin_fact_1, txt_cin_fact_2, txt_cin_fact_3,
                                     txt_cin_fact_4, txt_cin_fact_5};
  for (int k = 0; k < 5; ++k) cin_inp[k]->set_text(format_scaled(C(3316 + k), 1));
  for (int k = 0; k < 5; ++k) cin_fact[k]->set_text(format_scaled(C(3321 + k), 2));

  // The unit captions read the unit texts and lists set above.
  show_unit_labels();
  show_cal_params();
  show_cal_rows();
  show_sens_status();
  show_brontf_status();

  // Current input calibration: raw readings of 4 and 20 mA, shown above 512.
  pgb_cin_cal4->set_position(dp_util::clamp_int(C(3189) - 512, 0, 512));
  pgb_cin_cal20->set_position(dp_util::clamp_int(C(3190) - 512, 0, 512));

  // Auto-calibration.
  txt_9_1_1->set_text(format_scaled(P(2051), flow_decimals()));
  txt_9_1_2->set_text(int_text(P(2052)));
  txt_9_1_3->set_text(int_text(P(2053)));
  txt_9_1_4->set_text(int_text(P(2055)));
  pnl_ac_factor->set_caption(format_scaled(P(2054), 2));

  // Calibration of types 5 and 6.
  set_combo_index(cmb_brontf_calib, C(3193));
  txt_q_limit->set_text(int_text(C(3201)));
  set_combo_index(cmb_bront_conv, C(3199));
  txt_bront_fall->set_text(int_text(C(3200)));
  txt_fix_speed->set_text(dp_util::fall_speed_text());
  txt_td_factor->set_text(format_scaled(C(3195), 2));
  txt_d100_raw->set_text(format_float_reg(276, image_calib));
  txt_unit_factor->set_text(format_float_reg(274, image_calib));
  // A changed state runs its click handler, which adapts the layout and refreshes once more;
  // the nested refresh finds the box set and goes no deeper.
  chk_ref_sens->set_checked((C(3196) & 1) != 0);
  set_combo_index(cmb_ref_mode, C(3197) & 1);

  show_brontf_cal();
  show_bront_rows();
  mark_q_limit();
}

}  // namespace main_form
