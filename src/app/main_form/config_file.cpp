// The configuration file commands: save (with the CSV list beside it), load, and the printed
// report.

#include <filesystem>
#include <system_error>

#include "app/main_form/main_form.h"
#include "app/main_form/report_rows.h"
#include "core/dp_util/boxes.h"
#include "core/dp_util/config_format.h"
#include "core/dp_util/container.h"
#include "core/dp_util/entry.h"
#include "core/dp_util/export.h"
#include "core/dp_util/report.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "platform/rtl/files.h"
#include "platform/rtl/text.h"

namespace main_form {

using namespace dp_util;
using namespace image;
using vkd_messages::msg_table;

namespace {

namespace fs = std::filesystem;

std::string current_dir() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

// Dialogs give full paths; a relative one is taken against the current folder now, before the
// folder changes.
std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.string();
}

// The chosen file's folder becomes the current one, so the settings file follows it at exit. It
// is reached as the file is written: a folder behind another user's link, or one that cannot be
// entered, leaves the current one.
void enter_folder_of(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) (void)rtl::enter_folder(folder.string());
}

// The extension of the file name (after its last ".") replaced by ext, or ext appended.
std::string change_ext(const std::string& path, const std::string& ext) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace

void TMain_Form::save_config() {
  const std::string initial_dir = current_dir();
  // Also when the dialog is cancelled.
  read_form();
  std::string path = ask_save_file_name("", initial_dir, msg_table.msg_cfg_file_desc, "cfq",
                                        msg_table.msg_cfg_save_title);
  if (path.empty()) return;
  path = absolute_path(path);
  std::string csv;
  build_config_export(config_report_items(*this), csv);
  std::string config_err, export_err;
  bool export_is_config = false;
  {
    // Both files are made ready beside their names before either goes in, and the export goes
    // in only after the configuration, so a configuration that cannot be written leaves the
    // export as it was. The boxes come as the steps are: the export's failure, then the
    // configuration's.
    rtl::FileWrite export_file(change_ext(path, ".csv"), rtl::utf8_to_cp1252(csv));
    // A failed export has shown its message; the configuration is saved all the same.
    if (!export_file.error().empty()) show_plain_box(export_file.error());
    enter_folder_of(path);
    rtl::FileWrite config(path, sum_file_bytes(config_to_text()));
    config_err = config.commit();
    // A name typed with ".csv", or an export that is the configuration under another name: the
    // export would replace the configuration just saved.
    if (config_err.empty() && export_file.error().empty()) {
      export_is_config = export_file.goes_over(config);
      if (!export_is_config) export_err = export_file.commit();
    }
  }
  // The later boxes come once neither file holds anything in the folder: the program may be
  // ended while one is shown.
  if (!config_err.empty()) {
    show_plain_box(config_err);
    show_plain_box(msg_table.msg_save_failed);
    return;
  }
  if (!export_err.empty()) show_plain_box(export_err);
  if (export_is_config) show_plain_box(msg_table.msg_export_is_config);
}

void TMain_Form::load_config() {
  std::string path =
      ask_open_file_name("", current_dir(), msg_table.msg_cfg_filter, msg_table.msg_cfg_load_title);
  if (path.empty()) return;
  path = absolute_path(path);
  // Before reading: the folder is kept even when the file proves unusable.
  enter_folder_of(path);
  // Missing, damaged, of a wrong checksum or empty: all read as the empty text.
  const std::string text = read_sum_file(path, cfg_max_text);
  // A valid container with fewer fields than a configuration has (the settings file, say) would
  // load as zeros and be programmed into the unit: it is refused like a damaged file, as is one
  // holding a value no register holds.
  if (!is_config_text(text)) {
    show_plain_box(msg_table.msg_bad_cfg_file);
    return;
  }
  params_valid = true;
  config_from_text(text);
  image_changed_hook();
  adapt_form();
  show_params();
}

void TMain_Form::cmd_saveClick() { save_config(); }
void TMain_Form::cmd_LoadClick() { load_config(); }

// Prints what the window shows; the tag and unit texts in their stored, padded form.
void TMain_Form::cmd_printClick() {
  read_form();
  print_config(config_report_items(*this));
}

void TMain_Form::bind_config_file_handlers() {
  cmd_save->on_click = [this](forms::TObject*) { cmd_saveClick(); };
  cmd_Load->on_click = [this](forms::TObject*) { cmd_LoadClick(); };
  cmd_print->on_click = [this](forms::TObject*) { cmd_printClick(); };
}

}  // namespace main_form
