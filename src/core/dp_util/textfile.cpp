/*
 * Writes UTF-8 text out as Windows-1252 and starts external programs; a failed write is shown in a
 * box, a failed start is passed over silently.
 */
#include "core/dp_util/textfile.h"

#include "core/dp_util/boxes.h"
#include "platform/process/process.h"
#include "platform/rtl/files.h"
#include "platform/rtl/text.h"

namespace dp_util {

bool write_text_file(const std::string& file_name, const std::string& content) {
  const std::string err = rtl::write_file_bytes(file_name, rtl::utf8_to_cp1252(content));
  if (err.empty()) return true;
  show_plain_box(err);
  return false;
}

void run_program(const std::string& path, const std::vector<std::string>& params,
                 const std::string& folder, bool wait) {
  std::string dir = folder;
  if (dir.empty()) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept, so "/prog" gives "/" and not an empty folder; a path without a slash
    // leaves dir empty.
    if (slash != std::string::npos) dir = path.substr(0, slash + 1);
  }
  const process::start_result r = process::start(path, params, dir);
  if (r.pid < 0) return;
  if (wait)
    process::wait_for_exit(r.pid);
  else
    process::release(r.pid);
}

}  // namespace dp_util
