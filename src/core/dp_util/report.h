#pragma once
// The configuration report: the printed items the main window shows, page by page in
// the order of its tabs. The same items, in the same order, make up the CSV export. The window
// hands its items in; nothing here reads a control.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dp_util {

// One line of the report with the texts of its controls as the main window shows them (caption,
// value, unit and the like). No value is formatted here.
struct report_item {
  enum class kind_t {
    heading,       // texts: caption
    item,          // texts: label, value, unit (empty without a unit)
    tag,           // texts: label, value
    factor,        // texts: label, factor, kc, kd
    point,         // texts: label, value, unit, raw label, raw value (flow calibration tables)
    expert,        // texts: as point (density and velocity points)
    table_header,  // texts: the captions of lbl_td_messw, _qd, _qq, _qv, _unit, _perc_1.._3,
                   //        _nd, _nq, _nv, _ntot, _vel, _raw_d, _raw_q
    table_row,     // texts: the twelve cells of one point of the multi-point table
  };
  kind_t kind;
  std::vector<std::string> texts;
  bool indent = false;        // heading: four blanks before the caption on paper
  bool unit_blank = false;    // item: one blank between value and unit on paper
  bool unit_exported = true;  // item: the unit also goes into the export
};

// The report heading text followed by today's date in the locale's short date format.
std::string report_heading();

// The caption, one blank and full stops, cut to 42 characters, then one blank: always 43.
std::string dot_leader(const std::string& caption);

// One text of an item on a printed line: where it begins (characters from the line's start) and
// the text itself, without the blanks that pad it.
struct report_part {
  std::size_t at;
  std::string text;
};

// One printed line and the texts of the items on it, left to right.
struct report_line {
  std::string text;
  bool bold = false;
  std::vector<report_part> parts;
};

// The width of a text on the printed page in the report's font, bold or regular.
using text_width_fn = std::function<int(const std::string& text, bool bold)>;

// The printed lines of the items, in order, one or more per item.
std::vector<report_line> report_lines(const std::vector<report_item>& items,
                                      const text_width_fn& width);

// Prints the report of these items on the default printer, no dialog. A failure of the printer
// is shown in a plain box and ends the report.
void print_config(const std::vector<report_item>& items);

}  // namespace dp_util
