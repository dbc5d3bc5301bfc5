#include "core/dp_util/report.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <iterator>
#include <sstream>

#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace dp_util {

using namespace image;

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

std::string today_text() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return rtl::format_date(rtl::locale_short_date_format(), today);
}

// The heading as it goes on the paper: the blanks that end the heading text give way, down to one,
// where the date would run past the printable width.
std::string fitted_heading(forms::TPrinter& prn) {
  std::string head = vkd_messages::msg_table.msg_cfg_print_header;
  const std::string date = today_text();
  const int room = prn.page_width() - line_x;
  while (room > 0 && head.size() >= 2 && head.ends_with("  ") && prn.text_width(head + date) > room)
    head.pop_back();
  return head + date;
}

}  // namespace

std::string report_heading() { return vkd_messages::msg_table.msg_cfg_print_header + today_text(); }

std::string dot_leader(const std::string& caption) {
  return rtl::utf8_substr(caption + " " + std::string(54, '.'), 0, 42) + " ";
}

namespace {

// Builds one printed line from the fields of its items, each a text with the blanks that pad it.
class line_builder {
 public:
  explicit line_builder(bool bold) { line_.bold = bold; }
  // Appends a field; its text without the padding is one part of the line. A text that would
  // begin right where the one before it ends (a text as wide as its column or wider) is moved on
  // by one blank, so that no two texts run into each other.
  line_builder& put(const std::string& field) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first != std::string::npos) {
      if (first == 0 && !line_.text.empty() && line_.text.back() != ' ') line_.text += ' ';
      const std::size_t last = field.find_last_not_of(' ');
      line_.parts.push_back(
          {rtl::utf8_length(line_.text) + first, field.substr(first, last - first + 1)});
    }
    line_.text += field;
    return *this;
  }
  report_line done() { return std::move(line_); }

 private:
  report_line line_;
};

// The cells of a line, each right-aligned in its width.
report_line cells_line(const std::vector<std::string>& texts,
                       std::initializer_list<std::pair<std::size_t, int>> cells, bool bold) {
  line_builder b(bold);
  for (auto [i, w] : cells) b.put(right_align(texts[i], w));
  return b.done();
}

// The pieces of a caption that each fit a column of width characters in the bold font, broken at
// its blanks; a word wider than the column stays whole. Nothing for an empty caption.
std::vector<std::string> wrapped(const std::string& caption, int width,
                                 const text_width_fn& measure) {
  const int room = measure(std::string(static_cast<std::size_t>(width), ' '), true);
  if (caption.find_first_not_of(' ') == std::string::npos) return {};
  if (measure(caption, true) <= room) return {caption};
  std::vector<std::string> pieces;
  std::istringstream words(caption);
  for (std::string word; words >> word;) {
    if (!pieces.empty() && measure(pieces.back() + " " + word, true) <= room)
      pieces.back() += " " + word;
    else
      pieces.push_back(word);
  }
  return pieces;
}

// The captions of the multi-point table over its columns: the first line holds the captions of the
// value and the three qualities, the second their units and the captions of the other columns.
// A caption wider than its column is wrapped within it; the pieces of every column stand at the
// foot of the captions, so the pieces of a column whose first line is free take that line, and
// only a column of more pieces than two adds lines above.
void table_header_lines(const std::vector<std::string>& t, const text_width_fn& measure,
                        std::vector<report_line>& out) {
  static constexpr int widths[] = {11, 4, 4, 4, 5, 5, 5, 5, 10, 10, 10};
  constexpr std::size_t columns = std::size(widths), upper = 4;
  std::vector<std::vector<std::string>> stacks(columns);
  std::size_t height = 2;
  for (std::size_t c = 0; c < columns; ++c) {
    if (c < upper) stacks[c] = wrapped(t[c], widths[c], measure);
    for (std::string& piece : wrapped(t[upper + c], widths[c], measure))
      stacks[c].push_back(std::move(piece));
    height = std::max(height, stacks[c].size());
  }
  for (std::size_t row = 0; row < height; ++row) {
    // The piece of each column on this line, if any; the line ends after its last piece.
    std::vector<const std::string*> on_line(columns, nullptr);
    std::size_t end = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t skip = height - stacks[c].size();
      if (row >= skip) {
        on_line[c] = &stacks[c][row - skip];
        end = c + 1;
      }
    }
    line_builder b(true);
    for (std::size_t c = 0; c < end; ++c)
      b.put(right_align(on_line[c] ? *on_line[c] : std::string(), widths[c]));
    out.push_back(b.done());
  }
}

// The lines of one item; bold for headings and the table captions.
void item_lines(const report_item& it, const text_width_fn& width, std::vector<report_line>& out) {
  const auto& t = it.texts;
  switch (it.kind) {
    case kind_t::heading:
      out.push_back(line_builder(true).put((it.indent ? "    " : "") + t[0]).done());
      return;
    case kind_t::item: {
      line_builder b(false);
      b.put(dot_leader(t[0])).put(right_align(t[1], 10));
      if (it.unit_blank) b.put(" ");
      out.push_back(b.put(t[2]).done());
      return;
    }
    case kind_t::tag:
      out.push_back(line_builder(false).put(dot_leader(t[0])).put(t[1]).done());
      return;
    case kind_t::factor: {
      // Factor, kc and kd joined by three and four blanks, right-aligned together.
      const std::string joined = t[1] + "   " + t[2] + "    " + t[3];
      const std::string aligned = right_align(joined, 10);
      const std::size_t pad =
          aligned.size() > joined.size() ? aligned.size() - joined.size() - 1 : 0;
      line_builder b(false);
      b.put(dot_leader(t[0]))
          .put(std::string(pad, ' ') + t[1])
          .put("   " + t[2])
          .put("    " + t[3]);
      if (aligned.size() > joined.size()) b.put(" ");
      out.push_back(b.done());
      return;
    }
    case kind_t::point:
      out.push_back(line_builder(false)
                        .put(t[0])
                        .put("  ")
                        .put(right_align(t[1], 10))
                        .put(t[2])
                        .put("     ")
                        .put(t[3])
                        .put("  ")
                        .put(right_align(t[4], 10))
                        .done());
      return;
    case kind_t::expert:
      out.push_back(line_builder(false)
                        .put(t[0])
                        .put(right_align(t[1], 7))
                        .put(t[2])
                        .put("        ")
                        .put(t[3])
                        .put(right_align(t[4], 10))
                        .done());
      return;
    case kind_t::table_header: table_header_lines(t, width, out); return;
    case kind_t::table_row:
      out.push_back(cells_line(t,
                               {{0, 4},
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
                                {11, 10}},
                               false));
      return;
  }
}

}  // namespace

std::vector<report_line> report_lines(const std::vector<report_item>& items,
                                      const text_width_fn& width) {
  std::vector<report_line> out;
  for (const report_item& it : items) item_lines(it, width, out);
  return out;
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
    prn.text_out(line_x, heading_y, fitted_heading(prn));
    line_place place{std::max(line_pitch, prn.text_height("Xg")), prn.page_height(), 1};
    const text_width_fn width = [&prn](const std::string& text, bool bold) {
      prn.font.bold = bold;
      prn.font.underline = false;
      return prn.text_width(text);
    };
    for (const report_line& line : report_lines(items, width))
      print_line(prn, place, n, line.text, line.bold);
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
