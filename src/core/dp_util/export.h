#pragma once
// The CSV list of the configuration written beside each saved configuration file: the items of
// the configuration report in its order, ";"-separated, unquoted, each line ending in CR LF.

#include <string>
#include <vector>

#include "core/dp_util/report.h"

namespace dp_util {

// label;value;unit CR LF
void export_line(const std::string& label, const std::string& value, const std::string& unit,
                 std::string& line);
// label;value;unit;raw label;raw value CR LF
void export_point_line(const std::string& label, const std::string& value, const std::string& unit,
                       const std::string& raw_label, const std::string& raw_value,
                       std::string& line);

// The whole list of the report's items (UTF-8; the file is written in Windows-1252). Replaces
// what text held.
void build_config_export(const std::vector<report_item>& items, std::string& text);

}  // namespace dp_util
