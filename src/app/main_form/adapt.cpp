/*
 * Fits the main window to the connected unit: port state, alarm type, sensor type and firmware
 * decide which controls are shown, enabled or captioned. adapt_form maps the sensor type to a
 * column of layout_table and runs that column's cells from top to bottom, each through a small
 * function that turns the cell into a visibility, a caption or a call of one of the show_ methods.
 * Types 5 and 6 end with a block of their own, which reads further calibration registers. The
 * decisions come from the register image and from the current state of some controls, so both must
 * be up to date before a call. Register 3191 is the one register this code writes itself.
 */
#include <array>
#include <cstdint>
#include <initializer_list>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"

namespace main_form {

namespace {

using forms::TControl;
using image::C;
using image::fw_version;
using image::P;
using image::sensor_type;

void show_all(std::initializer_list<TControl*> cs, bool on) {
  for (TControl* c : cs) c->set_visible(on);
}

// ---- The layout by sensor type ----
//
// One column per group of sensor types, one row per step; the steps run top to bottom. A cell
// either leaves the step's controls as they are (keep) or says what the step does for that group.

enum class Op : std::uint8_t {
  keep,      // not touched
  on,        // visible, enabled or tab shown
  off,       // hidden, disabled or tab hidden
  fw630,     // on from firmware 6.30 (register 1001 >= 630), else off
  single,    // on when register 3191 (calibration mode) is 0, else off
  averaged,  // on when register 3191 is not 0, else off
  set_1,     // register 3191 := 1
  flags,     // the six flags of show_sens_select, in bits
  sram,      // status boxes 0020/0040 captioned "SYS_SRAM_ERR" / "SYS_TEMP_NODA"
  vital,     // captioned "SYS_VITAL_ERR" / "SYS_ADS_BUSY"
  block,     // done by the block of types 5 and 6 (velocity range: its step 3)
  yes,       // run the block of types 5 and 6
};

// One table entry. The bits count only with Op::flags; for the other operations they stay 0 and
// are not looked at.
struct Cell {
  Op op;
  std::uint8_t bits = 0;
};

constexpr Cell keep{Op::keep}, on{Op::on}, off{Op::off}, fw630{Op::fw630}, single{Op::single},
    averaged{Op::averaged}, set_1{Op::set_1}, sram{Op::sram}, vital{Op::vital}, block{Op::block},
    yes{Op::yes};

// "a b c d e f": avg1_enabled, sensor2, sensor3, cal_mode, total, method, each 0 or 1.
constexpr Cell flags(const char (&s)[12]) {
  // The array length of 12 forces eleven characters plus the terminator, so a string of another
  // length does not compile. The digits stand at the even positions and are shifted in from the
  // left, which puts the first one in bit 5. "0 0 1 1 1 1" gives 15, "1 1 1 1 0 0" gives 60.
  std::uint8_t b = 0;
  for (int i = 0; i < 6; ++i) b = static_cast<std::uint8_t>((b << 1) | (s[2 * i] == '1'));
  return Cell{Op::flags, b};
}

// Turns a cell into on or off at the moment of the call, since firmware and register 3191 can
// change between calls. Operations that are not a condition (set_1, flags, sram, vital, block,
// yes) count as off, so a step using them has to look at the cell itself.
bool holds(Cell c) {
  switch (c.op) {
    case Op::on: return true;
    case Op::fw630: return fw_version() >= 630;
    case Op::single: return C(3191) == 0;
    case Op::averaged: return C(3191) != 0;
    default: return false;
  }
}

using Apply = void (*)(TMain_Form&, Cell);

// The member pointer is a template argument, so each control gets a plain function of its own that
// fits Apply and can stand in the constexpr table.
template <auto M>
void vis(TMain_Form& f, Cell c) {
  (f.*M)->set_visible(holds(c));
}
template <auto M>
void tab(TMain_Form& f, Cell c) {
  (f.*M)->set_tab_visible(holds(c));
}

void imp_fields(TMain_Form& f, Cell c) { f.show_imp_fields(holds(c)); }
void selector_group(TMain_Form& f, Cell c) {
  show_all({f.m3_lbl_4_2, f.m3_lbl_4_3, f.txt_cal_filt3, f.cmb_cal_pts3, f.PageControl2}, holds(c));
}
// Writes the image, not a control. The 1 stays there after a change to another sensor type, where
// the cells single and averaged then go by it until the register gets a new value.
void cal_mode_reg(TMain_Form&, Cell c) {
  if (c.op == Op::set_1) C(3191) = 1;
}
void single_pages(TMain_Form& f, Cell c) {
  for (forms::TTabSheet* t : {f.TabSheet8, f.TabSheet9, f.TabSheet10}) t->set_tab_visible(holds(c));
}
void sens_select(TMain_Form& f, Cell c) {
  // Undoes the packing of flags(): i counts from the left of the string. With 60 ("1 1 1 1 0 0"),
  // bit(3) is 60 >> 2 = 15, lowest bit 1, so cal_mode is on; bit(4) is 60 >> 1 = 30, lowest bit 0,
  // so total is off.
  auto bit = [&](int i) { return ((c.bits >> (5 - i)) & 1) != 0; };
  f.show_sens_select(bit(0), bit(1), bit(2), bit(3), bit(4), bit(5));
}
void temp_displays(TMain_Form& f, Cell c) {
  show_all(
      {f.lbl_srvc_t1, f.lbl_srvc_t2, f.lbl_srvc_t3, f.pnl_s1_temp, f.pnl_s2_temp, f.pnl_s3_temp,
       f.chk_s1_0200, f.chk_s2_0200, f.chk_s3_0200, f.chk_s1_0400, f.chk_s2_0400, f.chk_s3_0400},
      holds(c));
}
void status_captions(TMain_Form& f, Cell c) {
  // Two outcomes only: whatever is not vital gets the SRAM captions. Types 5 and 6 have keep in
  // this row and never get here, so their boxes retain the captions set last.
  const bool vit = c.op == Op::vital;
  for (forms::TCheckBox* b : {f.chk_s1_0020, f.chk_s2_0020, f.chk_s3_0020})
    b->set_caption(vit ? "SYS_VITAL_ERR" : "SYS_SRAM_ERR");
  for (forms::TCheckBox* b : {f.chk_s1_0040, f.chk_s2_0040, f.chk_s3_0040})
    b->set_caption(vit ? "SYS_ADS_BUSY" : "SYS_TEMP_NODA");
}
// An off cell does not simply hide the range: show_aout_range(false) still brings up the
// temperature range for type 8 from firmware 6.30.
void aout_range(TMain_Form& f, Cell c) { f.show_aout_range(holds(c)); }
// Types 5 and 6, after their rows of the table.
void adapt_brontf(TMain_Form& f) {
  // Calibration method, register 3193: 0 multi-point, 1 free fall, 2 single points.
  switch (C(3193)) {
    // Each method shows exactly one of the three tabs and hides the other two, so a change of
    // method leaves no tab of the previous one behind. The flags passed on are q_limit,
    // fall_height and density.
    case 0:
      f.tab_expert->set_tab_visible(false);
      f.tab_Tandor->set_tab_visible(true);
      f.tab_cal_tdfull->set_tab_visible(false);
      f.show_brontf_fields(true, false, false);
      break;
    case 1:
      f.tab_expert->set_tab_visible(false);
      f.tab_Tandor->set_tab_visible(false);
      f.tab_cal_tdfull->set_tab_visible(true);
      f.show_brontf_fields(true, true, true);
      break;
    case 2:
      f.tab_expert->set_tab_visible(true);
      f.tab_Tandor->set_tab_visible(false);
      f.tab_cal_tdfull->set_tab_visible(false);
      f.show_brontf_fields(false, false, true);
      break;
    // Another value in the register leaves tabs and fields as the last call set them.
    default: break;
  }

  // Type 6 conveys pneumatically: a fixed text in place of the conveying kind.
  const bool type5 = sensor_type() == 5;
  // The two controls exclude each other. Testing for type 5 alone is enough, because layout_column
  // sends only types 5 and 6 to the column that runs this block.
  f.cmb_bront_conv->set_visible(type5);
  f.txt_dens_conv->set_visible(!type5);

  // Does the velocity range step that the table marks as block for these types; the loop in
  // adapt_form passes over that cell.
  f.show_aout_range(true);

  // Reference sensor from firmware 6.20; register 3196 bit 0: present, 3197 bit 0: automatic.
  const bool fw620 = fw_version() >= 620;
  // Below 6.20 the registers 3196 and 3197 are not consulted and everything belonging to the
  // reference sensor is hidden, including the box itself.
  if (fw620) {
    f.chk_ref_sens->set_visible(true);
    const bool ref = (C(3196) & 1) != 0;
    show_all({f.grp_r7k_sens, f.grp_r8k_sens, f.lbl_ref_mode, f.cmb_ref_mode, f.cmd_ref_empty,
              f.cmd_ref_full},
             ref);
    // Manual compensation needs a sensor that is present and not automatic: 3196 = 1 with 3197 = 0
    // shows the button, 3197 = 1 hides it.
    f.cmd_man_comp->set_visible(ref && (C(3197) & 1) == 0);
  } else {
    show_all({f.grp_r7k_sens, f.grp_r8k_sens, f.chk_ref_sens, f.lbl_ref_mode, f.cmb_ref_mode,
              f.cmd_ref_empty, f.cmd_ref_full, f.cmd_man_comp},
             false);
  }

  // Without a reference sensor, single-point calibration takes kc and kd as entered.
  const bool entered_k = fw620 && !f.chk_ref_sens->checked() && C(3193) == 2;
  // Buttons and entry fields are opposites: either the four calibration buttons are there, or kc
  // and kd can be typed. With firmware 620, the box clear and method 2, the buttons go and both
  // fields open. The test reads the check box and not register 3196, so the box must already show
  // the register.
  show_all({f.cmd_brontf_empty, f.cmd_brontf_full, f.cmd_brontf_min, f.cmd_brontf_flow},
           !entered_k);
  f.txt_brontf_kc->set_enabled(entered_k);
  f.txt_brontf_kd->set_enabled(entered_k);

  f.cmd_cal_d100->set_visible(fw_version() >= 630);
}

// Gives the block the signature of a table step. The cell is not needed, as only the yes column
// gets this far.
void brontf_block(TMain_Form& f, Cell) { adapt_brontf(f); }

// One row of the layout. The position in cells is the number layout_column returns, so a new or
// moved column has to be changed there and in every row alike.
struct Step {
  const char* what;
  Apply apply;
  std::array<Cell, 8> cells;
};

// clang-format off
constexpr std::array<Step, 25> layout_table{{
  //                                 0 and others   1      2, 9, 10   8        3      4      7      5, 6
  {"txt_unit_p",                vis<&TMain_Form::txt_unit_p>,
                                  {on,           on,           off,      off,      off,   off,   on,    on}},
  {"txt_unit_l",                vis<&TMain_Form::txt_unit_l>,
                                  {off,          off,          on,       on,       off,   on,    off,   off}},
  {"cmb_unit_sp",               vis<&TMain_Form::cmb_unit_sp>,
                                  {off,          off,          off,      off,      on,    off,   off,   off}},
  {"lbl_1_3",                   vis<&TMain_Form::lbl_1_3>,
                                  {on,           on,           off,      fw630,    off,   off,   on,    on}},
  {"cmb_unit_temp",             vis<&TMain_Form::cmb_unit_temp>,
                                  {off,          off,          off,      fw630,    off,   off,   off,   off}},
  {"cmb_imp_p",                 vis<&TMain_Form::cmb_imp_p>,
                                  {on,           on,           off,      off,      off,   off,   on,    on}},
  {"show_imp_fields (full)",    imp_fields,
                                  {on,           on,           off,      off,      off,   off,   on,    on}},
  {"tab tab_din",               tab<&TMain_Form::tab_din>,
                                  {on,           on,           off,      off,      off,   off,   off,   off}},
  {"tab tab_calib_sep",         tab<&TMain_Form::tab_calib_sep>,
                                  {on,           on,           on,       on,       on,    on,    on,    off}},
  {"tab tab_calib_Brontf",      tab<&TMain_Form::tab_calib_Brontf>,
                                  {off,          off,          off,      off,      off,   off,   off,   on}},
  {"calibration selector group", selector_group,
                                  {on,           on,           on,       on,       off,   on,    on,    keep}},
  {"register 3191",             cal_mode_reg,
                                  {keep,         keep,         keep,     keep,     keep,  keep,  set_1, keep}},
  {"pages 1 to 3 of PageControl2", single_pages,
                                  {single,       single,       single,   single,   off,   off,   off,   keep}},
  {"page 4 (TabSheet6)",        tab<&TMain_Form::TabSheet6>,
                                  {averaged,     averaged,     averaged, averaged, off,   on,    on,    keep}},
  {"show_sens_select flags",    sens_select,
                                  {flags("1 1 1 1 1 0"), flags("1 1 1 1 1 0"), flags("1 1 1 1 0 0"),
                                   flags("1 1 1 1 0 0"), flags("0 0 0 0 0 0"), flags("0 1 0 0 0 0"),
                                   flags("0 0 0 0 1 0"), flags("0 0 1 1 1 1")}},
  {"grp_rop_comp",              vis<&TMain_Form::grp_rop_comp>,
                                  {on,           off,          off,      off,      off,   off,   off,   on}},
  {"tab tab_autocalib",         tab<&TMain_Form::tab_autocalib>,
                                  {on,           on,           off,      off,      off,   off,   off,   off}},
  {"tab tab_sens_stat_std",     tab<&TMain_Form::tab_sens_stat_std>,
                                  {on,           on,           on,       on,       on,    on,    on,    off}},
  {"tab tab_sens_stat_brontf",  tab<&TMain_Form::tab_sens_stat_brontf>,
                                  {off,          off,          off,      off,      off,   off,   off,   on}},
  {"grp_sens_3",                vis<&TMain_Form::grp_sens_3>,
                                  {on,           on,           on,       on,       off,   off,   off,   keep}},
  {"grp_sens_2",                vis<&TMain_Form::grp_sens_2>,
                                  {on,           on,           on,       on,       off,   on,    off,   keep}},
  {"temperature displays",      temp_displays,
                                  {on,           off,          off,      off,      on,    on,    on,    keep}},
  {"captions of 0020 / 0040",   status_captions,
                                  {sram,         vital,        vital,    vital,    sram,  sram,  sram,  keep}},
  {"show_aout_range (velocity)", aout_range,
                                  {off,          off,          off,      off,      off,   off,   off,   block}},
  {"type 5/6 block",            brontf_block,
                                  {keep,         keep,         keep,     keep,     keep,  keep,  keep,  yes}},
}};
// clang-format on

// The column of a sensor type; types outside 0..10 are laid out as type 0.
int layout_column(std::int32_t type) {
  // The result is always 0 to 7, which keeps the index into the eight cells in range for whatever
  // the register holds; type 9 gives column 2, while type 11 or a negative value falls to column
  // 0.
  switch (type) {
    case 1: return 1;
    case 2:
    case 9:
    case 10: return 2;
    case 8: return 3;
    case 3: return 4;
    case 4: return 5;
    case 7: return 6;
    case 5:
    case 6: return 7;
    default: return 0;
  }
}

}  // namespace

void TMain_Form::adapt_form() {
  // Buttons of the left panel; once enabled, the two overwrite boxes stay enabled.
  if (image::port_open) {
    cmd_read->set_enabled(true);
    // With the port open but no valid parameters, the write button is not touched and keeps its
    // state; only a closed port disables it here.
    if (image::params_valid) {
      cmd_write->set_enabled(true);
      cmb_ovr_calib->set_enabled(true);
      chk_ovr_baud->set_enabled(true);
    }
    cmd_online->set_enabled(true);
  } else {
    cmd_read->set_enabled(false);
    cmd_write->set_enabled(false);
    cmd_online->set_enabled(false);
  }

  // Alarm value editor by register 2028 as a whole: 3, 4 flow alarms (plain count), 5, 6
  // temperature alarms, others the measured value.
  const std::int32_t alarm = P(2028);
  // The three editors all work on register 2030 with different scaling, so exactly one may be
  // visible. A raw 250 is a plain 250 in the flow editor but has one decimal in the temperature
  // editor. Each branch therefore also hides the editors of the other two.
  if (alarm == 3 || alarm == 4) {
    txt_alflow_val->set_visible(true);
    show_all({txt_al1val, lbl_unit_al1, lbl_unit_altemp, txt_altemp_val}, false);
  } else if (alarm == 5 || alarm == 6) {
    show_all({txt_altemp_val, lbl_unit_altemp}, true);
    show_all({txt_al1val, lbl_unit_al1, txt_alflow_val}, false);
  } else {
    show_all({txt_al1val, lbl_unit_al1}, true);
    show_all({txt_alflow_val, lbl_unit_altemp, txt_altemp_val}, false);
  }

  // Measured-value alarm option: types 8 to 10 from firmware 6.30.
  const std::int32_t type = sensor_type();
  const bool quorin = type >= 8 && type <= 10;
  show_all({lbl_2_1_7, cmb_al_messw}, fw_version() >= 630 && quorin);

  const int col = layout_column(type);
  // keep and block must be skipped here and not left to the step: holds() returns false for both,
  // so the step would hide the controls instead of leaving them alone.
  for (const Step& s : layout_table) {
    const Cell c = s.cells[col];
    if (c.op != Op::keep && c.op != Op::block) s.apply(*this, c);
  }

  // Types 8 to 10 have head types and buffer fields in place of five status bits and the low-flow
  // fields; the maximum temperatures are never shown.
  show_all({chk_s1_0002, chk_s1_0020, chk_s1_0040, chk_s1_0080, chk_s1_0100, chk_s2_0002,
            chk_s2_0020, chk_s2_0040, chk_s2_0080, chk_s2_0100, chk_s3_0002, chk_s3_0020,
            chk_s3_0040, chk_s3_0080, chk_s3_0100},
           !quorin);
  // The complement of the boxes above: for a given type either the status bits or the head types
  // are visible, never both.
  show_all({lbl_htype_1, lbl_htype_2, lbl_htype_3, txt_htype_1, txt_htype_2, txt_htype_3}, quorin);
  if (!quorin)
    show_all({lbl_maxt_1, lbl_maxt_2, lbl_maxt_3, txt_maxt_1, txt_maxt_2, txt_maxt_3}, false);
  show_all({lbl_quorin_buf, txt_quorin_buff, lbl_quorin_flim, txt_quorin_flim, lbl_quorin_lim_unit,
            lbl_quorin_smp},
           quorin);
  // What is shown leaves no empty rows between the items.
  close_up_rows();
}

void TMain_Form::show_brontf_fields(bool q_limit, bool fall_height, bool density) {
  show_all({txt_q_limit, lbl_q_lim_u, lbl_q_limit}, q_limit);
  // The speed field goes with the fall height because it is calculated from the same register,
  // 3200, and has no entry of its own.
  show_all({lbl_bront_fall, txt_bront_fall, lbl_bront_fall_u, txt_fix_speed, lbl_fix_speed_u},
           fall_height);
  // Number of points and the full button give way to the fall height, so they take the inverted
  // flag.
  show_all({lbl_bront_pts, cmb_bront_pts, cmd_brontf_full}, !fall_height);
  show_all({lbl_exp_d100, txt_exp_d100, lbl_exp_d100_unit, lbl_unit_factor, txt_unit_factor,
            lbl_unit_fact_unit},
           density);
}

// Three outcomes, tested in this order: velocity range, temperature range, nothing. The velocity
// argument wins over the sensor type. Each branch sets both kinds of edits, so the result does not
// depend on what was shown before.
void TMain_Form::show_aout_range(bool velocity) {
  if (velocity) {
    show_all({lbl_3_4, txt_vel_r0, Label4, lbl_3_5, txt_vel_r100, Label6, lbl_aout_fun_1,
              cmb_aout_fun1, lbl_aout_fun_2, cmb_aout_fun2, lbl_aout_fun_3, cmb_aout_fun3},
             true);
    // Label4 and Label6 serve both ranges, so the unit has to be written again whenever the range
    // is shown.
    Label4->set_caption("[m/s]");
    Label6->set_caption("[m/s]");
    show_all({txt_temp_r0, txt_temp_r100}, false);
  } else if (sensor_type() == 8 && fw_version() >= 630) {
    // Type 8 from 6.30: the output range is a temperature range.
    show_all({lbl_3_4, Label4, lbl_3_5, Label6}, true);
    // Takes the text selected in the temperature unit list at this moment; after another choice
    // the captions stay old until this method runs again.
    Label4->set_caption("[" + cmb_unit_temp->text() + "]");
    Label6->set_caption("[" + cmb_unit_temp->text() + "]");
    show_all({txt_vel_r0, txt_vel_r100, lbl_aout_fun_1, lbl_aout_fun_2, lbl_aout_fun_3,
              cmb_aout_fun1, cmb_aout_fun2, cmb_aout_fun3},
             false);
    show_all({txt_temp_r0, txt_temp_r100}, true);
  } else {
    show_all(
        {lbl_3_4, txt_vel_r0, Label4, lbl_3_5, txt_vel_r100, Label6, lbl_aout_fun_1, cmb_aout_fun1,
         lbl_aout_fun_2, cmb_aout_fun2, lbl_aout_fun_3, cmb_aout_fun3, txt_temp_r0, txt_temp_r100},
        false);
  }
}

void TMain_Form::show_sens_select(bool avg1_enabled, bool sensor2, bool sensor3, bool cal_mode,
                                  bool total, bool method) {
  cmb_sens_avg_1->set_enabled(avg1_enabled);
  show_all({lbl_7_2_2, cmb_sens_avg_2}, sensor2);
  show_all({lbl_7_2_3, cmb_sens_avg_3}, sensor3);
  show_all({lbl_7_2_4, cmb_cal_mode}, cal_mode);
  show_all({lbl_7_3_2, cmb_dsp_total}, total);
  // Must come after the single flags, because it overrides some of them. With "0 0 1 1 1 1",
  // sensor3 and cal_mode first show their lists and this branch hides them again. What remains of
  // sensor3 is lbl_7_2_3, which is also the caption of cmb_brontf_calib and so has to stay
  // visible.
  if (method) {
    cmb_brontf_calib->set_visible(true);
    show_all({cmb_cal_mode, lbl_7_2_4, cmb_sens_avg_3, lbl_7_2_1, cmb_sens_avg_1}, false);
  } else {
    cmb_brontf_calib->set_visible(false);
    show_all({lbl_7_2_1, cmb_sens_avg_1}, true);
  }
}

void TMain_Form::show_imp_fields(bool full) {
  // Both function lists show register 2023, and the visible one is the one whose selection counts.
  // The cycle and length fields are therefore enabled from the list shown in the same branch.
  if (full) {
    cmb_imp_fun_1->set_visible(true);
    cmb_imp_fun_2->set_visible(false);
    show_all({lbl_5_4, txt_imp, lbl_1_8, txt_lo_flow, lbl_unit_lofl}, true);
    // Pulse function: 1 cleaning (cycle and length), 2 quantity (pulse value).
    const int fun = cmb_imp_fun_1->item_index();
    // Function 0 or an empty selection matches neither test, so all three fields are disabled.
    txt_imp_cycle->set_enabled(fun == 1);
    txt_imp_len->set_enabled(fun == 1);
    txt_imp->set_enabled(fun == 2);
  } else {
    cmb_imp_fun_1->set_visible(false);
    cmb_imp_fun_2->set_visible(true);
    show_all({lbl_5_4, txt_imp, lbl_1_8, txt_lo_flow, lbl_unit_lofl}, false);
    const bool cleaning = cmb_imp_fun_2->item_index() == 1;
    txt_imp_cycle->set_enabled(cleaning);
    txt_imp_len->set_enabled(cleaning);
  }
}

}  // namespace main_form
