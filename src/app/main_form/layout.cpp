// The pages of the main window described: each control's place and design caption, page by page.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "app/main_form/main_form.h"
#include "app/main_form/page_design.h"
#include "app/window_design/window_design.h"

namespace main_form {

using namespace forms;

namespace {

// Window client area; a technician's screen holds it with room to spare.
constexpr int kClientW = 1120;
constexpr int kClientH = 700;
constexpr int kPanelW = 224;
constexpr int kStatusH = 22;

using window_design::control;
using window_design::kBarH;
using window_design::kButtonH;
using window_design::kEditH;
using window_design::kRow;

}  // namespace

void TMain_Form::layout_frame(page_design& d) {
  set_caption("Olvani Vantrel ZK - Konfigurationsprogramm");
  set_bounds(0, 0, kClientW, kClientH);

  Panel1->set_align(TAlign::alLeft);
  d.put(Panel1, 0, 0, kPanelW, kClientH - kStatusH);

  stb_stat->set_align(TAlign::alBottom);
  d.put(stb_stat, 0, kClientH - kStatusH, kClientW, kStatusH);
  stb_stat->set_panels({{" Version 6.30", 190}, {"", 200}, {"Sprache: Deutsch", 150}, {"", 50}});
  // In the status line over panel 3, right of the language panel.
  d.put(pgb_main, 190 + 200 + 150 + 2, kClientH - kStatusH + 2, 46, kStatusH - 4);

  d.put(pagecontrol1, kPanelW + 4, 4, kClientW - kPanelW - 8, kClientH - kStatusH - 8);
  d.tab(TabSheet1, "&Messbereich");
  d.tab(tab_calib_sep, "&Kalibrierung");
  d.tab(tab_calib_Brontf, "&Kalibrierung");
  d.tab(TabSheet2, "&Alarm");
  d.tab(TabSheet3, "A&usgang");
  d.tab(tab_imp_out, "&Impulsausgang");
  d.tab(tab_current_in, "&Stromeingang");
  d.tab(tab_din, "&Digitaleingänge");
  d.tab(TabSheet12, "S&ystem");
  d.tab(tab_service, "Service");
}

void TMain_Form::layout_left_panel(page_design& d) {
  constexpr int x = 10, w = kPanelW - 20;
  d.label(lbl_com, {}, x, 8, w);
  d.combo(cmb_com, x, 28, w);
  d.label(lbl_devadr, {}, x, 58, w);
  d.combo(cmb_addr, x, 78, w);
  d.label(lbl_baud, {}, x, 108, w);
  d.combo(cmb_baud, x, 128, w);

  d.button(cmd_read, {}, x, 172, w, 30);
  d.button(cmd_write, {}, x, 208, w, 30);
  d.check(cmb_ovr_calib, {}, x, 242, w);
  d.check(chk_ovr_baud, {}, x, 264, w);
  d.button(cmd_online, {}, x, 298, w, 30);
  d.button(cmd_save, {}, x, 346, w, 30);
  d.button(cmd_Load, {}, x, 382, w, 30);
  d.button(cmd_print, {}, x, 418, w, 30);

  d.group(grp_dlog, {}, 6, 468, kPanelW - 12, 132);
  constexpr int gx = 8, gw = kPanelW - 12 - 16;
  d.label(lbl_dlg_srate, {}, gx, kGroupTop, gw);
  d.combo(cmb_srate, gx, kGroupTop + 20, gw);
  d.label(lbl_dlog_file, {}, gx, kGroupTop + 50, gw);
  d.edit(txt_file, gx, kGroupTop + 72, gw - 36, {}, kTextChars);
  d.button(cmd_file_sel, "...", gx + gw - 30, kGroupTop + 72, 30, kEditH + 2);
}

void TMain_Form::layout_measuring_range(page_design& d) {
  // Flow unit: the text of the types with a time unit, the longer text of the others, or the
  // speed unit of type 3, all in one place. Low-flow cut-off (1.8), or the filter buffer of types 8
  // to 10 in its place.
  d.rows(16,
         {
             {lbl_1_1, {}, txt_tag, kEditW, nullptr, {}, {}, kTextChars},
             {lbl_1_2, {}, txt_unit_p, kEditW, nullptr, {}, {txt_unit_l, cmb_unit_sp}, kTextChars},
             {lbl_1_3, "1.3 Zeiteinheit", cmb_imp_p, kEditW, nullptr, {}, {cmb_unit_temp}},
             {lbl_1_4, "1.4 Kommastelle", cmb_decp},
             {lbl_1_5, "1.5 Messbereichsanfang", txt_mes_anf, kEditW, lbl_unit_ma, "[m3/h]"},
             {lbl_1_6, "1.6 Messbereichsende", txt_mes_end, kEditW, lbl_unit_me, "[m3/h]"},
             {lbl_1_7, "1.7 Filterwert", txt_filter, kEditW, lbl_unit_filter, "[s]"},
             {lbl_1_8, "1.8 Schleichmenge (Low flow)", txt_lo_flow, kEditW, lbl_unit_lofl, "[%]"},
             {lbl_quorin_flim, "1.9 Hochpassfilter", txt_quorin_flim, kEditW, lbl_quorin_lim_unit,
              "[%]"},
         });
  d.rows(16 + 7 * kRow, {{lbl_quorin_buf, "1.8 Filter Buffer", txt_quorin_buff, kEditW,
                          lbl_quorin_smp, "[Samples]"}});
}

void TMain_Form::layout_calib_sep(page_design& d) {
  int y = d.rows(16, {{m3_lbl_4_1, {}, txt_cal_faktor_3n},
                      {m3_lbl_4_2, {}, txt_cal_filt3},
                      {m3_lbl_4_3, {}, cmb_cal_pts3}}) +
          8;

  d.put(PageControl2, 8, y, 740, 244);
  d.tab(TabSheet8, {});
  d.tab(TabSheet9, {});
  d.tab(TabSheet10, {});
  d.tab(TabSheet6, {});

  // Columns of a point table: point, value, unit, raw-value caption, raw value, capture button.
  constexpr int cx = 10, vx = kValueX - kInPages, ux = vx + 86, rx = ux + 92, wx = rx + 90,
                bx = wx + 116;
  auto table = [&](const std::string& suffix_of_sensor, const std::string& item_prefix,
                   int first_item, int top) {
    for (int k = 1; k <= 5; ++k) {
      const std::string s = suffix_of_sensor + std::to_string(k);
      const int ry = top + (k - 1) * kRow;
      const std::string number = item_prefix + std::to_string(first_item + 2 * (k - 1));
      d.label(window_design::get<TLabel>(*this, "lbl_cal_" + s), point_caption(number, k), cx, ry,
              vx - cx - 6);
      d.edit(window_design::get<TEdit>(*this, "txt_cal_" + s), vx, ry, 80, k - 1);
      d.label(window_design::get<TLabel>(*this, "lbl_calun_" + s), "[m3/h]", ux, ry, rx - ux - 4);
      d.label(window_design::get<TLabel>(*this, "lbl_roh_" + s), "Rohwert", rx, ry, wx - rx - 4);
      d.edit(window_design::get<TEdit>(*this, "txt_raw_" + s), wx, ry, 110, k - 1, kFloatChars);
      d.button(window_design::get<TButton>(*this, "cmd_cal_" + s), "<-", bx, ry, 36, kButtonH,
               k - 1);
    }
  };
  const struct {
    TLabel* lbl;
    TEdit* factor;
    const char* sensor;
    const char* prefix;
  } sensors[] = {{lbl_4_4_2, txt_faktor_s1n, "1_", "2.4."},
                 {lbl_4_5_2, txt_Faktor_s2n, "2_", "2.5."},
                 {lbl_4_6_2, txt_faktor_s3n, "3_", "2.6."}};
  for (int i = 0; i < 3; ++i) {
    d.label(sensors[i].lbl, {}, cx, 10, vx - cx - 6);
    d.edit(sensors[i].factor, vx, 10, 80, i);
    table(sensors[i].sensor, sensors[i].prefix, 2, 10 + kRow + 6);
  }
  table("", "2.4.", 1, 10);

  y += 244 + 12;
  d.group(grp_rop_comp, "2.5. Strähnenkompensation", 8, y, 560, kGroupTop + 3 * kRow + 6);
  constexpr int dx = -kGroupX;
  d.rows(kGroupTop,
         {
             {lbl_4_7_1, "2.5.1. Förderart", cmb_rop_comp, kComboW},
             {lbl_4_7_2, "2.5.2. Intensität", txt_rop_intens, kEditW, Label27, "[%]"},
             {lbl_rop_ka, "2.5.3. Ka", txt_rop_ka},
         },
         dx);
}

void TMain_Form::layout_calib_brontf(page_design& d) {
  constexpr int pitch = 28;
  auto row_y = [](int k) { return 12 + k * pitch; };
  // Conveying kind: the list of type 5, or the fixed text of type 6 in its place.
  d.rows(row_y(0),
         {{lbl_bront_conv, {}, cmb_bront_conv, kComboW, nullptr, {}, {txt_dens_conv}},
          {lbl_bront_pts, {}, cmb_bront_pts}},
         0, pitch);
  // Calibration factor with kc and kd beside it.
  d.label(lbl_bront_td_cal_fact, "2.3. Kalibrierfaktor Kk (Ke, Kd)", kLabelX, row_y(2), kLabelW);
  d.edit(txt_td_factor, kValueX, row_y(2), 64);
  d.edit(txt_brontf_kc, kValueX + 70, row_y(2), 64);
  d.edit(txt_brontf_kd, kValueX + 140, row_y(2), 64);
  d.rows(
      row_y(3),
      {
          {lbl_exp_d100, "2.5. Schüttdichte", txt_exp_d100, kEditW, lbl_exp_d100_unit, "[kg/m3]"},
          {lbl_unit_factor,
           "2.6. Einheitsfaktor",
           txt_unit_factor,
           kEditW,
           lbl_unit_fact_unit,
           "[m3/kg]",
           {},
           kFloatChars},
          // Fall height and the free-fall speed it gives.
          {lbl_bront_fall, "2.7. Fallhöhe", txt_bront_fall, 64},
          {lbl_q_limit, "2.6. Q-Schwelle", txt_q_limit, kEditW, lbl_q_lim_u, "[%]"},
      },
      0, pitch);
  d.label(lbl_bront_fall_u, "[mm]", kValueX + 70, row_y(5), 40);
  d.edit(txt_fix_speed, kValueX + 114, row_y(5), 64);
  d.label(lbl_fix_speed_u, "[m/s]", kValueX + 184, row_y(5), 50);
  d.check(chk_ref_sens, "2.9. Ref. Sensor", kLabelX, row_y(7), kLabelW);
  d.rows(row_y(8), {{lbl_ref_mode, "Mode", cmb_ref_mode}}, 0, pitch);

  // Sensor-adjust buttons; the tag is the command code sent to the unit.
  constexpr int bx = 600, bw = 140;
  const struct {
    TButton* b;
    const char* caption;
    int code;
  } adjust[] = {{cmd_brontf_empty, "Empty", 4},      {cmd_brontf_full, "Full", 5},
                {cmd_brontf_min, "No Flow", 2},      {cmd_brontf_flow, "Flow", 3},
                {cmd_ref_empty, "Ref. Empty", 1024}, {cmd_ref_full, "Ref. Full", 1280},
                {cmd_man_comp, "Manual Corr.", 1536}};
  int by = 12;
  for (const auto& a : adjust) {
    d.button(a.b, a.caption, bx, by, bw, 27, a.code);
    by += 33;
  }

  d.put(pgctrl_brontf_cal, 8, 12 + 9 * pitch + 8, 740, 330);
  d.tab(tab_Tandor, "Tandor");
  d.tab(tab_expert, {});
  d.tab(tab_cal_tdfull, "Tandix");

  // Multi-point table: two heading lines, then a row per point.
  struct Col {
    const char* cell;   // name of the row's control without its number
    const char* head;   // heading in the first line, or null
    const char* head2;  // heading in the second line, or null
    const char* text1;  // own captions; null: from the text table
    const char* text2;
    int x, w;
    int chars = kChars;  // of an edit
  };
  const Col cols[] = {
      {"lbl_td_pt_", nullptr, nullptr, nullptr, nullptr, 6, 36},
      {"txt_td_val_", nullptr, nullptr, nullptr, nullptr, 46, 70},
      {"pnl_td_qd_", "lbl_td_qd", "lbl_td_perc_1", "QD", "[%]", 122, 36},
      {"pnl_td_qq_", "lbl_td_qq", "lbl_td_perc_2", "QQ", "[%]", 160, 36},
      {"pnl_td_qv_", "lbl_td_qv", "lbl_td_perc_3", "QV", "[%]", 198, 36},
      {"pnl_td_nd_", nullptr, "lbl_td_nd", nullptr, "nD", 240, 42},
      {"pnl_td_nq_", nullptr, "lbl_td_nq", nullptr, "nQ", 284, 42},
      {"pnl_td_nv_", nullptr, "lbl_td_nv", nullptr, "nV", 328, 42},
      {"pnl_td_ntot_", nullptr, "lbl_td_ntot", nullptr, "nTotal", 372, 48},
      {"pnl_td_vel_", nullptr, "lbl_td_vel", nullptr, "V [m/s]", 426, 76},
      {"txt_td_raw_d_", nullptr, "lbl_td_raw_d", nullptr, nullptr, 508, 92, kFloatChars},
      {"txt_td_raw_q_", nullptr, "lbl_td_raw_q", nullptr, nullptr, 604, 92, kFloatChars},
  };
  constexpr int h1 = 6, h2 = 24, top = 46;
  // The value column's headings reach over the point column, which has none, and end above the
  // values.
  d.label(lbl_td_messw, {}, 6, h1, 110).look = window_design::right_aligned;
  d.label(lbl_td_unit, "[m3/h]", 6, h2, 110).look = window_design::right_aligned;
  for (const Col& c : cols) {
    if (c.head) d.label(window_design::get<TLabel>(*this, c.head), own(c.text1), c.x, h1, c.w);
    if (c.head2) d.label(window_design::get<TLabel>(*this, c.head2), own(c.text2), c.x, h2, c.w);
  }
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    const int ry = top + (k - 1) * 28;
    d.label(window_design::get<TLabel>(*this, "lbl_td_pt_" + n), n + ".Pt", cols[0].x, ry,
            cols[0].w);
    for (int i = 1; i <= 11; ++i) {
      TControl* c = window_design::get<TControl>(*this, cols[i].cell + n);
      control& cell = d.put(c, cols[i].x, ry, cols[i].w, kEditH, {}, cols[i].chars);
      if (dynamic_cast<TEdit*>(c)) cell.tag = k - 1;
    }
    d.button(window_design::get<TButton>(*this, "cmd_td_" + n), "<-", 700, ry, 26, kButtonH, k - 1);
  }

  // Separate calibration: density points and velocity points.
  d.put(pgctrl_expert, 4, 4, 728, 290);
  d.tab(tab_exp_dens, {});
  d.tab(tab_exp_speed, {});
  d.button(cmd_cal_d100, "100%", 600, 12, 80);
  for (const char* x : {"d", "v"}) {
    const std::string s = x;
    for (int k = 1; k <= 5; ++k) {
      const std::string n = s + "_" + std::to_string(k);
      const int ry = 12 + (k - 1) * kRow;
      d.label(window_design::get<TLabel>(*this, "lbl_cal_exp_" + n),
              std::to_string(k) + ". Kalibrierpunkt", 10, ry, 150);
      d.edit(window_design::get<TEdit>(*this, "txt_cal_exp_" + n), 166, ry, 80, k - 1);
      d.label(window_design::get<TLabel>(*this, "lbl_unit_exp_" + n), s == "d" ? "[%]" : "[m/s]",
              252, ry, 50);
      d.label(window_design::get<TLabel>(*this, "lbl_raw_exp_" + n), "Rohwert", 308, ry, 90);
      d.edit(window_design::get<TEdit>(*this, "txt_raw_exp_" + n), 402, ry, 110, k - 1,
             kFloatChars);
      d.button(window_design::get<TButton>(*this, "cmd_cal_exp_" + n), "<-", 518, ry, 36, kButtonH,
               k - 1);
    }
  }

  // Raw density at 100 % with its own "Full" command.
  d.item(12, lbl_d100_raw, "2.9. Schüttdichte (Rohwert)", txt_d100_raw, kEditW, nullptr, {}, 0,
         kFloatChars);
  d.button(cmd_tdfull_full, "Full", kUnitX, 12, 80, kButtonH, 5);
}

void TMain_Form::layout_alarm(page_design& d) {
  // One register, three editors by alarm type, all in one place; two unit captions likewise.
  d.rows(16, {
                 {lbl_2_1_1, {}, cmb_al1typ},
                 {lbl_2_1_2,
                  {},
                  txt_al1val,
                  kEditW,
                  lbl_unit_al1,
                  "[m3/h]",
                  {txt_alflow_val, txt_altemp_val}},
                 {lbl_2_1_3, {}, txt_al1del, kEditW, Label15, "[s]"},
                 {lbl_2_1_4, {}, txt_al1hyst, kEditW, Label16, "[%]"},
                 {lbl_2_1_5, {}, cmb_al1mode},
                 {lbl_2_1_6, {}, cmb_al1sens_1},
                 {lbl_2_1_7, {}, cmb_al_messw},
             });
  d.label(lbl_unit_altemp, "[°C]", kUnitX, 16 + kRow, kUnitW);
}

void TMain_Form::layout_analog_outputs(page_design& d) {
  // Range of the output scale: velocity edits, or the temperature edits in their place.
  int y = d.rows(16,
                 {
                     {lbl_3_1, {}, txt_aout_min, kEditW, Label35, "[mA]"},
                     {lbl_3_2, {}, txt_aout_max, kEditW, Label37, "[mA]"},
                     {lbl_3_3, {}, txt_aout_alarm, kEditW, Label39, "[mA]"},
                     {lbl_aout_al_mode, {}, cmb_aout_al_mode, kComboW},
                     {lbl_3_4,
                      "4.5 Geschwindigkeit 4mA",
                      txt_vel_r0,
                      kEditW,
                      Label4,
                      "[m/s]",
                      {txt_temp_r0}},
                     {lbl_3_5,
                      "4.6 Geschwindigkeit 20mA",
                      txt_vel_r100,
                      kEditW,
                      Label6,
                      "[m/s]",
                      {txt_temp_r100}},
                 }) +
          8;

  const struct {
    TGroupBox* g;
    TLabel *fun_l, *l4, *l20;
    TComboBox* fun;
    TButton *c4, *c20;
    TProgressBar *p4, *p20;
  } outs[] = {
      {grp_aout_1, lbl_aout_fun_1, lbl_3_7_1, lbl_3_8_1, cmb_aout_fun1, cmd_calib_4ma_1,
       cmd_calib_20ma_1, pgb_aout_4ma_1, pgb_aout_20ma_1},
      {grp_aout_2, lbl_aout_fun_2, lbl_3_7_2, lbl_3_8_2, cmb_aout_fun2, cmd_calib_4ma_2,
       cmd_calib_20ma_2, pgb_aout_4ma_2, pgb_aout_20ma_2},
      {grp_aout_3, lbl_aout_fun_3, lbl_3_7_3, lbl_3_8_3, cmb_aout_fun3, cmd_calib_4ma_3,
       cmd_calib_20ma_3, pgb_aout_4ma_3, pgb_aout_20ma_3},
  };
  constexpr int dx = -kGroupX;
  constexpr int gh = kGroupTop + 3 * kRow + 4;
  for (int i = 0; i < 3; ++i) {
    const auto& o = outs[i];
    const std::string n = std::to_string(7 + i);
    d.group(o.g, "4." + n + " Analogausgang " + std::to_string(i + 1), 8, y, 660, gh);
    d.item(kGroupTop, o.fun_l, "4." + n + ".1 Ausgangswert", o.fun, kComboW, nullptr, {}, dx);
    d.label(o.l4, "4." + n + ".2 Kalibrierung 4mA", kLabelX + dx, kGroupTop + kRow, kLabelW);
    d.button(o.c4, {}, kValueX + dx, kGroupTop + kRow, kComboW, kButtonH, i);
    d.put(o.p4, kValueX + dx + kComboW + 10, kGroupTop + kRow + 2, 170, kBarH);
    d.label(o.l20, "4." + n + ".3 Kalibrierung 20mA", kLabelX + dx, kGroupTop + 2 * kRow, kLabelW);
    d.button(o.c20, {}, kValueX + dx, kGroupTop + 2 * kRow, kComboW, kButtonH, i);
    d.put(o.p20, kValueX + dx + kComboW + 10, kGroupTop + 2 * kRow + 2, 170, kBarH);
    y += gh + 8;
  }
}

void TMain_Form::layout_pulse_output(page_design& d) {
  // The function list with quantity, or the one without it in its place.
  d.rows(16, {
                 {lbl_5_1, {}, cmb_imp_fun_1, kComboW, nullptr, {}, {cmb_imp_fun_2}},
                 {lbl_5_2, {}, txt_imp_cycle, kEditW, Label24, "[s]"},
                 {lbl_5_3, {}, txt_imp_len, kEditW, Label25, "[s]"},
                 {lbl_5_4, {}, txt_imp, kEditW, nullptr, {}, {}, kTextChars},
             });
}

void TMain_Form::layout_current_input(page_design& d) {
  int y = 16;
  // Raw reading at 4 mA and 20 mA: capture button and its bar.
  d.label(lbl_cin_1, {}, kLabelX, y, kLabelW);
  d.button(cmd_cin_cal4, "<--", kValueX, y, 44, kButtonH, 0);
  d.put(pgb_cin_cal4, kValueX + 52, y + 2, 220, kBarH);
  y += kRow;
  d.label(lbl_cin_2, {}, kLabelX, y, kLabelW);
  d.button(cmd_cin_cal20, "<--", kValueX, y, 44, kButtonH, 1);
  d.put(pgb_cin_cal20, kValueX + 52, y + 2, 220, kBarH);
  y += kRow;
  d.item(y, lbl_cin_correct, {}, cmb_cin_corr, kEditW);
  y += kRow + 8;

  d.group(grp_cin_cortab, {}, 8, y, 560, kGroupTop + 22 + 5 * kRow + 6);
  // The inputs in the page's value column.
  constexpr int px = kLabelX - kGroupX, ix = kValueX - kGroupX, fx = ix + 140;
  d.label(lbl_cin_input, {}, ix, kGroupTop - 4, 100);
  d.label(lbl_cin_factor, {}, fx, kGroupTop - 4, 100);
  const char* points[] = {"6.4. Pt. #1", "6.6. Pt. #2", "6.8. Pt. #3", "6.10. Pt. #4",
                          "6.12. Pt. #5"};
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    const int ry = kGroupTop + 22 + (k - 1) * kRow;
    d.label(window_design::get<TLabel>(*this, "lbl_cin_pt_" + n), points[k - 1], px, ry,
            ix - px - 8);
    d.edit(window_design::get<TEdit>(*this, "txt_cin_inp_" + n), ix, ry, 80, k - 1);
    d.label(window_design::get<TLabel>(*this, "lbl_cin_unit_" + n), "[mA]", ix + 86, ry, 44);
    d.edit(window_design::get<TEdit>(*this, "txt_cin_fact_" + n), fx, ry, 80, k - 1);
  }
}

void TMain_Form::layout_digital_inputs(page_design& d) {
  constexpr int dx = -kGroupX;
  constexpr int gh = kGroupTop + 3 * kRow + 4;
  const struct {
    TGroupBox* g;
    TLabel *l1, *l2, *l3, *unit;
    TComboBox *fun, *dir;
    TEdit* filt;
  } ins[] = {{grp_6_1, lbl_6_1_1, lbl_6_1_2, lbl_6_1_3, Label19, cmb_inp1_fun, cmb_inp1_dir,
              txt_inp1_filt},
             {grp_6_2, lbl_6_2_1, lbl_6_2_2, lbl_6_2_3, Label31, cmb_inp2_fun, cmb_inp2_dir,
              txt_inp2_filt}};
  int y = 10;
  for (int i = 0; i < 2; ++i) {
    const auto& in = ins[i];
    d.group(in.g, {}, 8, y, 660, gh);
    d.rows(kGroupTop,
           {{in.l1, {}, in.fun, 200},
            {in.l2, {}, in.dir, kComboW},
            {in.l3, {}, in.filt, kEditW, in.unit, "[s]", {}, kTextChars}},
           dx);
    y += gh + 10;
  }
}

void TMain_Form::layout_system(page_design& d) {
  constexpr int dx = -kGroupX;
  constexpr int gh = kGroupTop + 5 * kRow + 4;
  int y = d.rows(16, {{lbl_7_1, "8.1. Sprache - Auswerteeinheit", cmb_lang}}) + 4;

  d.group(grp_syst_calib, "8.2. Sensoren", 8, y, 660, gh);
  // Sensor 3 in use, or the calibration method of types 5 and 6 in its place.
  d.rows(
      kGroupTop,
      {
          {lbl_7_2_1, "8.2.1. Sensor 1", cmb_sens_avg_1},
          {lbl_7_2_2, "8.2.2. Sensor 2", cmb_sens_avg_2},
          {lbl_7_2_3, "8.2.3. Sensor 3", cmb_sens_avg_3, kEditW, nullptr, {}, {cmb_brontf_calib}},
          // Wide enough for "indépendante" beside the arrow; the sensor list below matches it.
          {lbl_7_2_4, "8.2.4. Kalibrierung", cmb_cal_mode, kComboW + 20},
          {lbl_7_2_5, "8.2.5. Sensor", cmb_sens_mode, kComboW + 20},
      },
      dx);
  y += gh + 8;

  d.group(grp_syst_dsp, "8.3. Anzeige", 8, y, 660, gh);
  d.rows(kGroupTop,
         {
             {lbl_7_3_1, "8.3.1. Sensor Info", cmb_dsp_info},
             {lbl_dsp_warning, "8.3.2. Prozessindikator", cmb_dsp_warn},
             {lbl_7_3_2, "8.3.3. Totalisator", cmb_dsp_total},
             {lbl_7_3_3, "8.3.4. Backlight", txt_backlight, kEditW, Label32, "[min]"},
             {lbl_contrast_1, "8.3.5.Kontrast", txt_contrast_1, kEditW, lbl_unit_contrast, "[%]"},
         },
         dx);
  y += gh + 12;

  y = d.rows(y, {
                    {lbl_7_4, "8.4. Adresse", cmb_dev_adr},
                    {lbl_7_5, "8.5. Baudrate", cmb_baudrate},
                    {lbl_pass, "8.6. Passwort", txt_pass},
                });
  d.check(chk_init_scr, "Init Screen", kLabelX, y + 4, 200);
}

void TMain_Form::layout_service(page_design& d) {
  d.put(pg_service, 8, 8, 740, 540);
  d.tab(tab_autocalib, "Autocalibaration");
  d.tab(tab_sens_stat_std, {});
  d.tab(tab_sens_stat_brontf, {});

  // Auto-calibration; each caption beside the value it names, in the page's columns.
  constexpr int dx = -kInPages;
  const int y = d.rows(
      16,
      {
          {lbl_8_1_1, "9.1.1. Messbereich", txt_9_1_1, kEditW, lbl_unit_ac, "[m3/h]"},
          {lbl_8_1_2, "9.1.2. Korrektur-Filter", txt_9_1_3, kEditW, lbl_unit_ac_filt, "[%]"},
          {lbl_8_1_3, "9.1.3. Integrationszeit", txt_9_1_2, kEditW, lbl_unit_ac_time, "[min]"},
          {lbl_8_1_4, "9.1.4. Mindest-Beladung", txt_9_1_4, kEditW, lbl_unit_ac_load, "[%]"},
      },
      dx);
  d.label(lbl_8_1_5, "9.1.5. Kalibrier-Faktor", kLabelX + dx, y, kLabelW);
  d.display(pnl_ac_factor, kValueX + dx, y, kEditW);
  d.button(cmd_reset_ac, "Reset", kUnitX + dx, y, 80);

  layout_sensor_status_std(d);
  layout_sensor_status_brontf(d);

  // Below the service pages.
  constexpr int by = 8 + 540 + 12;
  d.button(cmd_sensor_dump, "Sensor Dump", 8, by, 120);
  d.button(cmd_exec, "Execute:", 140, by, 90);
  d.edit(txt_file_exec, 236, by, 470);
  d.button(cmd_open_exec, "...", 712, by, 32, kEditH + 2);
}

void TMain_Form::layout_sensor_status_std(page_design& d) {
  constexpr int gw = 236, gh = 420;
  for (int n = 1; n <= 3; ++n) {
    const std::string s = std::to_string(n);
    TGroupBox* g = window_design::get<TGroupBox>(*this, "grp_sens_" + s);
    d.group(g, {}, 6 + (n - 1) * (gw + 6), 6, gw, gh);
    StatusRows r{d, *this};
    r.rows({
        {"lbl_s" + s + "_ver", "FW-Version", "pnl_s" + s + "_ver"},
        {"lbl_s" + s + "_fw", "FW-Type", "pnl_s" + s + "_fw"},
        {"lbl_srvc_t" + s, "Temperature", "pnl_s" + s + "_temp"},
        {"lbl_s" + s + "_nr", "Nr.", "txt_s" + s + "_nr"},
        {"lbl_s" + s + "_rev", "Rev.", "txt_s" + s + "_rev"},
        {"lbl_htype_" + s, "H-Type", "txt_htype_" + s},
    });
    r.y += 6;
    r.box("chk_s" + s + "_act", {});
    const char* bits[][2] = {{"0002", "SYS_IIC_DISCON"}, {"0020", "SYS_SRAM_ERR"},
                             {"0040", "SYS_TEMP_NODA"},  {"0080", "SYS_FRAM_ERR"},
                             {"0100", "SYS_PARA_ERR"},   {"0200", "SYS_PARA_VIRGI"},
                             {"0400", "SYS_RESET_REQ"}};
    for (const auto& b : bits) r.box("chk_s" + s + "_" + b[0], b[1]);
    // Never shown; kept below the boxes so that it leaves no gap among them.
    r.y += 6;
    r.row("lbl_maxt_" + s, "Max. Temp.", "txt_maxt_" + s);
  }
  d.button(cmd_srv_refresh, "Refresh", 6, 6 + gh + 10, 120);
}

void TMain_Form::layout_sensor_status_brontf(page_design& d) {
  // Each group ends a box's pitch below its OK box; the refresh button stands below the tallest.
  constexpr int gw = 236;
  int bottom = 0;
  auto group = [&](TGroupBox* g, const own_caption& caption, int column, const StatusRows& r) {
    d.group(g, caption, 6 + column * (gw + 6), 6, gw, r.y);
    bottom = std::max(bottom, 6 + r.y);
  };
  StatusRows s{d, *this};
  s.rows({
      {"lbl_brontf_ver", "FW-Version", "pnl_brontf_ver"},
      {"lbl_fw_type", {}, "pnl_brontf_fw"},
      {"lbl_sens_temp", {}, "pnl_brontf_temp"},
      {"lbl_brontf_nr", "Nr.", "txt_brontf_nr"},
      {"lbl_brontf_rev", "Rev.", "txt_brontf_rev"},
      {"lbl_srvc_bront_syst", {}, "pnl_brontf_stat_s"},
      {"lbl_srvc_bront_stat_d", {}, "pnl_brontf_stat_d"},
      {"lbl_srvc_bront_stat_v", {}, "pnl_brontf_stat_v"},
      {"lbl_srvc_bront_stat_q", {}, "pnl_brontf_stat_q"},
  });
  s.y += 6;
  s.box("chk_brontf_act", {});
  group(grp_bront_sens, {}, 0, s);

  StatusRows a{d, *this};
  a.rows({
      {"lbl_r7k_ver", "FW-Version", "pnl_r7k_ver"},
      {"lbl_r7k_fw", "FW-Type", "pnl_r7k_fw"},
      {"lbl_r7k_temp", "Temperature", "pnl_r7k_temp"},
      {"lbl_r7k_nr", "Nr.", "txt_r7k_nr"},
      {"lbl_r7k_rev", "Rev.", "txt_r7k_rev"},
      {"lbl_r7k_val", "Value", "pnl_r7k_val"},
      {"lbl_r7k_ref", "Ref.", "pnl_r7k_ref"},
      {"lbl_r7k_qu", "Quality", "pnl_r7k_qu"},
      {"lbl_r7k_noise", "Noise", "pnl_r7k_noise"},
      {"lbl_r7k_sys", "System", "pnl_r7k_sys"},
      {"lbl_r7k_statd", "Status D", "pnl_r7k_statd"},
  });
  a.y += 6;
  a.box("chk_r7k_act", "OK");
  group(grp_r7k_sens, "R7K", 1, a);

  StatusRows b{d, *this};
  b.rows({
      {"lbl_r8k_ver", "FW-Version", "pnl_r8k_ver"},
      {"lbl_r8k_fw", "FW-Type", "pnl_r8k_fw"},
      {"lbl_r8k_nr", "Nr.", "txt_r8k_nr"},
      {"lbl_r8k_rev", "Rev.", "txt_r8k_rev"},
      {"lbl_r8k_str7k", "System", "pnl_r8k_str7k"},
      {"lbl_r8k_str8k", "Status", "pnl_r8k_str8k"},
      {"lbl_r8k_ke", "Ke", "pnl_r8k_ke"},
      {"lbl_r8k_kd", "Kd", "pnl_r8k_kd"},
  });
  b.y += 6;
  b.box("chk_r8k_act", "OK");
  group(grp_r8k_sens, "R8K", 2, b);

  d.button(cmd_srv_refresh_1, "Refresh", 6, bottom + 10, 120);
}

}  // namespace main_form
