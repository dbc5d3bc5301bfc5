#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/dp_util/export.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/files.h"
#include "platform/rtl/text.h"
#include "support/printed.h"
#include "support/program_fixture.h"
#include "support/scratch.h"

using namespace dp_util;
using namespace image;
using main_form::Main_Form;
using main_form::TMain_Form;
using support::slurp;
using vkd_messages::msg_table;
namespace fs = std::filesystem;

namespace {

// What a control shows: an edit its text, a combo box its selected item, the others their caption.
std::string T(const forms::TControl* c) {
  if (const auto* cb = dynamic_cast<const forms::TComboBox*>(c)) return cb->text();
  return c->caption();
}
forms::TControl* C(const std::string& name) { return Main_Form->find_as<forms::TControl>(name); }

std::string line(std::initializer_list<std::string> fields) {
  std::string s;
  bool first = true;
  for (const auto& f : fields) {
    if (!first) s += ";";
    s += f;
    first = false;
  }
  return s + "\r\n";
}
std::string heading(const forms::TControl* c) { return line({T(c), "", ""}); }
std::string item(const forms::TControl* l, const forms::TControl* v, const std::string& unit = "") {
  return line({T(l), T(v), unit});
}
std::string item(const forms::TControl* l, const forms::TControl* v, const forms::TControl* u) {
  return line({T(l), T(v), T(u)});
}
// A calibration point: label, value, unit label, raw label, raw value of point k.
std::string point(const std::string& label, const std::string& value, const std::string& unit,
                  const std::string& raw_label, const std::string& raw, int k) {
  const std::string n = std::to_string(k);
  return line(
      {T(C(label + n)), T(C(value + n)), T(C(unit + n)), T(C(raw_label + n)), T(C(raw + n))});
}

// The rows the main window hands to the export for its layouts, and the save that writes the list
// beside the configuration file. The lines of each kind of row are the core's (export_test there).
class Export : public support::ProgramTest {
 protected:
  void SetUp() override { start_program(); }
  void relayout() {
    Main_Form->adapt_form();
    Main_Form->show_params();
  }
  std::string build() {
    std::string text = "left over";
    build_config_export(main_form::config_report_items(*main_form::Main_Form), text);
    return text;
  }
  // The title line: the heading message with its trailing blanks, the date directly after it
  // (taken on either side of the build), two empty fields.
  static void expect_title(const std::string& text, const std::string& date_before,
                           const std::string& date_after) {
    const std::string first = text.substr(0, text.find("\r\n") + 2);
    EXPECT_TRUE(first == line({msg_table.msg_cfg_print_header + date_before, "", ""}) ||
                first == line({msg_table.msg_cfg_print_header + date_after, "", ""}))
        << first;
  }
  static std::string body(const std::string& text) { return text.substr(text.find("\r\n") + 2); }
};

TEST_F(Export, GranixLayoutGivesEveryVisibleItemInReportOrderBesideTheSavedFile) {
  // A small image: sensor type 0, sensors calibrated one by one with three points, a tag with ";".
  calib_regs[2] = 3;
  regs_from_text(2, 5, "a;b");
  relayout();
  TMain_Form& m = *Main_Form;
  // What this layout shows and hides decides the rows; the fixture relies on it.
  ASSERT_TRUE(m.txt_unit_p->visible() && m.cmb_imp_p->visible() && m.lbl_1_8->visible());
  ASSERT_FALSE(m.txt_unit_l->visible() || m.cmb_unit_sp->visible() || m.cmb_unit_temp->visible() ||
               m.lbl_quorin_buf->visible());
  ASSERT_TRUE(m.tab_calib_sep->tab_visible() && m.TabSheet8->tab_visible());
  ASSERT_FALSE(m.TabSheet6->tab_visible() || m.tab_calib_Brontf->tab_visible());
  ASSERT_TRUE(m.lbl_cal_1_3->visible() && !m.lbl_cal_1_4->visible());
  ASSERT_TRUE(m.txt_cal_filt3->visible() && m.cmb_cal_pts3->visible() && m.grp_rop_comp->visible());
  ASSERT_TRUE(m.txt_al1val->visible() && !m.cmb_al_messw->visible());
  ASSERT_FALSE(m.lbl_3_4->visible() || m.lbl_3_5->visible() || m.lbl_aout_fun_1->visible());
  ASSERT_TRUE(m.cmb_imp_fun_1->visible() && m.lbl_5_4->visible() && m.tab_din->tab_visible());
  ASSERT_TRUE(m.cmb_sens_avg_1->visible() && m.cmb_sens_avg_3->visible() &&
              !m.cmb_brontf_calib->visible() && m.cmb_cal_mode->visible() &&
              m.lbl_dsp_warning->visible() && m.cmb_dsp_total->visible());

  const fs::path file = dir.path() / "plant" / "line 3.cfq";
  fs::create_directories(file.parent_path());
  const std::string date_before = support::today_text();
  user.answer_file(file.string());
  user.click(*m.cmd_save);
  const std::string date_after = support::today_text();
  ASSERT_TRUE(user.boxes().empty());
  // The save stored the tag as the unit holds it: ten characters.
  ASSERT_EQ(m.txt_tag->text(), "a;b       ");

  std::string want;
  want += heading(m.TabSheet1);
  want += line({T(m.lbl_1_1), "a;b       ", ""});  // the ";" adds a field
  want += item(m.lbl_1_2, m.txt_unit_p);
  want += item(m.lbl_1_3, m.cmb_imp_p);
  want += item(m.lbl_1_4, m.cmb_decp);
  want += item(m.lbl_1_5, m.txt_mes_anf, m.lbl_unit_ma);
  want += item(m.lbl_1_6, m.txt_mes_end, m.lbl_unit_ma);
  want += item(m.lbl_1_7, m.txt_filter, "[s]");
  want += item(m.lbl_1_8, m.txt_lo_flow, "[%]");
  want += heading(m.tab_calib_sep);
  want += item(m.m3_lbl_4_1, m.txt_cal_faktor_3n);
  want += item(m.m3_lbl_4_2, m.txt_cal_filt3);
  want += item(m.m3_lbl_4_3, m.cmb_cal_pts3);
  const forms::TControl* sheets[] = {m.TabSheet8, m.TabSheet9, m.TabSheet10};
  const forms::TControl* factors[][2] = {{m.lbl_4_4_2, m.txt_faktor_s1n},
                                         {m.lbl_4_5_2, m.txt_Faktor_s2n},
                                         {m.lbl_4_6_2, m.txt_faktor_s3n}};
  for (int s = 1; s <= 3; ++s) {
    const std::string p = std::to_string(s) + "_";
    want += heading(sheets[s - 1]);
    want += item(factors[s - 1][0], factors[s - 1][1]);
    for (int k = 1; k <= 3; ++k)
      want += point("lbl_cal_" + p, "txt_cal_" + p, "lbl_calun_" + p, "lbl_roh_" + p,
                    "txt_raw_" + p, k);
  }
  want += heading(m.grp_rop_comp);
  want += item(m.lbl_4_7_1, m.cmb_rop_comp);
  want += item(m.lbl_4_7_2, m.txt_rop_intens, m.Label27);
  want += item(m.lbl_rop_ka, m.txt_rop_ka);
  want += heading(m.TabSheet2);
  want += item(m.lbl_2_1_1, m.cmb_al1typ);
  want += item(m.lbl_2_1_2, m.txt_al1val, m.lbl_unit_al1);
  want += item(m.lbl_2_1_3, m.txt_al1del, m.Label15);
  want += item(m.lbl_2_1_4, m.txt_al1hyst, m.Label16);
  want += item(m.lbl_2_1_5, m.cmb_al1mode);
  want += item(m.lbl_2_1_6, m.cmb_al1sens_1);
  want += heading(m.TabSheet3);
  want += item(m.lbl_3_1, m.txt_aout_min, m.Label35);
  want += item(m.lbl_3_2, m.txt_aout_max, m.Label37);
  want += item(m.lbl_3_3, m.txt_aout_alarm, m.Label39);
  want += item(m.lbl_aout_al_mode, m.cmb_aout_al_mode);
  want += heading(m.tab_imp_out);
  want += item(m.lbl_5_1, m.cmb_imp_fun_1);
  want += item(m.lbl_5_2, m.txt_imp_cycle, m.Label24);
  want += item(m.lbl_5_3, m.txt_imp_len, m.Label25);
  want += item(m.lbl_5_4, m.txt_imp);
  want += heading(m.tab_din);
  want += item(m.lbl_6_1_1, m.cmb_inp1_fun);
  want += item(m.lbl_6_1_2, m.cmb_inp1_dir);
  want += item(m.lbl_6_1_3, m.txt_inp1_filt, m.Label19);
  want += item(m.lbl_6_2_1, m.cmb_inp2_fun);
  want += item(m.lbl_6_2_2, m.cmb_inp2_dir);
  want += item(m.lbl_6_2_3, m.txt_inp2_filt, m.Label31);
  want += heading(m.TabSheet12);
  want += item(m.lbl_7_1, m.cmb_lang);
  want += item(m.lbl_7_2_1, m.cmb_sens_avg_1);
  want += item(m.lbl_7_2_2, m.cmb_sens_avg_2);
  want += item(m.lbl_7_2_3, m.cmb_sens_avg_3);
  want += item(m.lbl_7_2_4, m.cmb_cal_mode);
  want += item(m.lbl_7_3_1, m.cmb_dsp_info);
  want += item(m.lbl_dsp_warning, m.cmb_dsp_warn);
  want += item(m.lbl_7_3_2, m.cmb_dsp_total);
  want += item(m.lbl_7_3_3, m.txt_backlight, m.Label32);
  want += item(m.lbl_7_4, m.cmb_dev_adr);
  want += item(m.lbl_7_5, m.cmb_baudrate);

  // Beside the configuration file, same name; Windows-1252 bytes.
  const std::string bytes = slurp(dir.path() / "plant" / "line 3.csv");
  const std::string text = rtl::cp1252_to_utf8(bytes);
  expect_title(text, date_before, date_after);
  EXPECT_EQ(body(text), want);
  // "Strähnenkompensation": one byte E4 for the umlaut, no UTF-8 in the file.
  EXPECT_NE(bytes.find("\xe4"), std::string::npos);
  EXPECT_EQ(bytes.find("\xc3"), std::string::npos);
  EXPECT_EQ(bytes, rtl::utf8_to_cp1252(text));
}

TEST_F(Export, BrontilMultiPointTableReplacesTheSeparateSensorRows) {
  sensor_type() = 5;
  calib_regs[193] = 0;  // multi-point calibration
  calib_regs[194] = 2;  // two points
  relayout();
  TMain_Form& m = *Main_Form;
  ASSERT_TRUE(m.tab_calib_Brontf->tab_visible() && m.tab_Tandor->tab_visible());
  ASSERT_FALSE(m.tab_calib_sep->tab_visible() || m.tab_expert->tab_visible() ||
               m.tab_cal_tdfull->tab_visible());
  ASSERT_TRUE(m.lbl_bront_pts->visible() && m.txt_q_limit->visible() &&
              !m.lbl_exp_d100->visible() && !m.lbl_unit_factor->visible() &&
              !m.lbl_bront_fall->visible());
  ASSERT_FALSE(m.lbl_td_pt_3->visible());
  const std::string text = build();

  std::string want = item(m.lbl_1_8, m.txt_lo_flow, "[%]");
  want += heading(m.tab_calib_Brontf);
  want += item(m.lbl_bront_conv, m.cmb_bront_conv);
  want += item(m.lbl_bront_pts, m.cmb_bront_pts);
  want += line(
      {T(m.lbl_bront_td_cal_fact), T(m.txt_td_factor), T(m.txt_brontf_kc), T(m.txt_brontf_kd), ""});
  want += item(m.lbl_q_limit, m.txt_q_limit, m.lbl_q_lim_u);
  // One header line: the captions without the unit and percent ones.
  want += line({"", T(m.lbl_td_messw), T(m.lbl_td_qd), T(m.lbl_td_qq), T(m.lbl_td_qv),
                T(m.lbl_td_nd), T(m.lbl_td_nq), T(m.lbl_td_nv), T(m.lbl_td_ntot), T(m.lbl_td_vel),
                T(m.lbl_td_raw_d), T(m.lbl_td_raw_q)});
  for (int k = 1; k <= 2; ++k) {
    const std::string n = std::to_string(k);
    want += line({T(C("lbl_td_pt_" + n)), T(C("txt_td_val_" + n)), T(C("pnl_td_qd_" + n)),
                  T(C("pnl_td_qq_" + n)), T(C("pnl_td_qv_" + n)), T(C("pnl_td_nd_" + n)),
                  T(C("pnl_td_nq_" + n)), T(C("pnl_td_nv_" + n)), T(C("pnl_td_ntot_" + n)),
                  T(C("pnl_td_vel_" + n)), T(C("txt_td_raw_d_" + n)), T(C("txt_td_raw_q_" + n))});
  }
  want += heading(m.TabSheet2);
  EXPECT_NE(text.find(want), std::string::npos) << text;
  // Nothing of the separate sensors' page, nor of the digital inputs.
  EXPECT_EQ(text.find(item(m.m3_lbl_4_1, m.txt_cal_faktor_3n)), std::string::npos);
  EXPECT_EQ(text.find(heading(m.TabSheet8)), std::string::npos);
  EXPECT_EQ(text.find(heading(m.tab_din)), std::string::npos);
}

TEST_F(Export, BrontilSinglePointsGiveEachPointItsOwnControls) {
  sensor_type() = 5;
  calib_regs[193] = 2;  // single points: the expert tables
  calib_regs[194] = 3;
  relayout();
  TMain_Form& m = *Main_Form;
  ASSERT_TRUE(m.tab_expert->tab_visible());
  ASSERT_TRUE(m.lbl_cal_exp_v_3->visible() && !m.lbl_cal_exp_v_4->visible());
  // Distinct texts per point, so a line with another point's control shows.
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    static_cast<forms::TEdit*>(C("txt_raw_exp_v_" + n))->set_text("v" + n);
    static_cast<forms::TEdit*>(C("txt_raw_exp_d_" + n))->set_text("d" + n);
  }
  const std::string text = build();
  std::string want = heading(m.tab_exp_dens);  // without the printed indent
  for (int k = 1; k <= 3; ++k)
    want += point("lbl_cal_exp_d_", "txt_cal_exp_d_", "lbl_unit_exp_d_", "lbl_raw_exp_d_",
                  "txt_raw_exp_d_", k);
  want += heading(m.tab_exp_speed);
  for (int k = 1; k <= 3; ++k)
    want += point("lbl_cal_exp_v_", "txt_cal_exp_v_", "lbl_unit_exp_v_", "lbl_raw_exp_v_",
                  "txt_raw_exp_v_", k);
  want += heading(m.TabSheet2);
  EXPECT_NE(text.find(want), std::string::npos) << text;
  EXPECT_NE(want.find(";v3\r\n"), std::string::npos);
}

TEST_F(Export, AlarmValueAlternativesAndEmptySelections) {
  TMain_Form& m = *Main_Form;
  m.lbl_unit_altemp->set_caption("[°C]");
  m.txt_altemp_val->set_text("12.5");
  m.txt_alflow_val->set_text("7");
  struct Case {
    const char* name;
    bool flow, whole;
    std::string want;
  };
  const Case cases[] = {
      {"flow value", true, true, item(m.lbl_2_1_2, m.txt_al1val, m.lbl_unit_al1)},
      {"whole-number value", false, true, item(m.lbl_2_1_2, m.txt_alflow_val)},
      // The temperature goes out without its unit.
      {"temperature", false, false, line({T(m.lbl_2_1_2), "12.5", ""})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.txt_al1val->set_visible(c.flow);
    m.txt_alflow_val->set_visible(c.whole);
    const std::string text = build();
    EXPECT_NE(text.find(item(m.lbl_2_1_1, m.cmb_al1typ) + c.want +
                        item(m.lbl_2_1_3, m.txt_al1del, m.Label15)),
              std::string::npos)
        << text;
  }
  // A list without a selected item: an empty field, the line all the same.
  m.cmb_al1mode->set_item_index(-1);
  EXPECT_NE(build().find(line({T(m.lbl_2_1_5), "", ""})), std::string::npos);
}

// Rows that follow the test of another row, or the page alone, whatever their own controls show.
TEST_F(Export, RowsWithoutATestOfTheirOwnFollowTheRowsTheyDependOn) {
  calib_regs[2] = 3;
  relayout();
  TMain_Form& m = *Main_Form;
  ASSERT_TRUE(m.TabSheet8->tab_visible());
  m.TabSheet9->set_tab_visible(false);  // the sensor 2 and 3 sheets follow the sensor 1 sheet
  m.TabSheet10->set_tab_visible(false);
  m.lbl_cal_1_2->set_visible(false);    // points 1 and 2 have no test of their own
  m.cmb_imp_fun_1->set_visible(false);  // the second function list stands in, seen or not
  m.cmb_imp_fun_2->set_visible(false);
  m.lbl_quorin_buf->set_visible(true);  // the high-pass filter goes with the filter buffer
  m.lbl_quorin_flim->set_visible(false);
  std::string text = build();
  EXPECT_NE(text.find(heading(m.TabSheet9) + item(m.lbl_4_5_2, m.txt_Faktor_s2n)),
            std::string::npos);
  EXPECT_NE(text.find(heading(m.TabSheet10) + item(m.lbl_4_6_2, m.txt_faktor_s3n)),
            std::string::npos);
  EXPECT_NE(
      text.find(point("lbl_cal_1_", "txt_cal_1_", "lbl_calun_1_", "lbl_roh_1_", "txt_raw_1_", 2)),
      std::string::npos);
  EXPECT_NE(text.find(heading(m.tab_imp_out) + item(m.lbl_5_1, m.cmb_imp_fun_2)),
            std::string::npos);
  EXPECT_NE(text.find(item(m.lbl_quorin_buf, m.txt_quorin_buff, "[Samples]") +
                      item(m.lbl_quorin_flim, m.txt_quorin_flim, "[%]")),
            std::string::npos);

  m.lbl_quorin_buf->set_visible(false);
  m.lbl_quorin_flim->set_visible(true);
  m.TabSheet8->set_tab_visible(false);
  m.TabSheet9->set_tab_visible(true);
  text = build();
  EXPECT_EQ(text.find(T(m.lbl_quorin_flim) + ";"), std::string::npos);
  EXPECT_EQ(text.find(heading(m.TabSheet9)), std::string::npos);

  // The first expert point has no test of its own either.
  sensor_type() = 5;
  calib_regs[193] = 2;
  calib_regs[194] = 3;
  relayout();
  ASSERT_TRUE(m.tab_expert->tab_visible());
  m.lbl_cal_exp_d_1->set_visible(false);
  EXPECT_NE(build().find(heading(m.tab_exp_dens) + point("lbl_cal_exp_d_", "txt_cal_exp_d_",
                                                         "lbl_unit_exp_d_", "lbl_raw_exp_d_",
                                                         "txt_raw_exp_d_", 1)),
            std::string::npos);
}

TEST_F(Export, ExportThatCannotBeWrittenIsShownAndTheConfigurationSavedAllTheSame) {
  fs::create_directories(dir.path() / "cfg.csv");  // a folder where the list should go
  user.answer_file((dir.path() / "cfg.cfq").string());
  user.click(*Main_Form->cmd_save);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
  EXPECT_NE(user.boxes()[0].text, msg_table.msg_save_failed);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "cfg.cfq"));

  // Saving again over both replaces the list too.
  fs::remove(dir.path() / "cfg.csv");
  ASSERT_EQ(rtl::write_file_bytes((dir.path() / "cfg.csv").string(), "old"), "");
  user.clear_boxes();
  user.answer_file((dir.path() / "cfg.cfq").string());
  user.click(*Main_Form->cmd_save);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(body(slurp(dir.path() / "cfg.csv")), rtl::utf8_to_cp1252(body(build())));
}

}  // namespace
