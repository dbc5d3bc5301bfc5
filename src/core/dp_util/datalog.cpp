#include "core/dp_util/datalog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/files.h"
#include "platform/rtl/text.h"

namespace dp_util {

using namespace image;

std::function<std::tm()> log_clock;

std::tm log_now() {
  if (log_clock) return log_clock();
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&now, &t);
  return t;
}

std::string log_date_time(const std::tm& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d;%02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

std::string log_day_file_name(const std::string& file_name, const std::tm& date) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "_%02d%02d%02d", (date.tm_year + 1900) % 100, date.tm_mon + 1,
                date.tm_mday);
  // A dot in a folder name is no extension.
  const std::size_t slash = file_name.rfind('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = file_name.rfind('.');
  if (dot == std::string::npos || dot < name_start) dot = file_name.size();
  return file_name.substr(0, dot) + stamp + file_name.substr(dot);
}

std::string empty_log_fields(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(";") + log_placeholder;
  return s;
}

std::string reg_to_chars(std::int32_t value) {
  std::string s;
  rtl::utf8_append(s, rtl::cp1252_to_char(static_cast<unsigned char>((value >> 8) & 0xFF)));
  rtl::utf8_append(s, rtl::cp1252_to_char(static_cast<unsigned char>(value & 0xFF)));
  return s;
}

std::string device_info_text() {
  const auto L = [](int reg) { return live_regs[reg - live_base]; };
  std::string s = ";FW:" + format_scaled_dot(L(1001), 2);
  for (int n = 0; n < 3; ++n)
    s += "/FWT-S" + std::to_string(n + 1) + ":" + std::to_string(L(1006 + n));
  for (int n = 0; n < 3; ++n)
    s += "/FWVer-S" + std::to_string(n + 1) + ":" + format_scaled(L(1018 + n), 2);
  // Serial numbers: register pairs 1042-1043, 1044-1045, 1046-1047.
  for (int n = 0; n < 3; ++n)
    s += "/Nr-S" + std::to_string(n + 1) + ":" + std::to_string(get_live32(42 + 2 * n));
  for (int n = 0; n < 3; ++n)
    s += "/Rev-S" + std::to_string(n + 1) + ":" + reg_to_chars(L(1058 + n));
  return s;
}

namespace {

// The header slot of the sensor type in register 3192; empty for a type without one.
std::string log_header_by_type(std::int32_t type) {
  const vkd_messages::msg_table_t& m = vkd_messages::msg_table;
  switch (type) {
    case 0:
    case 7: return m.hdr_log_rc;
    case 1: return m.hdr_log_ras_total;
    case 2: return m.hdr_log_ras;
    case 3: return m.hdr_log_vm;
    case 4: return m.hdr_log_s1s2;
    case 5:
    case 6: return m.hdr_log_current;
    case 8:
    case 9:
    case 10: return m.hdr_log_noise;
    default: return {};
  }
}

// Opens the day's file for appending, creating it when it does not exist yet (then
// log_write_header is set). -1 with the failure text in err.
int open_day_file(const std::string& path, std::string& err) {
  // O_APPEND: every write goes to the end, so what the file holds is never touched.
  int fd = rtl::open_to_write(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
  if (fd >= 0) {
    log_write_header = true;
    return fd;
  }
  // A pipe or a device in its place is refused at once.
  if (errno == EEXIST) fd = rtl::open_to_write(path, O_WRONLY | O_APPEND);
  if (fd < 0) err = rtl::io_error_text(errno, true);
  return fd;
}

}  // namespace

bool append_log_line(const std::string& file_name, const std::string& row) {
  const std::string path = log_day_file_name(file_name, log_now());
  std::string err;
  const int fd = open_day_file(path, err);
  if (fd >= 0) {
    if (log_write_header) {
      log_write_header = false;
      log_new_run = false;
      const std::string header =
          log_header_by_type(sensor_type()) + ";" + device_info_text() + crlf;
      err = rtl::write_all(fd, rtl::utf8_to_cp1252(header));
    }
    if (err.empty()) {
      std::string line = row;
      if (log_new_run) {
        log_new_run = false;
        line = crlf + line;
      }
      err = rtl::write_all(fd, rtl::utf8_to_cp1252(line));
    }
    if (::close(fd) != 0 && err.empty()) err = rtl::io_error_text(errno, true);
  }
  if (err.empty()) return true;
  show_plain_box(err);
  return false;
}

}  // namespace dp_util
