#pragma once
// The daily data log: one file a calendar day beside the chosen log file name, a header line
// naming the columns of the sensor type and the identity of the unit, then the rows the live
// windows hand over.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace dp_util {

// The local date and time of the log: the day file's date and the first two fields of every
// row. Tests put a clock of their own here; empty means the system clock.
extern std::function<std::tm()> log_clock;
std::tm log_now();

// The first two fields of a row, whatever the locale: "05.03.2019;14:07:09".
std::string log_date_time(const std::tm& t);

// The day's file of a log file name: the name without its extension, "_", yymmdd, then the
// extension (from the last "." of the last path component on). "" gives "_yymmdd".
std::string log_day_file_name(const std::string& file_name, const std::tm& date);

// Appends Row (a whole line ending in CR LF) to the day's file of FileName, creating it with
// its header line. True when the row was written; else the reason has been shown in a plain box.
[[nodiscard]] bool append_log_line(const std::string& file_name, const std::string& row);

// N times ";" + log_placeholder; empty for N of 0 or less.
std::string empty_log_fields(int n);

// ";FW:6.30/FWT-S1:..." from live_regs: firmware, sensor firmware types and versions, serial
// numbers and hardware revisions of the three sensors.
std::string device_info_text();

// Two characters, the codes of bits 8..15 and then bits 0..7, as Windows-1252 codes without
// translation (a zero byte gives the character with code 0).
std::string reg_to_chars(std::int32_t value);

}  // namespace dp_util
