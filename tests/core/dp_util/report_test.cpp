#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/dp_util/export.h"
#include "core/dp_util/report.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "support/program_fixture.h"

using namespace dp_util;
using headless::PrintOp;
using main_form::Main_Form;
using main_form::TMain_Form;
using vkd_messages::msg_table;

namespace {

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return rtl::format_date(rtl::locale_short_date_format(), t);
}

std::string dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(DotLeader, AlwaysFortyThreeCharactersWithTheValueColumnAtFortyFour) {
  const std::string c41(41, 'x'), c42(42, 'y'), c45(45, 'z');
  struct Case {
    std::string caption, want;
  };
  const Case cases[] = {
      {"", " " + dots(41) + " "},
      {"1.4 Kommastelle", "1.4 Kommastelle " + dots(26) + " "},
      {"2.1 Förderart", "2.1 Förderart " + dots(28) + " "},  // characters, not bytes
      {std::string(40, 'w'), std::string(40, 'w') + " . "},
      {c41, c41 + "  "},  // no dots
      {c42, c42 + " "},
      {c45, c45.substr(0, 42) + " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dot_leader(c.caption), c.want) << c.caption;
    EXPECT_EQ(rtl::utf8_length(dot_leader(c.caption)), 43u);
  }
}

class Report : public support::ProgramTest {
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
  // The texts drawn, in order.
  std::vector<forms::PrintText> texts() const {
    std::vector<forms::PrintText> v;
    for (const PrintOp& op : app.backend.print_ops)
      if (op.kind == PrintOp::Text) v.push_back(op.text);
    return v;
  }
  // The drawn text at line n, or null.
  const forms::PrintText* at_line(int n) const {
    for (const PrintOp& op : app.backend.print_ops)
      if (op.kind == PrintOp::Text && op.text.y == 200 + 90 * n) return &op.text;
    return nullptr;
  }
  const forms::PrintText* find(const std::string& text) const {
    for (const PrintOp& op : app.backend.print_ops)
      if (op.kind == PrintOp::Text && op.text.text == text) return &op.text;
    return nullptr;
  }
};

TEST_F(Report, OneJobOnePageHeadingThenEveryItemNinetyUnitsApart) {
  calib_regs[2] = 3;  // three points per sensor
  relayout();
  TMain_Form& m = *Main_Form;
  const std::string date_before = today();
  print();
  const std::string date_after = today();
  EXPECT_TRUE(user.boxes().empty());

  const auto& ops = app.backend.print_ops;
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(ops.front().kind, PrintOp::Begin);
  EXPECT_EQ(ops.front().title, msg_table.msg_cfg_print_title);
  EXPECT_EQ(ops.front().orientation, forms::TPrinterOrientation::poPortrait);
  EXPECT_EQ(ops.back().kind, PrintOp::End);
  for (const PrintOp& op : ops) EXPECT_NE(op.kind, PrintOp::NewPage);

  const std::vector<forms::PrintText> t = texts();
  ASSERT_FALSE(t.empty());
  // The heading: bold and underlined, the message with its blanks, the date straight after.
  EXPECT_EQ(t[0].x, 300);
  EXPECT_EQ(t[0].y, 180);
  EXPECT_TRUE(t[0].text == msg_table.msg_cfg_print_header + date_before ||
              t[0].text == msg_table.msg_cfg_print_header + date_after)
      << t[0].text;
  EXPECT_EQ(t[0].font.name, "courier new");
  EXPECT_EQ(t[0].font.size, 10);
  EXPECT_TRUE(t[0].font.bold && t[0].font.underline);

  // One printed line for every line of the list, in the same order (no heading is empty here).
  std::string list;
  build_config_export(main_form::config_report_items(*Main_Form), list);
  std::vector<std::string> rows;
  for (std::size_t p = list.find("\r\n") + 2, q; (q = list.find("\r\n", p)) != std::string::npos;
       p = q + 2)
    rows.push_back(list.substr(p, q - p));
  ASSERT_EQ(t.size(), rows.size() + 1);
  for (std::size_t i = 1; i < t.size(); ++i) {
    SCOPED_TRACE(rows[i - 1]);
    EXPECT_EQ(t[i].x, 300);
    EXPECT_EQ(t[i].y, 290 + 90 * static_cast<int>(i - 1));
    EXPECT_EQ(t[i].font.name, "courier new");
    EXPECT_EQ(t[i].font.size, 10);
    EXPECT_FALSE(t[i].font.underline);
    // Headings are the list's lines of a caption and two empty fields.
    const bool heading = rows[i - 1].size() >= 2 && rows[i - 1].find(';') == rows[i - 1].size() - 2;
    EXPECT_EQ(t[i].font.bold, heading);
  }

  // The kinds of line, each in its columns.
  EXPECT_EQ(t[1].text, m.TabSheet1->caption());
  EXPECT_EQ(t[2].text, dot_leader(m.lbl_1_1->caption()) + "PROD. 0001");
  EXPECT_NE(find(dot_leader(m.lbl_1_5->caption()) + blanks(9) + "0 " + m.lbl_unit_ma->caption()),
            nullptr);
  EXPECT_NE(find(dot_leader(m.lbl_1_7->caption()) + blanks(7) + "1.0 [s]"), nullptr);
  EXPECT_NE(find(dot_leader(m.lbl_2_1_3->caption()) + blanks(7) + "1.0  " + m.Label15->caption()),
            nullptr);
  EXPECT_NE(find(dot_leader(m.lbl_7_5->caption()) + blanks(6) + "9600 "), nullptr);
  // A point of sensor 2: label, two blanks, value in 10, unit, five blanks, raw label, two
  // blanks, raw value in 10.
  EXPECT_NE(
      find(m.lbl_cal_2_3->caption() + "  " + blanks(7) + m.txt_cal_2_3->text() + " " +
           m.lbl_calun_2_3->caption() + "     " + m.lbl_roh_2_3->caption() + "  " + "  0.000000 "),
      nullptr);
  ASSERT_EQ(m.txt_cal_2_3->text().size(), 3u);
}

TEST_F(Report, PrintTakesTheWindowIntoTheImageFirstAndPrintsTheTagPadded) {
  user.retype(*Main_Form->txt_tag, "AB");
  print();
  const forms::PrintText* tag = at_line(2);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->text, dot_leader(Main_Form->lbl_1_1->caption()) + "AB        ");
  EXPECT_FALSE(tag->font.bold);
}

TEST_F(Report, ValueColumnEdgeCases) {
  TMain_Form& m = *Main_Form;
  m.TabSheet1->set_caption("");             // an empty heading keeps its line
  m.txt_mes_anf->set_text("1234567890");    // as wide as the column: no blank after it
  m.txt_mes_end->set_text("-12345678901");  // wider
  m.cmb_al1mode->set_item_index(-1);        // nothing selected
  print();
  EXPECT_EQ(at_line(1), nullptr);
  ASSERT_NE(at_line(2), nullptr);
  EXPECT_EQ(at_line(2)->text, dot_leader(m.lbl_1_1->caption()) + "PROD. 0001");
  // A value as wide as its column or wider keeps one blank before the unit.
  const std::string unit = m.lbl_unit_ma->caption();
  EXPECT_NE(find(dot_leader(m.lbl_1_5->caption()) + "1234567890 " + unit), nullptr);
  EXPECT_NE(find(dot_leader(m.lbl_1_6->caption()) + "-12345678901 " + unit), nullptr);
  EXPECT_NE(find(dot_leader(m.lbl_2_1_5->caption()) + blanks(11)), nullptr);
}

TEST_F(Report, MultiPointTableFactorAndExpertLines) {
  multi_point(2);
  TMain_Form& m = *Main_Form;
  const std::string row1[] = {"1.Pt", "10", "1234", "55",       "60",       "0",
                              "0",    "0",  "0",    "0.000000", "0.000000", "1.2345678901"};
  const char* const cells[] = {"lbl_td_pt_1",   "txt_td_val_1", "pnl_td_qd_1",    "pnl_td_qq_1",
                               "pnl_td_qv_1",   "pnl_td_nd_1",  "pnl_td_nq_1",    "pnl_td_nv_1",
                               "pnl_td_ntot_1", "pnl_td_vel_1", "txt_td_raw_d_1", "txt_td_raw_q_1"};
  for (int i = 0; i < 12; ++i) m.find_as<forms::TControl>(cells[i])->set_caption(row1[i]);
  m.lbl_td_messw->set_caption("Messwert");
  m.lbl_td_qd->set_caption("QD");
  m.lbl_td_qq->set_caption("QQQQ");
  m.lbl_td_qv->set_caption("QV");
  print();

  // Widths 4 7 4 4 4 5 5 5 5 10 10 10; a cell as wide as its column runs into the next.
  const std::string want_row =
      "1.Pt"
      "     10 "
      "1234"
      "  55 "
      "  60 "
      "    0 "
      "    0 "
      "    0 "
      "    0 "
      "  0.000000 "
      "  0.000000 "
      "1.2345678901";
  const forms::PrintText* row = find(want_row);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->font.bold);
  const forms::PrintText* a = find(
      "   Messwert "
      "  QD "
      "QQQQ"
      "  QV ");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->font.bold);
  // The second header line follows at once, bold, then the rows.
  const forms::PrintText* b = at_line((a->y - 200) / 90 + 1);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->font.bold);
  EXPECT_EQ(row->y, a->y + 180);
  EXPECT_NE(at_line((a->y - 200) / 90 + 3), nullptr);  // point 2
  // The factor line: three texts joined by three and four blanks, too wide to be aligned.
  EXPECT_NE(find(dot_leader(m.lbl_bront_td_cal_fact->caption()) + m.txt_td_factor->text() + "   " +
                 m.txt_brontf_kc->text() + "    " + m.txt_brontf_kd->text()),
            nullptr);

  // Single points: indented headings and the expert columns.
  calib_regs[193] = 2;
  calib_regs[194] = 3;
  relayout();
  print();
  EXPECT_NE(find("    " + m.tab_exp_dens->caption()), nullptr);
  const forms::PrintText* v3 = find(
      m.lbl_cal_exp_v_3->caption() + "  " + m.txt_cal_exp_v_3->text() + " " +
      m.lbl_unit_exp_v_3->caption() + "        " + m.lbl_raw_exp_v_3->caption() + "  0.000000 ");
  ASSERT_NE(v3, nullptr);
  ASSERT_EQ(m.txt_cal_exp_v_3->text().size(), 5u);  // "0.300": two blanks make up width 7
  EXPECT_EQ(find(m.lbl_cal_exp_v_4->caption() + "  " + m.txt_cal_exp_v_4->text() + " " +
                 m.lbl_unit_exp_v_4->caption() + "        " + m.lbl_raw_exp_v_4->caption() +
                 "  0.000000 "),
            nullptr);
}

// The multi-point table in each language: every caption stands in its column, a caption wider
// than its column wrapped within it, and each piece that fits ends where the column's values end.
TEST_F(Report, MultiPointCaptionsStandOverTheirColumnsInEveryLanguage) {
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
    forms::TPrinter& prn = forms::Printer();
    const auto width = [&prn](const std::string& s, bool bold) {
      prn.font.bold = bold;
      return prn.text_width(s);
    };
    const std::vector<report_line> lines = report_lines(main_form::config_report_items(m), width);
    // What is printed is these lines, in order.
    const std::vector<forms::PrintText> t = texts();
    std::vector<std::string> printed, want;
    for (std::size_t i = 1; i < t.size(); ++i) printed.push_back(t[i].text);
    for (const report_line& l : lines)
      if (!l.text.empty()) want.push_back(l.text);
    ASSERT_EQ(printed, want);
    // No text on any line begins where the one before it ends.
    for (const report_line& l : lines)
      for (std::size_t i = 1; i < l.parts.size(); ++i)
        EXPECT_LT(l.parts[i - 1].at + rtl::utf8_length(l.parts[i - 1].text), l.parts[i].at)
            << l.text;

    std::size_t row1 = 0;
    while (row1 < lines.size() &&
           (lines[row1].parts.empty() || lines[row1].parts[0].text != "1.Pt"))
      ++row1;
    ASSERT_LT(row1, lines.size());
    ASSERT_GE(row1, c.caption_lines);
    EXPECT_FALSE(lines[row1 - c.caption_lines - 1].bold);
    // The right edge of each column: the value of point 1 (after its point label), the qualities,
    // the counters, the velocity and the raw values.
    const std::vector<report_part>& cells = lines[row1].parts;
    ASSERT_EQ(cells.size(), 12u);
    std::vector<std::size_t> edge;
    for (std::size_t i = 1; i < cells.size(); ++i)
      edge.push_back(cells[i].at + rtl::utf8_length(cells[i].text));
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
    // Each piece belongs to the column in which it begins; read from the top.
    std::vector<std::string> read(edge.size());
    for (std::size_t i = row1 - c.caption_lines; i < row1; ++i) {
      EXPECT_TRUE(lines[i].bold);
      for (const report_part& p : lines[i].parts) {
        std::size_t col = 0;
        while (col < edge.size() && p.at >= edge[col]) ++col;
        ASSERT_LT(col, edge.size()) << p.text;
        read[col] += (read[col].empty() ? "" : " ") + p.text;
        const std::size_t start = col == 0 ? 0 : edge[col - 1] + 1;
        const std::size_t end = p.at + rtl::utf8_length(p.text);
        if (end - p.at <= edge[col] - start) {
          EXPECT_EQ(end, edge[col]) << p.text;
        }
      }
    }
    EXPECT_EQ(read, captions);
  }
}

TEST_F(Report, NoPrinterShowsTheFailureAndPrintsNothing) {
  app.backend.printer_available = false;
  print();
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Plain);
  EXPECT_EQ(user.boxes()[0].text, "There is no default printer currently selected");
  EXPECT_TRUE(app.backend.print_ops.empty());
  // The next print, with a printer, works as ever.
  app.backend.printer_available = true;
  user.clear_boxes();
  print();
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(app.backend.print_ops.back().kind, PrintOp::End);
}

}  // namespace
