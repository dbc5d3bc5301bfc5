#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/dp_util/encodings.h"
#include "core/dp_util/entry.h"
#include "core/dp_util/registers.h"
#include "core/dp_util/shared.h"
#include "app/main_form/main_form.h"

namespace main_form {

using forms::TEdit;
using forms::TObject;

namespace {

using F = TMain_Form;
using Edit = TEdit* TMain_Form::*;

enum class Routine { scaled, scaled_copy, scaled32, float_pair };
enum class Keys { dp, int_, param };
enum class After { none, fall_speed, q_limit };

// Decimals taken from register 2014 bits 0-1 at the moment of the entry.
constexpr int fd = -1;

constexpr Routine scaled = Routine::scaled;
constexpr Routine scaled_copy = Routine::scaled_copy;
constexpr Routine scaled32 = Routine::scaled32;
constexpr Routine float_pair = Routine::float_pair;
constexpr Keys dp = Keys::dp;
constexpr Keys int_ = Keys::int_;
constexpr Keys param = Keys::param;

// One exit handler. A family lists its edits in Tag order; member Tag writes reg + Tag, or
// reg + 2 * Tag for pairs and floats. Register 2000 and up live in param_regs, 3000 and up in
// calib_regs. The float routine has its own limit (99999999) and no range here.
struct EntryRow {
  const char* handler;
  std::vector<Edit> edits;
  int reg;
  Routine routine;
  int dec;
  std::int32_t min, max;
  Keys keys;
  After after = After::none;
};

const std::vector<EntryRow>& entry_rows() {
  static const std::vector<EntryRow> rows{
      // ---- parameter registers ----
      // handler                 edit(s)                  reg   routine      dec  raw range      keys
      {"txt_filterExit",         {&F::txt_filter},        2017, scaled,      1,   1, 9999,       dp},
      {"txt_mes_anfExit",        {&F::txt_mes_anf},       2015, scaled,      fd,  0, 9999,       param},
      {"txt_mes_endExit",        {&F::txt_mes_end},       2016, scaled,      fd,  0, 9999,       param},
      {"txt_lo_flowExit",        {&F::txt_lo_flow},       2022, scaled,      1,   0, 999,        param},
      {"txt_quorin_buffExit",    {&F::txt_quorin_buff},   2026, scaled,      0,   0, 20,         param},
      {"txt_quorin_flimExit",    {&F::txt_quorin_flim},   2027, scaled,      0,   0, 99,         param},
      // Register 2030 has three editors; the alarm type shows one of them.
      {"txt_al1valExit",         {&F::txt_al1val},        2030, scaled,      fd,  0, 9999,       param},
      {"txt_alflow_valExit",     {&F::txt_alflow_val},    2030, scaled,      0,   0, 1000,       int_},
      {"txt_altemp_valExit",     {&F::txt_altemp_val},    2030, scaled,      1,   -1000, 4000,   int_},
      {"txt_al1hystExit",        {&F::txt_al1hyst},       2031, scaled,      1,   1, 999,        dp},
      {"txt_al1delExit",         {&F::txt_al1del},        2032, scaled,      1,   1, 999,        dp},
      {"txt_aout_minExit",       {&F::txt_aout_min},      2036, scaled,      1,   0, 220,        dp},
      {"txt_aout_maxExit",       {&F::txt_aout_max},      2037, scaled,      1,   0, 220,        dp},
      {"txt_aout_alarmExit",     {&F::txt_aout_alarm},    2039, scaled,      1,   0, 220,        dp},
      {"txt_impExit",            {&F::txt_imp},           2040, scaled,      2,   1, 9999,       dp},
      {"txt_imp_cycleExit",      {&F::txt_imp_cycle},     2024, scaled,      0,   1, 600,        int_},
      {"txt_imp_lenExit",        {&F::txt_imp_len},       2025, scaled,      0,   1, 60,         int_},
      {"txt_inp1_filtExit",      {&F::txt_inp1_filt},     2046, scaled,      1,   1, 999,        dp},
      {"txt_inp2_filtExit",      {&F::txt_inp2_filt},     2047, scaled,      1,   1, 999,        dp},
      {"txt_backlightExit",      {&F::txt_backlight},     2011, scaled,      0,   0, 99,         int_},
      {"txt_contrast_1Exit",     {&F::txt_contrast_1},    2012, scaled,      0,   0, 100,        int_},
      {"txt_9_1_1Exit",          {&F::txt_9_1_1},         2051, scaled,      fd,  0, 9999,       param},
      {"txt_9_1_2Change",        {&F::txt_9_1_2},         2052, scaled,      0,   2, 999,        int_},
      {"txt_9_1_3Exit",          {&F::txt_9_1_3},         2053, scaled,      0,   1, 100,        int_},
      {"txt_9_1_4Exit",          {&F::txt_9_1_4},         2055, scaled,      0,   1, 100,        int_},
      {"txt_rop_kaExit",         {&F::txt_rop_ka},        2056, scaled_copy, 3,   1, 65535,      dp},
      {"txt_rop_intensExit",     {&F::txt_rop_intens},    2058, scaled,      0,   1, 100,        int_},
      {"txt_passExit",           {&F::txt_pass},          2059, scaled,      0,   0, 9999,       int_},
      {"txt_vel_r0Exit",         {&F::txt_vel_r0},        2063, scaled32,    3,   0, 99999,      dp},
      {"txt_vel_r100Exit",       {&F::txt_vel_r100},      2065, scaled32,    3,   0, 99999,      dp},
      {"txt_temp_r0Exit",        {&F::txt_temp_r0},       2068, scaled,      1,   -1000, 4000,   dp},
      {"txt_temp_r100Exit",      {&F::txt_temp_r100},     2069, scaled,      1,   -1000, 4000,   dp},

      // ---- calibration registers ----
      {"txt_brontf_kcExit",      {&F::txt_brontf_kc},     3000, scaled,      3,   1, 65000,      dp},
      {"txt_brontf_kdExit",      {&F::txt_brontf_kd},     3001, scaled,      3,   1, 65000,      dp},
      {"txt_cal_filt3Exit",      {&F::txt_cal_filt3},     3003, scaled,      0,   1, 9999,       dp},
      {"txt_cal_faktor_3nExit",  {&F::txt_cal_faktor_3n}, 3004, scaled,      2,   1, 999,        dp},
      {"txt_cal_1_1Exit",
       {&F::txt_cal_1_1, &F::txt_cal_1_2, &F::txt_cal_1_3, &F::txt_cal_1_4, &F::txt_cal_1_5},
                                                          3006, scaled,      fd,  0, 9999,       param},
      // The averaged page edits the points of sensor 1.
      {"txt_cal_1Exit",
       {&F::txt_cal_1, &F::txt_cal_2, &F::txt_cal_3, &F::txt_cal_4, &F::txt_cal_5},
                                                          3006, scaled,      fd,  0, 9999,       param},
      {"txt_cal_2_1Exit",
       {&F::txt_cal_2_1, &F::txt_cal_2_2, &F::txt_cal_2_3, &F::txt_cal_2_4, &F::txt_cal_2_5},
                                                          3026, scaled,      fd,  0, 9999,       param},
      {"txt_cal_3_1Exit",
       {&F::txt_cal_3_1, &F::txt_cal_3_2, &F::txt_cal_3_3, &F::txt_cal_3_4, &F::txt_cal_3_5},
                                                          3046, scaled,      fd,  0, 9999,       param},
      {"txt_raw_1_1Exit",
       {&F::txt_raw_1_1, &F::txt_raw_1_2, &F::txt_raw_1_3, &F::txt_raw_1_4, &F::txt_raw_1_5},
                                                          3066, float_pair,  0,   0, 0,          dp},
      {"txt_raw_1Exit",
       {&F::txt_raw_1, &F::txt_raw_2, &F::txt_raw_3, &F::txt_raw_4, &F::txt_raw_5},
                                                          3066, float_pair,  0,   0, 0,          dp},
      {"txt_raw_2_1Exit",
       {&F::txt_raw_2_1, &F::txt_raw_2_2, &F::txt_raw_2_3, &F::txt_raw_2_4, &F::txt_raw_2_5},
                                                          3106, float_pair,  0,   0, 0,          dp},
      {"txt_raw_3_1Exit",
       {&F::txt_raw_3_1, &F::txt_raw_3_2, &F::txt_raw_3_3, &F::txt_raw_3_4, &F::txt_raw_3_5},
                                                          3146, float_pair,  0,   0, 0,          dp},
      {"txt_faktor_s1nExit",
       {&F::txt_faktor_s1n, &F::txt_Faktor_s2n, &F::txt_faktor_s3n},
                                                          3186, scaled,      2,   1, 999,        dp},
      {"txt_td_factorExit",      {&F::txt_td_factor},     3195, scaled,      2,   1, 999,        dp},
      {"txt_bront_fallExit",     {&F::txt_bront_fall},    3200, scaled,      0,   1, 20000,      dp,
       After::fall_speed},
      {"txt_q_limitExit",        {&F::txt_q_limit},       3201, scaled,      0,   0, 100,        int_,
       After::q_limit},
      {"txt_td_val_1Exit",
       {&F::txt_td_val_1, &F::txt_td_val_2, &F::txt_td_val_3, &F::txt_td_val_4, &F::txt_td_val_5},
                                                          3208, scaled,      fd,  0, 9999,       param},
      {"txt_td_raw_d_1Exit",
       {&F::txt_td_raw_d_1, &F::txt_td_raw_d_2, &F::txt_td_raw_d_3, &F::txt_td_raw_d_4,
        &F::txt_td_raw_d_5},                              3238, float_pair,  0,   0, 0,          dp},
      {"txt_td_raw_q_1Exit",
       {&F::txt_td_raw_q_1, &F::txt_td_raw_q_2, &F::txt_td_raw_q_3, &F::txt_td_raw_q_4,
        &F::txt_td_raw_q_5},                              3248, float_pair,  0,   0, 0,          dp},
      {"txt_unit_factorExit",    {&F::txt_unit_factor},   3274, float_pair,  0,   0, 0,          dp},
      {"txt_d100_rawExit",       {&F::txt_d100_raw},      3276, float_pair,  0,   0, 0,          dp},
      {"txt_cal_exp_v_1Exit",
       {&F::txt_cal_exp_v_1, &F::txt_cal_exp_v_2, &F::txt_cal_exp_v_3, &F::txt_cal_exp_v_4,
        &F::txt_cal_exp_v_5},                             3278, scaled32,    3,   0, 99999,      dp},
      {"txt_cal_exp_d_5Exit",
       {&F::txt_cal_exp_d_1, &F::txt_cal_exp_d_2, &F::txt_cal_exp_d_3, &F::txt_cal_exp_d_4,
        &F::txt_cal_exp_d_5},                             3288, scaled,      2,   0, 10000,      dp},
      {"txt_raw_exp_v_1Exit",
       {&F::txt_raw_exp_v_1, &F::txt_raw_exp_v_2, &F::txt_raw_exp_v_3, &F::txt_raw_exp_v_4,
        &F::txt_raw_exp_v_5},                             3293, float_pair,  0,   0, 0,          dp},
      {"txt_raw_exp_d_1Exit",
       {&F::txt_raw_exp_d_1, &F::txt_raw_exp_d_2, &F::txt_raw_exp_d_3, &F::txt_raw_exp_d_4,
        &F::txt_raw_exp_d_5},                             3303, float_pair,  0,   0, 0,          dp},
      {"txt_exp_d100Exit",       {&F::txt_exp_d100},      3313, scaled32,    1,   1, 99999,      dp},
      {"txt_cin_inp_1Exit",
       {&F::txt_cin_inp_1, &F::txt_cin_inp_2, &F::txt_cin_inp_3, &F::txt_cin_inp_4,
        &F::txt_cin_inp_5},                               3316, scaled,      1,   40, 200,       dp},
      {"txt_cin_fact_1Exit",
       {&F::txt_cin_fact_1, &F::txt_cin_fact_2, &F::txt_cin_fact_3, &F::txt_cin_fact_4,
        &F::txt_cin_fact_5},                              3321, scaled,      2,   1, 1000,       dp},
  };
  return rows;
}

// The exit of one entry edit: the sender's Tag picks the member of a family; the routine stores
// the value when it lies in range and returns the stored value as text, which the edit shows.
void entry_exit(TMain_Form& form, const EntryRow& row, TObject* sender) {
  auto* edit = dynamic_cast<TEdit*>(sender);
  if (!edit) return;
  const bool to_param = row.reg < dp_util::calib_base;
  const int base = to_param ? dp_util::param_base : dp_util::calib_base;
  const int words = row.routine == Routine::scaled32 || row.routine == Routine::float_pair ? 2 : 1;
  const int index = row.reg - base + (row.edits.size() > 1 ? words * edit->tag() : 0);
  const int dec = row.dec == fd ? dp_util::flow_decimals() : row.dec;

  std::string shown;
  switch (row.routine) {
    case Routine::scaled:
      shown = dp_util::enter_scaled(edit->text(), index, dec, row.min, row.max, to_param);
      break;
    case Routine::scaled_copy:
      shown = dp_util::enter_scaled_copy(edit->text(), index, dec, row.min, row.max, to_param);
      break;
    case Routine::scaled32:
      shown = dp_util::enter_scaled32(edit->text(), index, dec, row.min, row.max, to_param);
      break;
    case Routine::float_pair:
      shown = dp_util::enter_float(edit->text(), index);
      break;
  }
  edit->set_text(shown);

  switch (row.after) {
    case After::none:
      break;
    case After::fall_speed:
      form.txt_fix_speed->set_text(dp_util::fall_speed_text());
      break;
    case After::q_limit:
      form.mark_q_limit();
      break;
  }
}

}  // namespace

void TMain_Form::bind_edit_handlers() {
  auto bind = [this](void (TMain_Form::*h)(TObject*)) {
    return [this, h](TObject* s) { (this->*h)(s); };
  };
  auto bind_key = [this](void (TMain_Form::*h)(TObject*, char32_t&)) {
    return [this, h](TObject* s, char32_t& k) { (this->*h)(s, k); };
  };

  // Entry edits: their exit handler and key filter.
  for (const EntryRow& row : entry_rows()) {
    for (Edit member : row.edits) {
      TEdit* e = this->*member;
      e->on_exit = [this, &row](TObject* sender) { entry_exit(*this, row, sender); };
      e->on_key_press = bind_key(row.keys == Keys::dp     ? &TMain_Form::check_key_dp
                                 : row.keys == Keys::int_ ? &TMain_Form::check_key_int
                                                          : &TMain_Form::check_key_param);
    }
  }

  // Texts and combo boxes whose value reaches the image when they are left.
  for (forms::TWinControl* c : std::initializer_list<forms::TWinControl*>{
           txt_tag,        txt_unit_p,     txt_unit_l,     cmb_cal_pts3,   cmb_rop_comp,
           cmb_bront_pts,  cmb_bront_conv, cmb_al1mode,    cmb_al1sens_1,  cmb_al_messw,
           cmb_aout_fun1,  cmb_aout_fun2,  cmb_aout_fun3,  cmb_imp_fun_1,  cmb_imp_fun_2,
           cmb_cin_corr,   cmb_inp1_fun,   cmb_inp1_dir,   cmb_inp2_fun,   cmb_inp2_dir,
           cmb_baudrate,   cmb_dev_adr,    cmb_sens_avg_1, cmb_sens_avg_2, cmb_sens_avg_3,
           cmb_lang,       cmb_dsp_info,   cmb_dsp_total,  cmb_dsp_warn})
    c->on_exit = bind(&TMain_Form::update_form_s);

  // Selections that take effect at once.
  cmb_al1typ->on_click = bind(&TMain_Form::cmb_al1typClick);
  cmb_cal_mode->on_click = bind(&TMain_Form::cmb_cal_modeClick);
  cmb_sens_mode->on_click = bind(&TMain_Form::cmb_cal_modeClick);
  cmb_brontf_calib->on_click = bind(&TMain_Form::cmb_cal_modeClick);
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
    stb_statMouseUp(s, b, x, y);
  };
  Deutsch1->on_click = bind(&TMain_Form::Deutsch1Click);
  English1->on_click = bind(&TMain_Form::English1Click);
  Francaise1->on_click = bind(&TMain_Form::Francaise1Click);
  for (forms::TMenuItem* item : {Ver6001, Ver6111, Ver6121, Ver6131, Ver6201, Ver6301})
    item->on_click = bind(&TMain_Form::men_ver_200Click);

  on_resize = bind(&TMain_Form::FormResize);
}

}  // namespace main_form
