#include "app/main_form/report_rows.h"

#include <string>
#include <utility>
#include <vector>

#include "app/main_form/main_form.h"
#include "platform/forms/forms.h"

namespace main_form {

using dp_util::report_item;

namespace {

using forms::TControl;
using kind_t = report_item::kind_t;

// Labels, panels, sheets and group boxes give their caption, edits their text, combo boxes the
// selected item (empty without one).
std::string text_of(const TControl* c) {
  if (const auto* cb = dynamic_cast<const forms::TComboBox*>(c)) return cb->text();
  return c->caption();
}

bool tab_shown(const TControl* c) {
  const auto* t = dynamic_cast<const forms::TTabSheet*>(c);
  return t && t->tab_visible();
}

class builder {
 public:
  explicit builder(const forms::TForm& form) : form_(form) {}
  std::vector<report_item> out;

  const TControl* ctl(const std::string& name) const { return form_.find_as<TControl>(name); }

  void heading(const TControl* c, bool indent = false) {
    report_item it{kind_t::heading, {text_of(c)}};
    it.indent = indent;
    out.push_back(std::move(it));
  }
  // An item without unit.
  void item(const TControl* label, const TControl* value) { add_item(label, value, "", false); }
  // The unit control's caption directly after the value.
  void item(const TControl* label, const TControl* value, const TControl* unit) {
    add_item(label, value, text_of(unit), false);
  }
  // One blank, then the unit control's caption.
  void item_b(const TControl* label, const TControl* value, const TControl* unit) {
    add_item(label, value, text_of(unit), true);
  }
  void item(const TControl* label, const TControl* value, const char* literal) {
    add_item(label, value, literal, false);
  }
  void tag(const TControl* label, const TControl* value) {
    out.push_back({kind_t::tag, {text_of(label), text_of(value)}});
  }
  void factor(const TControl* label, const TControl* f, const TControl* kc, const TControl* kd) {
    out.push_back({kind_t::factor, {text_of(label), text_of(f), text_of(kc), text_of(kd)}});
  }
  // Points of a table; the controls of point k end in k. first_tested: from which k on the point
  // label must be visible too.
  void points(kind_t kind, const std::string& label, const std::string& value,
              const std::string& unit, const std::string& raw_label, const std::string& raw,
              int first_tested) {
    for (int k = 1; k <= 5; ++k) {
      const std::string n = std::to_string(k);
      const TControl* lbl = ctl(label + n);
      if (k >= first_tested && !lbl->visible()) continue;
      out.push_back({kind, {text_of(lbl), text_of(ctl(value + n)), text_of(ctl(unit + n)),
                            text_of(ctl(raw_label + n)), text_of(ctl(raw + n))}});
    }
  }
  report_item& last() { return out.back(); }

 private:
  const forms::TForm& form_;

  void add_item(const TControl* label, const TControl* value, std::string unit, bool blank) {
    report_item it{kind_t::item, {text_of(label), text_of(value), std::move(unit)}};
    it.unit_blank = blank;
    out.push_back(std::move(it));
  }
};

}  // namespace

std::vector<report_item> config_report_items(const TMain_Form& m) {
  builder b(m);

  // Measuring range.
  b.heading(m.TabSheet1);
  b.tag(m.lbl_1_1, m.txt_tag);
  if (m.txt_unit_l->visible()) b.item(m.lbl_1_2, m.txt_unit_l);
  if (m.cmb_unit_sp->visible()) b.item(m.lbl_1_2, m.cmb_unit_sp);
  if (m.txt_unit_p->visible()) b.item(m.lbl_1_2, m.txt_unit_p);
  if (m.cmb_imp_p->visible()) b.item(m.lbl_1_3, m.cmb_imp_p);
  if (m.cmb_unit_temp->visible()) b.item(m.lbl_1_3, m.cmb_unit_temp);
  b.item(m.lbl_1_4, m.cmb_decp);
  b.item(m.lbl_1_5, m.txt_mes_anf, m.lbl_unit_ma);
  b.item(m.lbl_1_6, m.txt_mes_end, m.lbl_unit_ma);
  b.item(m.lbl_1_7, m.txt_filter, "[s]");
  if (m.lbl_1_8->visible()) b.item(m.lbl_1_8, m.txt_lo_flow, "[%]");
  if (m.lbl_quorin_buf->visible()) {
    b.item(m.lbl_quorin_buf, m.txt_quorin_buff, "[Samples]");
    b.item(m.lbl_quorin_flim, m.txt_quorin_flim, "[%]");
  }

  // Calibration of the separate sensors.
  if (tab_shown(m.tab_calib_sep)) {
    b.heading(m.tab_calib_sep);
    b.item(m.m3_lbl_4_1, m.txt_cal_faktor_3n);
    if (m.txt_cal_filt3->visible()) b.item(m.m3_lbl_4_2, m.txt_cal_filt3);
    if (m.cmb_cal_pts3->visible()) b.item(m.m3_lbl_4_3, m.cmb_cal_pts3);
    // Averaged calibration: points 1 and 2 always, 3 to 5 as far as the table shows them.
    if (tab_shown(m.TabSheet6))
      b.points(kind_t::point, "lbl_cal_", "txt_cal_", "lbl_calun_", "lbl_roh_", "txt_raw_", 3);
    // The sheets of sensors 2 and 3 follow the one of sensor 1.
    if (tab_shown(m.TabSheet8)) {
      b.heading(m.TabSheet8);
      b.item(m.lbl_4_4_2, m.txt_faktor_s1n);
      b.points(kind_t::point, "lbl_cal_1_", "txt_cal_1_", "lbl_calun_1_", "lbl_roh_1_",
               "txt_raw_1_", 3);
      b.heading(m.TabSheet9);
      b.item(m.lbl_4_5_2, m.txt_Faktor_s2n);
      b.points(kind_t::point, "lbl_cal_2_", "txt_cal_2_", "lbl_calun_2_", "lbl_roh_2_",
               "txt_raw_2_", 3);
      b.heading(m.TabSheet10);
      b.item(m.lbl_4_6_2, m.txt_faktor_s3n);
      b.points(kind_t::point, "lbl_cal_3_", "txt_cal_3_", "lbl_calun_3_", "lbl_roh_3_",
               "txt_raw_3_", 3);
    }
    if (m.grp_rop_comp->visible()) {
      b.heading(m.grp_rop_comp);
      b.item(m.lbl_4_7_1, m.cmb_rop_comp);
      b.item_b(m.lbl_4_7_2, m.txt_rop_intens, m.Label27);
      b.item(m.lbl_rop_ka, m.txt_rop_ka);
    }
  }

  // Calibration of sensor types 5 and 6.
  if (tab_shown(m.tab_calib_Brontf)) {
    b.heading(m.tab_calib_Brontf);
    b.item(m.lbl_bront_conv, m.cmb_bront_conv);
    if (m.lbl_bront_pts->visible()) b.item(m.lbl_bront_pts, m.cmb_bront_pts);
    b.factor(m.lbl_bront_td_cal_fact, m.txt_td_factor, m.txt_brontf_kc, m.txt_brontf_kd);
    if (m.lbl_exp_d100->visible()) b.item(m.lbl_exp_d100, m.txt_exp_d100, m.lbl_exp_d100_unit);
    if (m.lbl_unit_factor->visible())
      b.item(m.lbl_unit_factor, m.txt_unit_factor, m.lbl_unit_fact_unit);
    if (m.lbl_bront_fall->visible()) b.item(m.lbl_bront_fall, m.txt_bront_fall, m.lbl_bront_fall_u);
    if (m.txt_q_limit->visible()) b.item(m.lbl_q_limit, m.txt_q_limit, m.lbl_q_lim_u);
    if (tab_shown(m.tab_Tandor)) {
      std::vector<std::string> caps;
      for (const TControl* c :
           {m.lbl_td_messw, m.lbl_td_qd, m.lbl_td_qq, m.lbl_td_qv, m.lbl_td_unit, m.lbl_td_perc_1,
            m.lbl_td_perc_2, m.lbl_td_perc_3, m.lbl_td_nd, m.lbl_td_nq, m.lbl_td_nv,
            m.lbl_td_ntot, m.lbl_td_vel, m.lbl_td_raw_d, m.lbl_td_raw_q})
        caps.push_back(text_of(c));
      b.out.push_back({kind_t::table_header, std::move(caps)});
      static const char* const cells[] = {"lbl_td_pt_",  "txt_td_val_",   "pnl_td_qd_",
                                          "pnl_td_qq_",  "pnl_td_qv_",    "pnl_td_nd_",
                                          "pnl_td_nq_",  "pnl_td_nv_",    "pnl_td_ntot_",
                                          "pnl_td_vel_", "txt_td_raw_d_", "txt_td_raw_q_"};
      for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        if (k >= 2 && !b.ctl(cells[0] + n)->visible()) continue;
        std::vector<std::string> row;
        for (const char* c : cells) row.push_back(text_of(b.ctl(c + n)));
        b.out.push_back({kind_t::table_row, std::move(row)});
      }
    }
    if (tab_shown(m.tab_cal_tdfull)) b.item(m.lbl_d100_raw, m.txt_d100_raw);
    if (tab_shown(m.tab_expert)) {
      b.heading(m.tab_exp_dens, true);
      b.points(kind_t::expert, "lbl_cal_exp_d_", "txt_cal_exp_d_", "lbl_unit_exp_d_",
               "lbl_raw_exp_d_", "txt_raw_exp_d_", 2);
      b.heading(m.tab_exp_speed, true);
      b.points(kind_t::expert, "lbl_cal_exp_v_", "txt_cal_exp_v_", "lbl_unit_exp_v_",
               "lbl_raw_exp_v_", "txt_raw_exp_v_", 2);
    }
  }

  // Alarm: one of the three alarm value edits.
  b.heading(m.TabSheet2);
  b.item(m.lbl_2_1_1, m.cmb_al1typ);
  if (m.txt_al1val->visible()) {
    b.item_b(m.lbl_2_1_2, m.txt_al1val, m.lbl_unit_al1);
  } else if (m.txt_alflow_val->visible()) {
    b.item(m.lbl_2_1_2, m.txt_alflow_val);
  } else {
    b.item_b(m.lbl_2_1_2, m.txt_altemp_val, m.lbl_unit_altemp);
    b.last().unit_exported = false;
  }
  b.item_b(m.lbl_2_1_3, m.txt_al1del, m.Label15);
  b.item_b(m.lbl_2_1_4, m.txt_al1hyst, m.Label16);
  b.item(m.lbl_2_1_5, m.cmb_al1mode);
  b.item(m.lbl_2_1_6, m.cmb_al1sens_1);
  if (m.cmb_al_messw->visible()) b.item(m.lbl_2_1_7, m.cmb_al_messw);

  // Analog outputs.
  b.heading(m.TabSheet3);
  b.item_b(m.lbl_3_1, m.txt_aout_min, m.Label35);
  b.item_b(m.lbl_3_2, m.txt_aout_max, m.Label37);
  b.item_b(m.lbl_3_3, m.txt_aout_alarm, m.Label39);
  b.item(m.lbl_aout_al_mode, m.cmb_aout_al_mode);
  if (m.lbl_3_4->visible()) b.item_b(m.lbl_3_4, m.txt_vel_r0, m.Label4);
  if (m.lbl_3_5->visible()) b.item_b(m.lbl_3_5, m.txt_vel_r100, m.Label6);
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    const TControl* lbl = b.ctl("lbl_aout_fun_" + n);
    if (lbl->visible()) b.item(lbl, b.ctl("cmb_aout_fun" + n));
  }

  // Pulse output: one of the two function lists.
  b.heading(m.tab_imp_out);
  if (m.cmb_imp_fun_1->visible())
    b.item(m.lbl_5_1, m.cmb_imp_fun_1);
  else
    b.item(m.lbl_5_1, m.cmb_imp_fun_2);
  b.item_b(m.lbl_5_2, m.txt_imp_cycle, m.Label24);
  b.item_b(m.lbl_5_3, m.txt_imp_len, m.Label25);
  if (m.lbl_5_4->visible()) b.item(m.lbl_5_4, m.txt_imp);

  // Digital inputs.
  if (tab_shown(m.tab_din)) {
    b.heading(m.tab_din);
    b.item(m.lbl_6_1_1, m.cmb_inp1_fun);
    b.item(m.lbl_6_1_2, m.cmb_inp1_dir);
    b.item_b(m.lbl_6_1_3, m.txt_inp1_filt, m.Label19);
    b.item(m.lbl_6_2_1, m.cmb_inp2_fun);
    b.item(m.lbl_6_2_2, m.cmb_inp2_dir);
    b.item_b(m.lbl_6_2_3, m.txt_inp2_filt, m.Label31);
  }

  // System.
  b.heading(m.TabSheet12);
  b.item(m.lbl_7_1, m.cmb_lang);
  if (m.cmb_sens_avg_1->visible()) b.item(m.lbl_7_2_1, m.cmb_sens_avg_1);
  if (m.cmb_sens_avg_2->visible()) b.item(m.lbl_7_2_2, m.cmb_sens_avg_2);
  if (m.cmb_sens_avg_3->visible()) b.item(m.lbl_7_2_3, m.cmb_sens_avg_3);
  if (m.cmb_brontf_calib->visible()) b.item(m.lbl_7_2_3, m.cmb_brontf_calib);
  if (m.cmb_cal_mode->visible()) b.item(m.lbl_7_2_4, m.cmb_cal_mode);
  b.item(m.lbl_7_3_1, m.cmb_dsp_info);
  if (m.lbl_dsp_warning->visible()) b.item(m.lbl_dsp_warning, m.cmb_dsp_warn);
  if (m.cmb_dsp_total->visible()) b.item(m.lbl_7_3_2, m.cmb_dsp_total);
  b.item_b(m.lbl_7_3_3, m.txt_backlight, m.Label32);
  b.item(m.lbl_7_4, m.cmb_dev_adr);
  b.item(m.lbl_7_5, m.cmb_baudrate);
  return std::move(b.out);
}

}  // namespace main_form
