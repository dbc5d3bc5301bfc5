#include "app/main_form/report_rows.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "app/main_form/bindings.h"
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

// The window's control of a binding row, or null for a step.
const TControl* control_of(const TMain_Form& m, const Control& c) {
  return std::visit(
      [&m](auto p) -> const TControl* {
        if constexpr (std::is_same_v<decltype(p), std::monostate>)
          return nullptr;
        else
          return m.*p;
      },
      c);
}

// Items name their value control; its binding row gives the caption label and the unit.
class builder {
 public:
  explicit builder(const TMain_Form& m) : m_(m) {
    rows_.reserve(bindings().size());
    for (const Binding& b : bindings())
      if (const TControl* c = control_of(m, b.control)) rows_.emplace(c, &b);
  }
  std::vector<report_item> out;

  const TControl* ctl(const std::string& name) const { return m_.find_as<TControl>(name); }

  void heading(const TControl* c, bool indent = false) {
    report_item it{kind_t::heading, {text_of(c)}};
    it.indent = indent;
    out.push_back(std::move(it));
  }
  // The unit directly after the value.
  void item(const TControl* value) { add_item(value, false); }
  // One blank, then the unit.
  void item_b(const TControl* value) { add_item(value, true); }
  // The item only while its value control is visible.
  void item_if_shown(const TControl* value) {
    if (value->visible()) item(value);
  }
  void tag(const TControl* value) {
    out.push_back({kind_t::tag, {text_of(label_of(value)), text_of(value)}});
  }
  void factor(const TControl* f, const TControl* kc, const TControl* kd) {
    out.push_back({kind_t::factor, {text_of(label_of(f)), text_of(f), text_of(kc), text_of(kd)}});
  }
  // Points of a table; the value and raw edits of point k end in k. first_tested: from which k
  // on the point's label must be visible too.
  void points(kind_t kind, const std::string& value, const std::string& raw, int first_tested) {
    for (int k = 1; k <= 5; ++k) {
      const std::string n = std::to_string(k);
      const TControl* v = ctl(value + n);
      const TControl* lbl = label_of(v);
      if (k >= first_tested && !lbl->visible()) continue;
      const TControl* r = ctl(raw + n);
      out.push_back(
          {kind, {text_of(lbl), text_of(v), unit_of(v), text_of(label_of(r)), text_of(r)}});
    }
  }
  report_item& last() { return out.back(); }

 private:
  const TMain_Form& m_;
  std::unordered_map<const TControl*, const Binding*> rows_;

  const Binding& row_of(const TControl* value) const {
    const auto it = rows_.find(value);
    if (it == rows_.end() || !it->second->label)
      throw std::logic_error(value->name() + ": no caption in the binding table");
    return *it->second;
  }
  const TControl* label_of(const TControl* value) const { return m_.*row_of(value).label; }
  // The unit label's caption, the fixed unit text, or empty.
  std::string unit_of(const TControl* value) const {
    const Binding& b = row_of(value);
    if (b.unit) return text_of(m_.*b.unit);
    return b.unit_text ? b.unit_text : "";
  }
  void add_item(const TControl* value, bool blank) {
    report_item it{kind_t::item, {text_of(label_of(value)), text_of(value), unit_of(value)}};
    it.unit_blank = blank;
    out.push_back(std::move(it));
  }
};

}  // namespace

std::vector<report_item> config_report_items(const TMain_Form& m) {
  builder b(m);

  // Measuring range.
  b.heading(m.TabSheet1);
  b.tag(m.txt_tag);
  b.item_if_shown(m.txt_unit_l);
  b.item_if_shown(m.cmb_unit_sp);
  b.item_if_shown(m.txt_unit_p);
  b.item_if_shown(m.cmb_imp_p);
  b.item_if_shown(m.cmb_unit_temp);
  b.item(m.cmb_decp);
  b.item(m.txt_mes_anf);
  b.item(m.txt_mes_end);
  b.item(m.txt_filter);
  if (m.lbl_1_8->visible()) b.item(m.txt_lo_flow);
  if (m.lbl_quorin_buf->visible()) {
    b.item(m.txt_quorin_buff);
    b.item(m.txt_quorin_flim);
  }

  // Calibration of the separate sensors.
  if (tab_shown(m.tab_calib_sep)) {
    b.heading(m.tab_calib_sep);
    b.item(m.txt_cal_faktor_3n);
    b.item_if_shown(m.txt_cal_filt3);
    b.item_if_shown(m.cmb_cal_pts3);
    // Averaged calibration: points 1 and 2 always, 3 to 5 as far as the table shows them.
    if (tab_shown(m.TabSheet6)) b.points(kind_t::point, "txt_cal_", "txt_raw_", 3);
    // The sheets of sensors 2 and 3 follow the one of sensor 1.
    if (tab_shown(m.TabSheet8)) {
      b.heading(m.TabSheet8);
      b.item(m.txt_faktor_s1n);
      b.points(kind_t::point, "txt_cal_1_", "txt_raw_1_", 3);
      b.heading(m.TabSheet9);
      b.item(m.txt_Faktor_s2n);
      b.points(kind_t::point, "txt_cal_2_", "txt_raw_2_", 3);
      b.heading(m.TabSheet10);
      b.item(m.txt_faktor_s3n);
      b.points(kind_t::point, "txt_cal_3_", "txt_raw_3_", 3);
    }
    if (m.grp_rop_comp->visible()) {
      b.heading(m.grp_rop_comp);
      b.item(m.cmb_rop_comp);
      b.item_b(m.txt_rop_intens);
      b.item(m.txt_rop_ka);
    }
  }

  // Calibration of sensor types 5 and 6.
  if (tab_shown(m.tab_calib_Brontf)) {
    b.heading(m.tab_calib_Brontf);
    b.item(m.cmb_bront_conv);
    if (m.lbl_bront_pts->visible()) b.item(m.cmb_bront_pts);
    b.factor(m.txt_td_factor, m.txt_brontf_kc, m.txt_brontf_kd);
    if (m.lbl_exp_d100->visible()) b.item(m.txt_exp_d100);
    if (m.lbl_unit_factor->visible()) b.item(m.txt_unit_factor);
    if (m.lbl_bront_fall->visible()) b.item(m.txt_bront_fall);
    b.item_if_shown(m.txt_q_limit);
    if (tab_shown(m.tab_Tandor)) {
      std::vector<std::string> caps;
      for (const TControl* c :
           {m.lbl_td_messw, m.lbl_td_qd, m.lbl_td_qq, m.lbl_td_qv, m.lbl_td_unit, m.lbl_td_perc_1,
            m.lbl_td_perc_2, m.lbl_td_perc_3, m.lbl_td_nd, m.lbl_td_nq, m.lbl_td_nv, m.lbl_td_ntot,
            m.lbl_td_vel, m.lbl_td_raw_d, m.lbl_td_raw_q})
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
    if (tab_shown(m.tab_cal_tdfull)) b.item(m.txt_d100_raw);
    if (tab_shown(m.tab_expert)) {
      b.heading(m.tab_exp_dens, true);
      b.points(kind_t::expert, "txt_cal_exp_d_", "txt_raw_exp_d_", 2);
      b.heading(m.tab_exp_speed, true);
      b.points(kind_t::expert, "txt_cal_exp_v_", "txt_raw_exp_v_", 2);
    }
  }

  // Alarm: one of the three alarm value edits.
  b.heading(m.TabSheet2);
  b.item(m.cmb_al1typ);
  if (m.txt_al1val->visible()) {
    b.item_b(m.txt_al1val);
  } else if (m.txt_alflow_val->visible()) {
    b.item(m.txt_alflow_val);
  } else {
    // The export leaves the temperature unit out.
    b.item_b(m.txt_altemp_val);
    b.last().unit_exported = false;
  }
  b.item_b(m.txt_al1del);
  b.item_b(m.txt_al1hyst);
  b.item(m.cmb_al1mode);
  b.item(m.cmb_al1sens_1);
  b.item_if_shown(m.cmb_al_messw);

  // Analog outputs.
  b.heading(m.TabSheet3);
  b.item_b(m.txt_aout_min);
  b.item_b(m.txt_aout_max);
  b.item_b(m.txt_aout_alarm);
  b.item(m.cmb_aout_al_mode);
  if (m.lbl_3_4->visible()) b.item_b(m.txt_vel_r0);
  if (m.lbl_3_5->visible()) b.item_b(m.txt_vel_r100);
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    if (b.ctl("lbl_aout_fun_" + n)->visible()) b.item(b.ctl("cmb_aout_fun" + n));
  }

  // Pulse output: one of the two function lists.
  b.heading(m.tab_imp_out);
  if (m.cmb_imp_fun_1->visible())
    b.item(m.cmb_imp_fun_1);
  else
    b.item(m.cmb_imp_fun_2);
  b.item_b(m.txt_imp_cycle);
  b.item_b(m.txt_imp_len);
  if (m.lbl_5_4->visible()) b.item(m.txt_imp);

  // Digital inputs.
  if (tab_shown(m.tab_din)) {
    b.heading(m.tab_din);
    b.item(m.cmb_inp1_fun);
    b.item(m.cmb_inp1_dir);
    b.item_b(m.txt_inp1_filt);
    b.item(m.cmb_inp2_fun);
    b.item(m.cmb_inp2_dir);
    b.item_b(m.txt_inp2_filt);
  }

  // System.
  b.heading(m.TabSheet12);
  b.item(m.cmb_lang);
  b.item_if_shown(m.cmb_sens_avg_1);
  b.item_if_shown(m.cmb_sens_avg_2);
  b.item_if_shown(m.cmb_sens_avg_3);
  b.item_if_shown(m.cmb_brontf_calib);
  b.item_if_shown(m.cmb_cal_mode);
  b.item(m.cmb_dsp_info);
  if (m.lbl_dsp_warning->visible()) b.item(m.cmb_dsp_warn);
  b.item_if_shown(m.cmb_dsp_total);
  b.item_b(m.txt_backlight);
  b.item(m.cmb_dev_adr);
  b.item(m.cmb_baudrate);
  return std::move(b.out);
}

}  // namespace main_form
