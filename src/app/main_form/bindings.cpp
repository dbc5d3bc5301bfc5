#include "app/main_form/bindings.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/image/encodings.h"
#include "core/image/shared.h"

namespace main_form {

namespace {

using F = TMain_Form;
using Edit = forms::TEdit* F::*;
using Combo = forms::TComboBox* F::*;

constexpr Show fix = Show::fix;
constexpr Show int_ = Show::int_;
constexpr Show u16_fix = Show::u16_fix;
constexpr Show pair_fix = Show::pair_fix;
constexpr Show float_pair = Show::float_pair;
constexpr Entry scaled = Entry::scaled;
constexpr Entry scaled_copy = Entry::scaled_copy;
constexpr Entry scaled32 = Entry::scaled32;
constexpr Entry real = Entry::float_pair;
constexpr Keys dp = Keys::dp;
constexpr Keys int_keys = Keys::int_;
constexpr Keys param = Keys::param;
constexpr int fd = flow_dec;
constexpr Store picked = Store::picked;

// An entry edit: shown and entered with the same decimals.
Binding entry(Edit e, int reg, Show show, int dec, Entry routine, std::int32_t min,
              std::int32_t max, Keys keys, Label label = nullptr, Label unit = nullptr,
              const char* unit_text = nullptr, After after = After::none) {
  Binding b;
  b.control = e;
  b.reg = reg;
  b.show = show;
  b.dec = dec;
  b.entry = routine;
  b.min = min;
  b.max = max;
  b.keys = keys;
  b.label = label;
  b.unit = unit;
  b.unit_text = unit_text;
  b.after = after;
  return b;
}

// A value the refresh shows and no exit handler enters.
Binding shown(Control c, int reg, Show show, int dec = 0, Label label = nullptr,
              Label unit = nullptr) {
  Binding b;
  b.control = c;
  b.reg = reg;
  b.show = show;
  b.dec = dec;
  b.label = label;
  b.unit = unit;
  return b;
}

// A list: the refresh shows its register as the selection, the read-back stores the selection.
Binding combo(Combo c, int reg, Label label, std::int32_t mask = -1, int offset = 0,
              Store store = Store::read_back) {
  Binding b = shown(c, reg, Show::index, 0, label);
  b.mask = mask;
  b.offset = offset;
  b.store = store;
  return b;
}

// A control shown by code beside the table: no register, only its caption.
Binding caption(Control c, Label label) { return shown(c, 0, Show::none, 0, label); }

Binding text(Edit e, int reg, int words, Label label) {
  Binding b = shown(e, reg, Show::text, 0, label);
  b.limit = words;
  return b;
}

Binding check(forms::TCheckBox* F::*c, int reg, std::int32_t mask) {
  Binding b = shown(c, reg, Show::check);
  b.mask = mask;
  return b;
}

Binding bar(forms::TProgressBar* F::*p, int reg, int offset, int limit) {
  Binding b = shown(p, reg, Show::bar);
  b.offset = offset;
  b.limit = limit;
  return b;
}

Binding step(void (F::*routine)()) {
  Binding b;
  b.show = Show::step;
  b.step = routine;
  return b;
}

// A family of entry edits sharing one handler: members in Tag order, one register a member, two
// for pairs and floats. Labels and units, where given, in the same order.
void family(std::vector<Binding>& out, Group g, std::initializer_list<Edit> edits, int reg,
            Show show, int dec, Entry routine, std::int32_t min, std::int32_t max, Keys keys,
            std::initializer_list<Label> labels = {}, std::initializer_list<Label> units = {}) {
  const int words = words_of(routine);
  int k = 0;
  for (Edit e : edits) {
    Binding b = entry(e, reg + words * k, show, dec, routine, min, max, keys);
    b.group = g;
    b.family_reg = reg;
    if (labels.size() > static_cast<std::size_t>(k)) b.label = labels.begin()[k];
    if (units.size() > static_cast<std::size_t>(k)) b.unit = units.begin()[k];
    out.push_back(b);
    ++k;
  }
}

// Display panels of a table, one register a member, two for float pairs.
void panels(std::vector<Binding>& out, Group g, std::initializer_list<forms::TPanel * F::*> members,
            int reg, Show show) {
  const int words = show == Show::float_pair ? 2 : 1;
  int k = 0;
  for (forms::TPanel* F::*p : members) {
    Binding b = shown(p, reg + words * k++, show);
    b.group = g;
    out.push_back(b);
  }
}

void add(std::vector<Binding>& out, Group g, std::initializer_list<Binding> rows) {
  for (Binding b : rows) {
    b.group = g;
    out.push_back(b);
  }
}

// The five members of a family, named prefix1 to prefix5.
#define FIVE(prefix) \
  { &F::prefix##1, &F::prefix##2, &F::prefix##3, &F::prefix##4, &F::prefix##5 }

std::vector<Binding> build() {
  std::vector<Binding> v;
  // clang-format off
  // ---- show_params, in the order of its side effects ----
  add(v, Group::params, {
      // Its click handler stores 1 or 0 in register 2034 when the state changes.
      check(&F::chk_init_scr, 2034, -1),
      // Setting the unit texts runs their change handler (unit captions).
      text(&F::txt_tag,    2002, 5, &F::lbl_1_1),
      text(&F::txt_unit_p, 2000, 2, &F::lbl_1_2),
      text(&F::txt_unit_l, 2018, 3, &F::lbl_1_2),
      // Register 2014 bits 0-1: flow decimals. It and the temperature unit store when picked.
      combo(&F::cmb_decp,      2014, &F::lbl_1_4, 3, 0, picked),
      combo(&F::cmb_unit_temp, 2067, &F::lbl_1_3, -1, 0, picked),
      // The unit's own address 1..255 is item address - 1.
      combo(&F::cmb_dev_adr,   2049, &F::lbl_7_4, -1, -1),
      combo(&F::cmb_baudrate,  2048, &F::lbl_7_5),
      //    edit                 reg   show      dec routine      raw range      keys
      entry(&F::txt_mes_anf,     2015, fix,      fd, scaled,      0, 9999,       param,
            &F::lbl_1_5, &F::lbl_unit_ma),
      entry(&F::txt_mes_end,     2016, fix,      fd, scaled,      0, 9999,       param,
            &F::lbl_1_6, &F::lbl_unit_ma),
      entry(&F::txt_filter,      2017, fix,      1,  scaled,      1, 9999,       dp,
            &F::lbl_1_7, nullptr, "[s]"),
      entry(&F::txt_lo_flow,     2022, fix,      1,  scaled,      0, 999,        param,
            &F::lbl_1_8, nullptr, "[%]"),
      entry(&F::txt_quorin_buff, 2026, int_,     0,  scaled,      0, 20,         param,
            &F::lbl_quorin_buf, nullptr, "[Samples]"),
      entry(&F::txt_quorin_flim, 2027, int_,     0,  scaled,      0, 99,         param,
            &F::lbl_quorin_flim, nullptr, "[%]"),

      // Register 2030 has three editors; the alarm type in 2028 shows one of them.
      entry(&F::txt_al1val,      2030, fix,      fd, scaled,      0, 9999,       param,
            &F::lbl_2_1_2, &F::lbl_unit_al1),
      entry(&F::txt_alflow_val,  2030, int_,     0,  scaled,      0, 1000,       int_keys,
            &F::lbl_2_1_2),
      entry(&F::txt_altemp_val,  2030, fix,      1,  scaled,      -1000, 4000,   int_keys,
            &F::lbl_2_1_2, &F::lbl_unit_altemp),
      combo(&F::cmb_al1typ,    2028, &F::lbl_2_1_1, 7),
      combo(&F::cmb_al1sens_1, 2033, &F::lbl_2_1_6, 3),
      combo(&F::cmb_al_messw,  2035, &F::lbl_2_1_7, 3),
      combo(&F::cmb_al1mode,   2029, &F::lbl_2_1_5, 3),
      entry(&F::txt_al1del,      2032, fix,      1,  scaled,      1, 999,        dp,
            &F::lbl_2_1_3, &F::Label15),
      entry(&F::txt_al1hyst,     2031, fix,      1,  scaled,      1, 999,        dp,
            &F::lbl_2_1_4, &F::Label16),

      // Analog outputs; the bars show the DAC values of 4 and 20 mA (0..4095).
      entry(&F::txt_aout_min,    2036, fix,      1,  scaled,      0, 220,        dp,
            &F::lbl_3_1, &F::Label35),
      entry(&F::txt_aout_max,    2037, fix,      1,  scaled,      0, 220,        dp,
            &F::lbl_3_2, &F::Label37),
      entry(&F::txt_aout_alarm,  2039, fix,      1,  scaled,      0, 220,        dp,
            &F::lbl_3_3, &F::Label39),
      entry(&F::txt_vel_r0,      2063, pair_fix, 3,  scaled32,    0, 99999,      dp,
            &F::lbl_3_4, &F::Label4),
      entry(&F::txt_vel_r100,    2065, pair_fix, 3,  scaled32,    0, 99999,      dp,
            &F::lbl_3_5, &F::Label6),
      entry(&F::txt_temp_r0,     2068, fix,      1,  scaled,      -1000, 4000,   dp),
      entry(&F::txt_temp_r100,   2069, fix,      1,  scaled,      -1000, 4000,   dp),
      combo(&F::cmb_aout_al_mode, 2038, &F::lbl_aout_al_mode, 1),
      combo(&F::cmb_aout_fun1,   2060, &F::lbl_aout_fun_1),
      combo(&F::cmb_aout_fun2,   2061, &F::lbl_aout_fun_2),
      combo(&F::cmb_aout_fun3,   2062, &F::lbl_aout_fun_3),
      bar(&F::pgb_aout_4ma_1,  3335, 0, 4095),
      bar(&F::pgb_aout_20ma_1, 3338, 0, 4095),
      bar(&F::pgb_aout_4ma_2,  3336, 0, 4095),
      bar(&F::pgb_aout_20ma_2, 3339, 0, 4095),
      bar(&F::pgb_aout_4ma_3,  3337, 0, 4095),
      bar(&F::pgb_aout_20ma_3, 3340, 0, 4095),

      // Pulse output: both function lists show register 2023; the layout shows one, and the
      // read-back stores the one it shows.
      combo(&F::cmb_imp_fun_1, 2023, &F::lbl_5_1, -1, 0, Store::none),
      combo(&F::cmb_imp_fun_2, 2023, &F::lbl_5_1, -1, 0, Store::none),
      entry(&F::txt_imp_cycle,   2024, int_,     0,  scaled,      1, 600,        int_keys,
            &F::lbl_5_2, &F::Label24),
      entry(&F::txt_imp_len,     2025, int_,     0,  scaled,      1, 60,         int_keys,
            &F::lbl_5_3, &F::Label25),
      entry(&F::txt_imp,         2040, fix,      2,  scaled,      1, 9999,       dp,
            &F::lbl_5_4),
      // Register 2041: time unit of the flow; 2021: speed unit of type 3. Both store when picked;
      // the read-back stores the time unit once more.
      combo(&F::cmb_imp_p,     2041, &F::lbl_1_3, -1, 0, Store::both),
      combo(&F::cmb_unit_sp,   2021, &F::lbl_1_2, -1, 0, picked),

      // Digital inputs.
      combo(&F::cmb_inp1_fun,  2042, &F::lbl_6_1_1),
      combo(&F::cmb_inp1_dir,  2044, &F::lbl_6_1_2),
      entry(&F::txt_inp1_filt,   2046, fix,      1,  scaled,      1, 999,        dp,
            &F::lbl_6_1_3, &F::Label19),
      combo(&F::cmb_inp2_fun,  2043, &F::lbl_6_2_1),
      combo(&F::cmb_inp2_dir,  2045, &F::lbl_6_2_2),
      entry(&F::txt_inp2_filt,   2047, fix,      1,  scaled,      1, 999,        dp,
            &F::lbl_6_2_3, &F::Label31),

      // The sensor type list depends on the firmware; it must exist before its selection.
      combo(&F::cmb_cal_mode,  3191, &F::lbl_7_2_4),
      step(&F::fill_sens_types),
      combo(&F::cmb_sens_mode, 3192, nullptr),

      // Roping compensation; its factor is an unsigned word.
      combo(&F::cmb_rop_comp,  2057, &F::lbl_4_7_1),
      entry(&F::txt_rop_intens,  2058, int_,     0,  scaled,      1, 100,        int_keys,
            &F::lbl_4_7_2, &F::Label27),
      entry(&F::txt_rop_ka,      2056, u16_fix,  3,  scaled_copy, 1, 65535,      dp,
            &F::lbl_rop_ka),

      // Display and system.
      combo(&F::cmb_dsp_info,  2010, &F::lbl_7_3_1),
      combo(&F::cmb_dsp_warn,  2008, &F::lbl_dsp_warning),
      combo(&F::cmb_dsp_total, 2009, &F::lbl_7_3_2),
      entry(&F::txt_backlight,   2011, int_,     0,  scaled,      0, 99,         int_keys,
            &F::lbl_7_3_3, &F::Label32),
      entry(&F::txt_pass,        2059, int_,     0,  scaled,      0, 9999,       int_keys),
      entry(&F::txt_contrast_1,  2012, int_,     0,  scaled,      0, 100,        int_keys),
      combo(&F::cmb_lang,      2013, &F::lbl_7_1),

      // Current input correction table.
      combo(&F::cmb_cin_corr,  3315, nullptr),
  });
  family(v, Group::params, FIVE(txt_cin_inp_),  3316, fix, 1, scaled, 40, 200,  dp);
  family(v, Group::params, FIVE(txt_cin_fact_), 3321, fix, 2, scaled, 1,  1000, dp);
  add(v, Group::params, {
      // The unit captions read the unit texts and lists set above.
      step(&F::show_unit_labels),
      step(&F::show_cal_params),
      step(&F::show_cal_rows),
      step(&F::show_sens_status),
      step(&F::show_brontf_status),

      // Current input calibration: raw readings of 4 and 20 mA, shown above 512.
      bar(&F::pgb_cin_cal4,  3189, 512, 512),
      bar(&F::pgb_cin_cal20, 3190, 512, 512),

      // Auto-calibration.
      entry(&F::txt_9_1_1,       2051, fix,      fd, scaled,      0, 9999,       param),
      entry(&F::txt_9_1_2,       2052, int_,     0,  scaled,      2, 999,        int_keys),
      entry(&F::txt_9_1_3,       2053, int_,     0,  scaled,      1, 100,        int_keys),
      entry(&F::txt_9_1_4,       2055, int_,     0,  scaled,      1, 100,        int_keys),
      shown(&F::pnl_ac_factor,   2054, fix,      2),

      // Calibration of types 5 and 6.
      combo(&F::cmb_brontf_calib, 3193, &F::lbl_7_2_3),
      entry(&F::txt_q_limit,     3201, int_,     0,  scaled,      0, 100,        int_keys,
            &F::lbl_q_limit, &F::lbl_q_lim_u, nullptr, After::q_limit),
      combo(&F::cmb_bront_conv, 3199, &F::lbl_bront_conv),
      entry(&F::txt_bront_fall,  3200, int_,     0,  scaled,      1, 20000,      dp,
            &F::lbl_bront_fall, &F::lbl_bront_fall_u, nullptr, After::fall_speed),
      shown(&F::txt_fix_speed,   3200, Show::fall_speed),
      entry(&F::txt_td_factor,   3195, fix,      2,  scaled,      1, 999,        dp,
            &F::lbl_bront_td_cal_fact),
      entry(&F::txt_d100_raw,    3276, float_pair, 0, real,       0, 0,          dp,
            &F::lbl_d100_raw),
      entry(&F::txt_unit_factor, 3274, float_pair, 0, real,       0, 0,          dp,
            &F::lbl_unit_factor, &F::lbl_unit_fact_unit),
      // A changed state runs its click handler, which adapts the layout and refreshes once more;
      // the nested refresh finds the box set and goes no deeper.
      check(&F::chk_ref_sens, 3196, 1),
      combo(&F::cmb_ref_mode, 3197, nullptr, 1),

      step(&F::show_brontf_cal),
      step(&F::show_bront_rows),
      step(&F::mark_q_limit),
  });

  // ---- show_cal_params: factors and filter of the standard types ----
  add(v, Group::cal_params, {
      // The three sensor selectors show bits 0-2 of register 3005, set by show_cal_params' own
      // code; their rows hold only their captions.
      caption(&F::cmb_sens_avg_1, &F::lbl_7_2_1),
      caption(&F::cmb_sens_avg_2, &F::lbl_7_2_2),
      caption(&F::cmb_sens_avg_3, &F::lbl_7_2_3),
      // Register 3002: number of points, 2 to 5.
      combo(&F::cmb_cal_pts3, 3002, &F::m3_lbl_4_3, -1, -2),
      entry(&F::txt_cal_faktor_3n, 3004, fix,    2,  scaled,      1, 999,        dp,
            &F::m3_lbl_4_1),
      entry(&F::txt_cal_filt3,   3003, int_,     0,  scaled,      1, 9999,       dp,
            &F::m3_lbl_4_2),
  });
  family(v, Group::cal_params, {&F::txt_faktor_s1n, &F::txt_Faktor_s2n, &F::txt_faktor_s3n},
                                           3186, fix,        2,  scaled,   1, 999,   dp,
         {&F::lbl_4_4_2, &F::lbl_4_5_2, &F::lbl_4_6_2});

  // ---- show_cal_points: the point tables of sensors 1 to 3 and the averaged one ----
  // 20 words of points and 20 float pairs of raw values per sensor, of which five are used. The
  // averaged page edits the points of sensor 1.
  constexpr Group pts = Group::cal_points;
  //              members                   reg   show        dec routine   raw range  keys
  family(v, pts, FIVE(txt_cal_1_),          3006, fix,        fd, scaled,   0, 9999,   param,
         FIVE(lbl_cal_1_), FIVE(lbl_calun_1_));
  family(v, pts, FIVE(txt_raw_1_),          3066, float_pair, 0,  real,     0, 0,      dp,
         FIVE(lbl_roh_1_));
  family(v, pts, FIVE(txt_cal_2_),          3026, fix,        fd, scaled,   0, 9999,   param,
         FIVE(lbl_cal_2_), FIVE(lbl_calun_2_));
  family(v, pts, FIVE(txt_raw_2_),          3106, float_pair, 0,  real,     0, 0,      dp,
         FIVE(lbl_roh_2_));
  family(v, pts, FIVE(txt_cal_3_),          3046, fix,        fd, scaled,   0, 9999,   param,
         FIVE(lbl_cal_3_), FIVE(lbl_calun_3_));
  family(v, pts, FIVE(txt_raw_3_),          3146, float_pair, 0,  real,     0, 0,      dp,
         FIVE(lbl_roh_3_));
  family(v, pts, FIVE(txt_cal_),            3006, fix,        fd, scaled,   0, 9999,   param,
         FIVE(lbl_cal_), FIVE(lbl_calun_));
  family(v, pts, FIVE(txt_raw_),            3066, float_pair, 0,  real,     0, 0,      dp,
         FIVE(lbl_roh_));

  // ---- show_brontf_cal: the tables and factors of types 5 and 6 ----
  constexpr Group bront = Group::brontf_cal;
  // Register 3194: number of points, 1 to 5.
  add(v, bront, {combo(&F::cmb_bront_pts, 3194, &F::lbl_bront_pts, -1, -1)});
  family(v, bront, FIVE(txt_td_val_),       3208, fix,        fd, scaled,   0, 9999,   param,
         FIVE(lbl_td_pt_));
  family(v, bront, FIVE(txt_td_raw_d_),     3238, float_pair, 0,  real,     0, 0,      dp);
  family(v, bront, FIVE(txt_td_raw_q_),     3248, float_pair, 0,  real,     0, 0,      dp);
  // Average qualities of D, Q and V in %, sample counts of D, Q, V and in total, mean velocities.
  panels(v, bront, FIVE(pnl_td_qd_),   3213, int_);
  panels(v, bront, FIVE(pnl_td_qq_),   3218, int_);
  panels(v, bront, FIVE(pnl_td_qv_),   3223, int_);
  panels(v, bront, FIVE(pnl_td_nd_),   3258, int_);
  panels(v, bront, FIVE(pnl_td_nq_),   3203, int_);
  panels(v, bront, FIVE(pnl_td_nv_),   3263, int_);
  panels(v, bront, FIVE(pnl_td_ntot_), 3268, int_);
  panels(v, bront, FIVE(pnl_td_vel_),  3228, float_pair);
  add(v, bront, {
      // Bulk density at 100 %, one decimal.
      entry(&F::txt_exp_d100,    3313, pair_fix, 1,  scaled32,    1, 99999,      dp,
            &F::lbl_exp_d100, &F::lbl_exp_d100_unit),
      // kc and kd are unsigned words with three decimals.
      entry(&F::txt_brontf_kc,   3000, u16_fix,  3,  scaled,      1, 65000,      dp),
      entry(&F::txt_brontf_kd,   3001, u16_fix,  3,  scaled,      1, 65000,      dp),
  });
  family(v, bront, FIVE(txt_cal_exp_d_),    3288, fix,        2,  scaled,   0, 10000,  dp,
         FIVE(lbl_cal_exp_d_), FIVE(lbl_unit_exp_d_));
  family(v, bront, FIVE(txt_raw_exp_d_),    3303, float_pair, 0,  real,     0, 0,      dp,
         FIVE(lbl_raw_exp_d_));
  family(v, bront, FIVE(txt_cal_exp_v_),    3278, pair_fix,   3,  scaled32, 0, 99999,  dp,
         FIVE(lbl_cal_exp_v_), FIVE(lbl_unit_exp_v_));
  family(v, bront, FIVE(txt_raw_exp_v_),    3293, float_pair, 0,  real,     0, 0,      dp,
         FIVE(lbl_raw_exp_v_));
  // clang-format on
  return v;
}
#undef FIVE

struct Table {
  std::vector<Binding> rows = build();
  std::array<std::span<const Binding>, 4> groups;
  Table() {
    // The rows stand grouped; each group is one run of them.
    std::size_t first = 0;
    for (std::size_t i = 0; i <= rows.size(); ++i) {
      if (i < rows.size() && rows[i].group == rows[first].group) continue;
      groups[static_cast<std::size_t>(rows[first].group)] =
          std::span<const Binding>(rows).subspan(first, i - first);
      first = i;
    }
  }
};

const Table& table() {
  static const Table t;
  return t;
}

// The image word of a register by its address.
std::int32_t& word(int reg) {
  if (reg >= image::calib_base) return image::C(reg);
  if (reg >= image::param_base) return image::P(reg);
  return image::L(reg);
}

int image_of(int reg) { return reg >= image::calib_base ? image::image_calib : image::image_param; }

int index_of(int reg) {
  return reg - (reg >= image::calib_base ? image::calib_base : image::param_base);
}

std::string text_of(const Binding& b, int dec) {
  switch (b.show) {
    case Show::fix: return image::format_scaled(word(b.reg), dec);
    case Show::int_: return std::to_string(word(b.reg));
    case Show::u16_fix:
      // A word the unit sends as unsigned; a read stores it sign-extended.
      return image::format_scaled(word(b.reg) & 0xFFFF, dec);
    case Show::pair_fix:
      return image::format_scaled(b.reg >= image::calib_base ? image::get_calib32(index_of(b.reg))
                                                             : image::get_param32(index_of(b.reg)),
                                  dec);
    case Show::float_pair: return image::format_float_reg(index_of(b.reg), image_of(b.reg));
    case Show::text: return image::regs_to_text(index_of(b.reg), b.limit);
    case Show::fall_speed: return image::fall_speed_text();
    default: return {};
  }
}

}  // namespace

std::span<const Binding> bindings() { return table().rows; }

std::span<const Binding> bindings(Group g) { return table().groups[static_cast<std::size_t>(g)]; }

void store_selection(TMain_Form& form, const Binding& b) {
  word(b.reg) = (form.*std::get<Combo>(b.control))->item_index() - b.offset;
}

void store_picked(TMain_Form& form, Combo list) {
  for (const Binding& b : bindings())
    if (b.control == Control{list} && (b.store == Store::picked || b.store == Store::both))
      store_selection(form, b);
}

void show_binding(TMain_Form& form, const Binding& b) {
  switch (b.show) {
    case Show::none: return;
    case Show::step: (form.*b.step)(); return;
    case Show::index:
      image::set_combo_index(form.*std::get<Combo>(b.control),
                             std::int64_t{word(b.reg) & b.mask} + b.offset);
      return;
    case Show::check:
      (form.*std::get<forms::TCheckBox * F::*>(b.control))
          ->set_checked((word(b.reg) & b.mask) != 0);
      return;
    case Show::bar:
      (form.*std::get<forms::TProgressBar * F::*>(b.control))
          ->set_position(image::clamp_int(std::int64_t{word(b.reg)} - b.offset, 0, b.limit));
      return;
    default: break;
  }
  const std::string s = text_of(b, b.dec == flow_dec ? image::flow_decimals() : b.dec);
  if (const auto* e = std::get_if<Edit>(&b.control))
    (form.**e)->set_text(s);
  else
    (form.*std::get<forms::TPanel * F::*>(b.control))->set_caption(s);
}

}  // namespace main_form
