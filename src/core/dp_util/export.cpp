/*
 * Turns the report's items into one CSV text. build_config_export starts the text with the dated
 * heading, then formats each item by its kind into line and appends it. Every line goes through
 * joined, which sets the separators and the line end.
 */
#include "core/dp_util/export.h"

#include <vector>

#include "core/dp_util/report.h"
#include "core/image/shared.h"

namespace dp_util {

using namespace image;

namespace {

std::string joined(const std::vector<std::string>& fields) {
  std::string s;
  // Empty fields keep their separators, so the columns hold their place: "A", "", "" becomes "A;;"
  // and the line end.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) s += export_sep;
    s += fields[i];
  }
  return s + crlf;
}

}  // namespace

void export_line(const std::string& label, const std::string& value, const std::string& unit,
                 std::string& line) {
  line = joined({label, value, unit});
}

void export_point_line(const std::string& label, const std::string& value, const std::string& unit,
                       const std::string& raw_label, const std::string& raw_value,
                       std::string& line) {
  line = joined({label, value, unit, raw_label, raw_value});
}

void build_config_export(const std::vector<report_item>& items, std::string& text) {
  using kind_t = report_item::kind_t;
  export_line(report_heading(), "", "", text);
  std::string line;
  for (const report_item& it : items) {
    const auto& t = it.texts;
    switch (it.kind) {
      case kind_t::heading: export_line(t[0], "", "", line); break;
      case kind_t::item:
        export_line(t[0], t[1], it.unit_exported ? t[2] : std::string(), line);
        break;
      case kind_t::tag: export_line(t[0], t[1], "", line); break;
      // A factor item has four texts, so the fifth field is an empty literal; t[4] would read past
      // the end.
      case kind_t::factor: export_point_line(t[0], t[1], t[2], t[3], "", line); break;
      case kind_t::point:
      case kind_t::expert: export_point_line(t[0], t[1], t[2], t[3], t[4], line); break;
      // The leading empty field stands over the first cell of the rows, which makes twelve fields
      // as in a table_row.
      case kind_t::table_header:
        // One line for both printed header lines; the unit and counter captions stay out.
        line = joined({"", t[0], t[1], t[2], t[3], t[8], t[9], t[10], t[11], t[12], t[13], t[14]});
        break;
      case kind_t::table_row: line = joined(t); break;
    }
    text += line;
  }
}

}  // namespace dp_util
