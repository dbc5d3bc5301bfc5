/*
 * Searches the recorded print operations for drawn texts and checks the layout of report lines.
 * Positions in report lines count characters, so widths are taken with utf8_length rather than in
 * bytes.
 */
#include "support/printed.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace support {

using dp_util::report_line;
using dp_util::report_part;
using headless::PrintOp;

std::string today_text() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return rtl::format_date(rtl::locale_short_date_format(), t);
}

std::vector<forms::PrintText> printed_texts(const headless::HeadlessBackend& b) {
  std::vector<forms::PrintText> v;
  for (const PrintOp& op : b.print_ops)
    if (op.kind == PrintOp::Text) v.push_back(op.text);
  return v;
}

const forms::PrintText* printed_at_line(const headless::HeadlessBackend& b, int n) {
  for (const PrintOp& op : b.print_ops)
    if (op.kind == PrintOp::Text && op.text.y == 200 + 90 * n) return &op.text;
  return nullptr;
}

const forms::PrintText* printed(const headless::HeadlessBackend& b, const std::string& text) {
  for (const PrintOp& op : b.print_ops)
    if (op.kind == PrintOp::Text && op.text.text == text) return &op.text;
  return nullptr;
}

dp_util::text_width_fn printer_width() {
  return [](const std::string& s, bool bold) {
    forms::TPrinter& prn = forms::Printer();
    // Bold stays set on the shared printer after the call, so each measurement sets it anew.
    prn.font.bold = bold;
    return prn.text_width(s);
  };
}

std::size_t first_point_line(const std::vector<report_line>& lines) {
  std::size_t row1 = 0;
  while (row1 < lines.size() && (lines[row1].parts.empty() || lines[row1].parts[0].text != "1.Pt"))
    ++row1;
  return row1;
}

std::vector<std::string> captions_over_columns(const std::vector<report_line>& lines,
                                               std::size_t row1, std::size_t caption_lines) {
  // The right edge of each column: the value of point 1 (after its point label), the qualities,
  // the counters, the velocity and the raw values.
  const std::vector<report_part>& cells = lines.at(row1).parts;
  EXPECT_EQ(cells.size(), 12u);
  std::vector<std::size_t> edge;
  for (std::size_t i = 1; i < cells.size(); ++i)
    edge.push_back(cells[i].at + rtl::utf8_length(cells[i].text));
  std::vector<std::string> read(edge.size());
  // The subtraction is unsigned, so caption_lines must not exceed row1.
  for (std::size_t i = row1 - caption_lines; i < row1; ++i) {
    EXPECT_TRUE(lines[i].bold) << lines[i].text;
    for (const report_part& p : lines[i].parts) {
      std::size_t col = 0;
      while (col < edge.size() && p.at >= edge[col]) ++col;
      if (col == edge.size()) {
        ADD_FAILURE() << p.text << ": right of the last column";
        continue;
      }
      read[col] += (read[col].empty() ? "" : " ") + p.text;
      // A column starts one blank after the previous edge. With edges 14 and 20 it starts at 15
      // and is 5 wide: a 4-character piece at 16 fits and must end at 20, while a wider piece is
      // not checked for alignment.
      const std::size_t start = col == 0 ? 0 : edge[col - 1] + 1;
      const std::size_t end = p.at + rtl::utf8_length(p.text);
      if (end - p.at <= edge[col] - start) {
        EXPECT_EQ(end, edge[col]) << p.text;
      }
    }
  }
  return read;
}

void expect_texts_apart(const std::vector<report_line>& lines) {
  // The strict comparison demands a gap: after 5 characters at position 10, the next text may
  // begin at 16 at the earliest.
  for (const report_line& l : lines)
    for (std::size_t i = 1; i < l.parts.size(); ++i)
      EXPECT_LT(l.parts[i - 1].at + rtl::utf8_length(l.parts[i - 1].text), l.parts[i].at) << l.text;
}

}  // namespace support
