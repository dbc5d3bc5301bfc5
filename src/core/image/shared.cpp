#include "core/image/shared.h"

namespace image {

reg_image live_regs{};
reg_image param_regs{};
reg_image calib_regs{};
reg_image raw_regs{};
link_settings_t link_settings{};
bool port_open = false;
bool params_valid = false;
std::int32_t calib_length = 0;
std::string decimal_sep;
std::string log_file_name;
std::int32_t log_rate_index = 0;
std::int32_t log_countdown = 0;
bool log_write_header = false;
bool log_new_run = false;
std::string exec_file_name;

void reset_shared_data() {
  live_regs.fill(0);
  param_regs.fill(0);
  calib_regs.fill(0);
  raw_regs.fill(0);
  // The member initialisers apply here, so baud index and device address return to 1, not 0.
  link_settings = link_settings_t{};
  port_open = false;
  params_valid = false;
  calib_length = 0;
  // Until this is set again, format_scaled writes its digits without a separator.
  decimal_sep.clear();
  log_file_name.clear();
  log_rate_index = 0;
  log_countdown = 0;
  log_write_header = false;
  log_new_run = false;
  exec_file_name.clear();
}

}  // namespace image
