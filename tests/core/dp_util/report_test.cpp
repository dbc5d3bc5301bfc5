#include "core/dp_util/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dp_util/export.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/text.h"
#include "support/headless.h"
#include "support/printed.h"

using namespace dp_util;
using headless::PrintOp;
using vkd_messages::msg_table;
using kind_t = report_item::kind_t;

namespace {

std::string dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A caption of up to 41 characters is followed by a blank, 41 minus its length in dots, and
// another blank: "1.4 Kommastelle" has 15 characters, so 26 dots follow and 15 + 1 + 26 + 1 = 43.
// At 42 only one blank fits, and longer captions are cut to 42, so the value starts at the same
// column whatever the caption.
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

// The items as the main window hands them in.
report_item heading(const std::string& caption, bool indent = false) {
  report_item it{kind_t::heading, {caption}};
  it.indent = indent;
  return it;
}
report_item item(const std::string& label, const std::string& value, const std::string& unit,
                 bool unit_blank = false) {
  report_item it{kind_t::item, {label, value, unit}};
  it.unit_blank = unit_blank;
  return it;
}
report_item tag(const std::string& label, const std::string& value) {
  return {kind_t::tag, {label, value}};
}

const std::string point_label = "2.3. Punkt 3", raw_label = "Rohwert";
const std::string exp_label = "3. Geschwindigkeit", exp_raw = "Rohwert v";

// A heading of every kind of line but the multi-point table's: the tag, values with and without
// a unit, with the unit after a blank, a calibration point, the factors and an expert point.
const std::vector<report_item> value_lines = {
    heading("Messbereich"),
    tag("1.1 Name", "PROD. 0001"),
    item("1.5 Messbereichsanfang", "0", "[mA]"),
    item("1.7 Filterwert", "1.0", "[s]"),
    heading("Kalibrierung"),
    {kind_t::point, {point_label, "0.3", "[%]", raw_label, "0.000000"}},
    {kind_t::factor, {"2.3. Kalibrierfaktor Kk (Ke, Kd)", "1.00", "1.000", "1.000"}},
    heading("Alarm"),
    item("2.1.3 Verzögerung", "1.0", "[s]", true),
    heading("Dichte", true),
    {kind_t::expert, {exp_label, "0.300", "[m/s]", exp_raw, "0.000000"}},
    heading("System"),
    item("7.5. Baudrate", "9600", ""),
};

// The multi-point table's captions in the order of report_item::table_header.
std::vector<std::string> table_header(const std::vector<std::string>& upper,
                                      const std::vector<std::string>& units,
                                      const std::vector<std::string>& lower) {
  std::vector<std::string> t = upper;
  t.insert(t.end(), units.begin(), units.end());
  t.insert(t.end(), lower.begin(), lower.end());
  return t;
}
report_item table_row(int point) {
  const std::string n = std::to_string(point);
  return {kind_t::table_row,
          {n + ".Pt", n + "0", "55", "60", "65", "0", "0", "0", "0", "0.000000", "0.000000",
           "0.000000"}};
}

// The report on the pretend printer alone, the heading in German.
class Report : public ::testing::Test {
 protected:
  void SetUp() override { vkd_messages::fill_msg_table(0); }
  void print(const std::vector<report_item>& items) {
    app.backend.print_ops.clear();
    print_config(items);
  }
  std::vector<forms::PrintText> texts() const { return support::printed_texts(app.backend); }
  const forms::PrintText* at_line(int n) const { return support::printed_at_line(app.backend, n); }
  const forms::PrintText* find(const std::string& text) const {
    return support::printed(app.backend, text);
  }
  headless::HeadlessApp app;
};

TEST_F(Report, OneJobOnePageHeadingThenEveryItemNinetyUnitsApart) {
  const std::string date_before = support::today_text();
  print(value_lines);
  const std::string date_after = support::today_text();
  EXPECT_TRUE(app.backend.boxes.empty());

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
  build_config_export(value_lines, list);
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
  EXPECT_EQ(t[1].text, "Messbereich");
  EXPECT_EQ(t[2].text, dot_leader("1.1 Name") + "PROD. 0001");
  EXPECT_NE(find(dot_leader("1.5 Messbereichsanfang") + blanks(9) + "0 [mA]"), nullptr);
  EXPECT_NE(find(dot_leader("1.7 Filterwert") + blanks(7) + "1.0 [s]"), nullptr);
  EXPECT_NE(find(dot_leader("2.1.3 Verzögerung") + blanks(7) + "1.0  [s]"), nullptr);
  EXPECT_NE(find(dot_leader("7.5. Baudrate") + blanks(6) + "9600 "), nullptr);
  // A calibration point: label, two blanks, value in 10, unit, five blanks, raw label, two
  // blanks, raw value in 10.
  EXPECT_NE(
      find(point_label + "  " + blanks(7) + "0.3 [%]     " + raw_label + "  " + "  0.000000 "),
      nullptr);
}

// 90 units a line up to about 600 units per inch; a finer printer spaces the lines by the
// font's height (10 points: 10/72 inch), so that they do not overprint.
TEST_F(Report, FinerPrintersSpaceTheLinesByTheFontHeight) {
  struct Case {
    int dpi, pitch;
  };
  for (const Case c : {Case{300, 90}, Case{600, 90}, Case{1200, 1200 * 10 / 72}}) {
    SCOPED_TRACE(c.dpi);
    app.backend.printer_dpi = c.dpi;
    print(value_lines);
    const std::vector<forms::PrintText> t = texts();
    ASSERT_EQ(t.size(), value_lines.size() + 1);
    EXPECT_EQ(t[0].y, 180);
    for (std::size_t i = 1; i < t.size(); ++i)
      EXPECT_EQ(t[i].y, 200 + c.pitch * static_cast<int>(i)) << t[i].text;
  }
}

TEST_F(Report, ValueColumnEdgeCases) {
  print({
      heading(""),  // an empty heading keeps its line
      tag("1.1 Name", "PROD. 0001"),
      item("1.5 Messbereichsanfang", "1234567890", "[mA]"),  // as wide as the column
      item("1.6 Messbereichsende", "-12345678901", "[mA]"),  // wider
      item("2.1.5 Arbeitsmodus", "", ""),                    // nothing selected
  });
  EXPECT_EQ(at_line(1), nullptr);
  ASSERT_NE(at_line(2), nullptr);
  EXPECT_EQ(at_line(2)->text, dot_leader("1.1 Name") + "PROD. 0001");
  // A value as wide as its column or wider keeps one blank before the unit.
  EXPECT_NE(find(dot_leader("1.5 Messbereichsanfang") + "1234567890 [mA]"), nullptr);
  EXPECT_NE(find(dot_leader("1.6 Messbereichsende") + "-12345678901 [mA]"), nullptr);
  EXPECT_NE(find(dot_leader("2.1.5 Arbeitsmodus") + blanks(11)), nullptr);
}

TEST_F(Report, MultiPointTableFactorAndExpertLines) {
  const std::string row1[] = {"1.Pt", "10", "1234", "55",       "60",       "0",
                              "0",    "0",  "0",    "0.000000", "0.000000", "1.2345678901"};
  const std::string factor_label = "2.3. Kalibrierfaktor Kk (Ke, Kd)";
  print({
      {kind_t::factor, {factor_label, "1.00", "1.000", "1.000"}},
      {kind_t::table_header,
       table_header({"Messwert", "QD", "QQQQ", "QV"}, {"[kg/h]", "[%]", "[%]", "[%]"},
                    {"nD", "nQ", "nV", "nTotal", "V [m/s]", "Rohwert D", "Rohwert Q"})},
      {kind_t::table_row, {std::begin(row1), std::end(row1)}},
      table_row(2),
      heading("Dichte", true),
      {kind_t::expert, {exp_label, "0.300", "[m/s]", exp_raw, "0.000000"}},
  });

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
  EXPECT_NE(find(dot_leader(factor_label) + "1.00   1.000    1.000"), nullptr);

  // Single points: indented headings and the expert columns; "0.300": two blanks make up width 7.
  EXPECT_NE(find("    Dichte"), nullptr);
  EXPECT_NE(find(exp_label + "  0.300 [m/s]        " + exp_raw + "  0.000000 "), nullptr);
}

// The multi-point table in German and French: every caption stands in its column, a caption
// wider than its column wrapped within it, and each piece that fits ends where the column's
// values end.
TEST_F(Report, MultiPointCaptionsStandOverTheirColumns) {
  struct Case {
    const char* name;
    std::vector<std::string> upper, lower;
    std::size_t caption_lines;
  };
  const Case cases[] = {
      {"fits",
       {"Messwert", "QD", "QQ", "QV"},
       {"nD", "nQ", "nV", "nTotal", "V [m/s]", "Rohwert D", "Rohwert Q"},
       2},
      // "Valeur moyenne" is wider than its column of 11 and takes a line above the others.
      {"wrapped",
       {"Valeur moyenne", "QD", "QQ", "QV"},
       {"nD", "nQ", "nV", "nTotal", "V [m/s]", "Valeur brute D", "Valeur brute Q"},
       3},
  };
  const std::vector<std::string> units = {"[kg/h]", "[%]", "[%]", "[%]"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<report_item> items = {
        item("2.6. Q-Schwelle", "50", "[%]"),
        {kind_t::table_header, table_header(c.upper, units, c.lower)},
        table_row(1),
        table_row(2),
    };
    print(items);
    const std::vector<report_line> lines = report_lines(items, support::printer_width());
    // What is printed is these lines, in order.
    const std::vector<forms::PrintText> t = texts();
    std::vector<std::string> printed, want;
    for (std::size_t i = 1; i < t.size(); ++i) printed.push_back(t[i].text);
    for (const report_line& l : lines)
      if (!l.text.empty()) want.push_back(l.text);
    ASSERT_EQ(printed, want);
    support::expect_texts_apart(lines);

    const std::size_t row1 = support::first_point_line(lines);
    ASSERT_LT(row1, lines.size());
    ASSERT_EQ(row1, c.caption_lines + 1);
    EXPECT_FALSE(lines[row1 - c.caption_lines - 1].bold);
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < units.size(); ++i) captions.push_back(c.upper[i] + " " + units[i]);
    captions.insert(captions.end(), c.lower.begin(), c.lower.end());
    EXPECT_EQ(support::captions_over_columns(lines, row1, c.caption_lines), captions);
  }
}

TEST_F(Report, NoPrinterShowsTheFailureAndPrintsNothing) {
  app.backend.printer_available = false;
  print(value_lines);
  ASSERT_EQ(app.backend.boxes.size(), 1u);
  EXPECT_EQ(app.backend.boxes[0].kind, forms::MsgKind::Plain);
  EXPECT_EQ(app.backend.boxes[0].text, "There is no default printer currently selected");
  EXPECT_TRUE(app.backend.print_ops.empty());
  // The next print, with a printer, works as ever.
  app.backend.printer_available = true;
  app.backend.boxes.clear();
  print(value_lines);
  EXPECT_TRUE(app.backend.boxes.empty());
  EXPECT_EQ(app.backend.print_ops.back().kind, PrintOp::End);
}

}  // namespace
