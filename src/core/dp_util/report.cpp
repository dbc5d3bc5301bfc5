#include "core/dp_util/report.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace dp_util {

namespace {

using kind_t = report_item::kind_t;

// Device units of the printer. 90 units hold a line of 10-point text up to about 600 units per
// inch; finer printers take the font's line height instead, so lines never overprint.
constexpr int line_x = 300;
constexpr int heading_y = 180;
constexpr int line_y0 = 200;
constexpr int line_pitch = 90;

// Where the lines of the report go: the pitch for the printer at hand and, once the first page is
// full, the line that opened the current page.
struct line_place {
  int pitch = line_pitch;
  int page_height = 0;  // printable height; 0: unknown, no page breaks
  int first = 1;        // number of the first line on the current page
};

// Draws text at line n unless it is empty, bold or regular; n advances in any case. A line below
// the paper's end begins a new page.
void print_line(forms::TPrinter& canvas, line_place& place, int& n, const std::string& text,
                bool bold) {
  canvas.font.bold = bold;
  canvas.font.italic = false;
  canvas.font.underline = false;
  int y = line_y0 + place.pitch * (n - place.first + 1);
  // A line that would run off the paper opens the next page, at the height of the first line.
  if (place.page_height > 0 && n > place.first && y + place.pitch > place.page_height) {
    canvas.new_page();
    place.first = n;
    y = line_y0 + place.pitch;
  }
  if (!text.empty()) canvas.text_out(line_x, y, text);
  ++n;
}

}  // namespace

std::string report_heading() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return vkd_messages::msg_table.msg_cfg_print_header +
         rtl::format_date(rtl::locale_short_date_format(), today);
}

std::string dot_leader(const std::string& caption) {
  return rtl::utf8_substr(caption + " " + std::string(54, '.'), 0, 42) + " ";
}

std::vector<std::string> report_lines(const report_item& it) {
  const auto& t = it.texts;
  auto joined = [&](std::initializer_list<std::pair<std::size_t, int>> cells) {
    std::string s;
    for (auto [i, w] : cells) s += right_align(t[i], w);
    return s;
  };
  switch (it.kind) {
    case kind_t::heading: return {(it.indent ? "    " : "") + t[0]};
    case kind_t::item:
      return {dot_leader(t[0]) + right_align(t[1], 10) + (it.unit_blank ? " " : "") + t[2]};
    case kind_t::tag: return {dot_leader(t[0]) + t[1]};
    case kind_t::factor:
      return {dot_leader(t[0]) + right_align(t[1] + "   " + t[2] + "    " + t[3], 10)};
    case kind_t::point:
      return {t[0] + "  " + right_align(t[1], 10) + t[2] + "     " + t[3] + "  " +
              right_align(t[4], 10)};
    case kind_t::expert:
      return {t[0] + right_align(t[1], 7) + t[2] + "        " + t[3] + right_align(t[4], 10)};
    case kind_t::table_header:
      return {joined({{0, 11}, {1, 4}, {2, 4}, {3, 4}}), joined({{4, 11},
                                                                 {5, 4},
                                                                 {6, 4},
                                                                 {7, 4},
                                                                 {8, 5},
                                                                 {9, 5},
                                                                 {10, 5},
                                                                 {11, 5},
                                                                 {12, 10},
                                                                 {13, 10},
                                                                 {14, 10}})};
    case kind_t::table_row:
      return {joined({{0, 4},
                      {1, 7},
                      {2, 4},
                      {3, 4},
                      {4, 4},
                      {5, 5},
                      {6, 5},
                      {7, 5},
                      {8, 5},
                      {9, 10},
                      {10, 10},
                      {11, 10}})};
  }
  return {};
}

void print_config(const std::vector<report_item>& items) {
  forms::TPrinter& prn = forms::Printer();
  try {
    prn.orientation = forms::TPrinterOrientation::poPortrait;
    prn.title = vkd_messages::msg_table.msg_cfg_print_title;
    int n = 1;
    prn.begin_doc();
    prn.font.name = "courier new";
    prn.font.size = 10;
    prn.font.bold = true;
    prn.font.italic = false;
    prn.font.underline = true;
    prn.text_out(line_x, heading_y, report_heading());
    line_place place{std::max(line_pitch, prn.text_height("Xg")), prn.page_height(), 1};
    // Headings and the table captions bold.
    for (const report_item& it : items) {
      const bool bold = it.kind == kind_t::heading || it.kind == kind_t::table_header;
      for (const std::string& line : report_lines(it)) print_line(prn, place, n, line, bold);
    }
    prn.end_doc();
  } catch (const std::exception& e) {
    // A job that was begun is abandoned rather than sent half-built.
    try {
      prn.abort();
    } catch (const std::exception&) {
    }
    show_plain_box(e.what());
  }
}

}  // namespace dp_util
