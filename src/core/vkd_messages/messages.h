#pragma once
// The texts the program shows outside its window captions, always in one language: German (0),
// English (1) or French (2).

#include <cstdint>
#include <string>

namespace vkd_messages {

struct msg_table_t {
  std::string msg_timeout;
  std::string msg_crc_error;
  std::string msg_no_connection;
  std::string msg_incompatible;
  std::string msg_fw_unsupported;
  std::string msg_params_read;
  std::string msg_params_written;
  std::string msg_range_prefix;
  std::string msg_range_and;
  std::string msg_range_end;
  std::string msg_bad_cfg_file;
  std::string msg_save_failed;
  std::string msg_export_is_config;
  std::string msg_online_failed;
  std::string msg_overwrite_params;
  std::string msg_sensor_mismatch;
  std::string msg_request_sent;
  std::string msg_fw_version;
  std::string msg_cfg_file_desc;
  std::string msg_cfg_save_title;
  std::string msg_cfg_filter;
  std::string msg_cfg_load_title;
  std::string msg_log_file_desc;
  std::string msg_path_unfit;
  std::string msg_cfg_print_title;
  std::string msg_cfg_print_header;
  std::string msg_if_connected;
  std::string msg_if_disconnected;
  std::string hdr_log_rc;
  std::string hdr_log_vm;
  std::string hdr_log_s1s2;
  std::string hdr_log_current;
  std::string hdr_log_ras;
  std::string hdr_log_ras_total;
  std::string hdr_log_noise;
  std::string msg_sensor_error;
  std::string msg_invalid_entry;
  std::string msg_sensor_adjust;
  bool operator==(const msg_table_t&) const = default;
};

extern msg_table_t msg_table;

// Ends the application title, the main window caption and the report title.
extern std::string sensor_suffix;

// The suffix of a sensor type; unknown types (negative, above 10) give the Granix one.
std::string sensor_suffix_for(std::int32_t sensor_type);

// Takes sensor_suffix from register 3192, then refills every slot for the language; a language
// outside 0..2 leaves the slots as they are.
void fill_msg_table(int language);

// msg_fw_version and the firmware version 1001 with two decimals and "." (630: "6.30"); empty
// before a unit has told its version.
std::string firmware_text();

}  // namespace vkd_messages
