#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/dp_util/report.h"
#include "core/image/shared.h"
#include "support/printed.h"
#include "support/program_fixture.h"

using dp_util::dot_leader;
using dp_util::report_line;
using dp_util::report_lines;
using headless::PrintOp;
using image::calib_regs;
using image::sensor_type;
using main_form::Main_Form;
using main_form::TMain_Form;

namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The report of the main window as the user prints it with the window's print button.
class ReportPrint : public support::ProgramTest {
 protected:
  void SetUp() override { start_program(); }
  void relayout() {
    Main_Form->adapt_form();
    Main_Form->show_params();
  }
  // Sensor type 5 with the multi-point table of this many points.
  void multi_point(std::uint16_t points) {
    sensor_type() = 5;
    calib_regs[193] = 0;
    calib_regs[194] = points;
    relayout();
  }
  void print() {
    app.backend.print_ops.clear();
    user.click(*Main_Form->cmd_print);
  }
  const forms::PrintText* at_line(int n) const { return support::printed_at_line(app.backend, n); }
  const forms::PrintText* find(const std::string& text) const {
    return support::printed(app.backend, text);
  }
  // The lines of the window's rows as they are now.
  std::vector<report_line> window_lines() const {
    return report_lines(main_form::config_report_items(*Main_Form), support::printer_width());
  }
  // The last print drew the heading and then the lines of the window's rows, in order, and
  // nothing else.
  void expect_window_rows_printed() const {
    const std::vector<forms::PrintText> t = support::printed_texts(app.backend);
    std::vector<std::string> printed, want;
    for (std::size_t i = 1; i < t.size(); ++i) printed.push_back(t[i].text);
    for (const report_line& l : window_lines())
      if (!l.text.empty()) want.push_back(l.text);
    EXPECT_EQ(printed, want);
  }
};

// What only the window shows: which of its controls make which line, which rows its sensor type
// shows, in order, and that the print takes the window into the image first.
TEST_F(ReportPrint, PrintTakesTheWindowIntoTheImageFirstAndPrintsItsRowsInOrder) {
  TMain_Form& m = *Main_Form;
  {
    SCOPED_TRACE("three points per sensor");
    calib_regs[2] = 3;
    relayout();
    user.retype(*m.txt_tag, "AB");
    print();
    EXPECT_TRUE(user.boxes().empty());
    for (const PrintOp& op : app.backend.print_ops) EXPECT_NE(op.kind, PrintOp::NewPage);
    expect_window_rows_printed();
    ASSERT_NE(at_line(1), nullptr);
    EXPECT_EQ(at_line(1)->text, m.TabSheet1->caption());
    const forms::PrintText* tag = at_line(2);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text, dot_leader(m.lbl_1_1->caption()) + "AB        ");
    EXPECT_FALSE(tag->font.bold);
    EXPECT_NE(find(dot_leader(m.lbl_1_5->caption()) + blanks(9) + "0 " + m.lbl_unit_ma->caption()),
              nullptr);
    EXPECT_NE(find(dot_leader(m.lbl_1_7->caption()) + blanks(7) + "1.0 [s]"), nullptr);
    EXPECT_NE(find(dot_leader(m.lbl_2_1_3->caption()) + blanks(7) + "1.0  " + m.Label15->caption()),
              nullptr);
    EXPECT_NE(find(dot_leader(m.lbl_7_5->caption()) + blanks(6) + "9600 "), nullptr);
    // A point of sensor 2.
    EXPECT_NE(find(m.lbl_cal_2_3->caption() + "  " + blanks(7) + m.txt_cal_2_3->text() + " " +
                   m.lbl_calun_2_3->caption() + "     " + m.lbl_roh_2_3->caption() + "  " +
                   "  0.000000 "),
              nullptr);
    ASSERT_EQ(m.txt_cal_2_3->text().size(), 3u);
  }
  {
    SCOPED_TRACE("an empty tab caption, wide values, a list without a choice");
    m.TabSheet1->set_caption("");
    m.txt_mes_anf->set_text("1234567890");
    m.txt_mes_end->set_text("-12345678901");
    m.cmb_al1mode->set_item_index(-1);
    print();
    expect_window_rows_printed();
    EXPECT_EQ(at_line(1), nullptr);
    ASSERT_NE(at_line(2), nullptr);
    EXPECT_EQ(at_line(2)->text, dot_leader(m.lbl_1_1->caption()) + "AB        ");
    const std::string unit = m.lbl_unit_ma->caption();
    EXPECT_NE(find(dot_leader(m.lbl_1_5->caption()) + "1234567890 " + unit), nullptr);
    EXPECT_NE(find(dot_leader(m.lbl_1_6->caption()) + "-12345678901 " + unit), nullptr);
    EXPECT_NE(find(dot_leader(m.lbl_2_1_5->caption()) + blanks(11)), nullptr);
  }
  {
    SCOPED_TRACE("the multi-point table");
    multi_point(2);
    const std::string row1[] = {"1.Pt", "10", "1234", "55",       "60",       "0",
                                "0",    "0",  "0",    "0.000000", "0.000000", "1.2345678901"};
    const char* const cells[] = {"lbl_td_pt_1",  "txt_td_val_1",   "pnl_td_qd_1",
                                 "pnl_td_qq_1",  "pnl_td_qv_1",    "pnl_td_nd_1",
                                 "pnl_td_nq_1",  "pnl_td_nv_1",    "pnl_td_ntot_1",
                                 "pnl_td_vel_1", "txt_td_raw_d_1", "txt_td_raw_q_1"};
    for (int i = 0; i < 12; ++i) m.find_as<forms::TControl>(cells[i])->set_caption(row1[i]);
    m.lbl_td_messw->set_caption("Messwert");
    m.lbl_td_qd->set_caption("QD");
    m.lbl_td_qq->set_caption("QQQQ");
    m.lbl_td_qv->set_caption("QV");
    print();
    expect_window_rows_printed();
    const forms::PrintText* row = find(
        "1.Pt     10 1234  55   60     0     0     0     0   0.000000   0.000000 1.2345678901");
    ASSERT_NE(row, nullptr);
    const forms::PrintText* a = find("   Messwert   QD QQQQ  QV ");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(row->y, a->y + 180);
    EXPECT_NE(at_line((a->y - 200) / 90 + 3), nullptr);  // point 2
    EXPECT_NE(find(dot_leader(m.lbl_bront_td_cal_fact->caption()) + m.txt_td_factor->text() +
                   "   " + m.txt_brontf_kc->text() + "    " + m.txt_brontf_kd->text()),
              nullptr);
  }
  {
    SCOPED_TRACE("single density and velocity points");
    calib_regs[193] = 2;
    calib_regs[194] = 3;
    relayout();
    print();
    expect_window_rows_printed();
    EXPECT_NE(find("    " + m.tab_exp_dens->caption()), nullptr);
    EXPECT_NE(find(m.lbl_cal_exp_v_3->caption() + "  " + m.txt_cal_exp_v_3->text() + " " +
                   m.lbl_unit_exp_v_3->caption() + "        " + m.lbl_raw_exp_v_3->caption() +
                   "  0.000000 "),
              nullptr);
    ASSERT_EQ(m.txt_cal_exp_v_3->text().size(), 5u);  // "0.300": two blanks make up width 7
    EXPECT_EQ(find(m.lbl_cal_exp_v_4->caption() + "  " + m.txt_cal_exp_v_4->text() + " " +
                   m.lbl_unit_exp_v_4->caption() + "        " + m.lbl_raw_exp_v_4->caption() +
                   "  0.000000 "),
              nullptr);
  }
}

// The captions of the multi-point table as each language gives them, over their columns.
TEST_F(ReportPrint, MultiPointCaptionsStandOverTheirColumnsInEveryLanguage) {
  multi_point(5);
  TMain_Form& m = *Main_Form;
  struct Case {
    forms::TMenuItem* language;
    std::size_t caption_lines;
  };
  for (const Case& c : {Case{m.Deutsch1, 2}, Case{m.English1, 2}, Case{m.Francaise1, 3}}) {
    user.right_click(*m.stb_stat, 450);
    user.choose(*c.language);
    SCOPED_TRACE(c.language->caption());
    print();
    expect_window_rows_printed();
    const std::vector<report_line> lines = window_lines();
    support::expect_texts_apart(lines);
    const std::size_t row1 = support::first_point_line(lines);
    ASSERT_LT(row1, lines.size());
    ASSERT_GE(row1, c.caption_lines);
    EXPECT_FALSE(lines[row1 - c.caption_lines - 1].bold);
    const std::vector<std::string> captions = {
        m.lbl_td_messw->caption() + " " + m.lbl_td_unit->caption(),
        m.lbl_td_qd->caption() + " " + m.lbl_td_perc_1->caption(),
        m.lbl_td_qq->caption() + " " + m.lbl_td_perc_2->caption(),
        m.lbl_td_qv->caption() + " " + m.lbl_td_perc_3->caption(),
        m.lbl_td_nd->caption(),
        m.lbl_td_nq->caption(),
        m.lbl_td_nv->caption(),
        m.lbl_td_ntot->caption(),
        m.lbl_td_vel->caption(),
        m.lbl_td_raw_d->caption(),
        m.lbl_td_raw_q->caption()};
    EXPECT_EQ(support::captions_over_columns(lines, row1, c.caption_lines), captions);
  }
}

// A printer missing when the job begins, or a job the queue refuses when it ends: the failure in a
// plain box, and the next print, with the printer back, works as ever.
TEST_F(ReportPrint, PrinterFailureIsShownInAPlainBox) {
  {
    SCOPED_TRACE("no printer");
    app.backend.printer_available = false;
    print();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
    EXPECT_EQ(user.boxes()[0].text, "There is no default printer currently selected");
    EXPECT_TRUE(app.backend.print_ops.empty());
    app.backend.printer_available = true;
  }
  {
    SCOPED_TRACE("a job refused at its end");
    user.clear_boxes();
    app.backend.print_end_failure = "Printing failed: the queue is not accepting jobs";
    print();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
    EXPECT_EQ(user.boxes()[0].text, "Printing failed: the queue is not accepting jobs");
    expect_window_rows_printed();
    app.backend.print_end_failure.clear();
  }
  user.clear_boxes();
  print();
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(app.backend.print_ops.back().kind, PrintOp::End);
}

}  // namespace
