#pragma once
// The program's global data: the register images of the connected unit, the link settings, the
// state flags and the constant tables. Read and written directly by every module, on the one
// user-interface thread.

#include <array>
#include <cstdint>
#include <string>

#include "core/image/registers.h"

namespace image {

// The port choices of the main window; the unit's address is the link's.
struct link_settings_t {
  std::int32_t com_index = 0;   // the port is COM com_index+1
  std::int32_t baud_index = 1;  // into baud_table
};
extern link_settings_t link_settings;

extern bool port_open;
extern bool params_valid;
extern std::int32_t calib_length;  // 0 until a unit was identified, then 341
extern std::string decimal_sep;    // one character, the locale's
extern std::string log_file_name;
extern std::int32_t log_rate_index;
extern std::int32_t log_countdown;
extern bool log_write_header;
extern bool log_new_run;
extern std::string exec_file_name;

inline constexpr std::array<std::int32_t, 4> baud_table{4800, 9600, 19200, 38400};
inline constexpr const char* field_sep = "|";
inline constexpr const char* export_sep = ";";
inline constexpr const char* crlf = "\r\n";
inline constexpr const char* log_placeholder = "-----";
inline constexpr const char* settings_file_name = "GNX_CONFIG.CFG";

// Resets every image, flag, counter and string to its load-time state (zero or empty).
void reset_shared_data();

}  // namespace image
