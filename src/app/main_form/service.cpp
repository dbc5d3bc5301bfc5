// The service commands: sensor memory dump, the external program and the data-logger settings.

#include <filesystem>
#include <system_error>

#include "app/main_form/main_form.h"
#include "core/dp_util/boxes.h"
#include "core/dp_util/container.h"
#include "core/dp_util/textfile.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/serial_if/port.h"
#include "core/vkd_messages/messages.h"
#include "platform/forms/forms.h"

namespace main_form {

using namespace dp_util;
using namespace image;
using forms::Application;
using forms::TCursor;

namespace {

// Sensor memory: registers 0..799, read in 16 blocks of 50, written ten registers a line.
constexpr int dump_blocks = 16;
constexpr int dump_block_regs = 50;
constexpr int dump_line_regs = 10;

// The folder of path when it exists, else the current folder.
std::string dialog_folder(const std::string& path) {
  std::error_code ec;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = path.substr(0, slash + 1);
    if (std::filesystem::is_directory(folder, ec)) return folder;
  }
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}

// The settings file keeps the path between "|" in Windows-1252: one it cannot hold exactly is
// refused with the reason, and the previous choice stays.
bool path_fits_settings(const std::string& path) {
  if (fits_path_field(path)) return true;
  show_plain_box(vkd_messages::msg_table.msg_path_unfit);
  return false;
}

}  // namespace

void TMain_Form::cmd_sensor_dumpClick() {
  pgb_main->set_range(0, dump_blocks);
  pgb_main->set_position(0);
  pgb_main->set_visible(true);
  Application().set_cursor(TCursor::crHourGlass);

  std::string text =
      std::string("Sensor Dump") + crlf + "Addr; +1; +2; +3; +4; +5; +6; +7; +8; +9; +10" + crlf;
  for (int k = 0; k < dump_blocks; ++k) {
    pgb_main->set_position(k + 1);
    const int first = dump_block_regs * k;
    // One attempt, no message: a block that does not come is marked in the file.
    const bool ok = serial_if::modbus_read_once(*link, first, dump_block_regs, &raw_regs[first]) ==
                    serial_if::link_result::ok;
    for (int addr = first; addr < first + dump_block_regs; addr += dump_line_regs) {
      text += std::to_string(addr);
      for (int j = 0; j < dump_line_regs; ++j)
        text += ok ? ";" + hex4(raw_regs[addr + j]) : std::string(";----");
      text += crlf;
    }
  }
  // A failure has shown the file error.
  (void)write_text_file("sensor_dump.txt", text);

  Application().set_cursor(TCursor::crDefault);
  pgb_main->set_visible(false);
}

void TMain_Form::cmd_execClick() {
  // The port is released while the program runs, so that program may use it.
  if (link->port_handle != -1) serial_if::close_port(*link);
  run_program(exec_file_name, {}, "", true);
  // Reopened on its device with the settings in force; port_open and the buttons stay as they
  // were, whatever the reopen gives.
  (void)serial_if::reopen_port(*link);
}

void TMain_Form::cmd_open_execClick() {
  // Programs here have no extension: an existing name is kept as it stands.
  const std::string path = ask_save_file_name("", dialog_folder(exec_file_name), "Execute File",
                                              "exe", "Execute File", forms::TExistingName::kept);
  if (path.empty() || !path_fits_settings(path)) return;
  exec_file_name = path;
  txt_file_exec->set_text(path);
  txt_file_exec->set_hint(path);
}

void TMain_Form::cmd_file_selClick() {
  // A log file picked from the list is logged into by its name; a typed name gets ".csv".
  const std::string path = ask_save_file_name("", dialog_folder(log_file_name),
                                              vkd_messages::msg_table.msg_log_file_desc, "csv",
                                              "Log-Datei", forms::TExistingName::kept_when_picked);
  if (path.empty() || !path_fits_settings(path)) return;
  log_file_name = path;
  txt_file->set_text(path);
  txt_file->set_hint(path);
}

void TMain_Form::cmb_srateChange() { log_rate_index = cmb_srate->item_index(); }

void TMain_Form::bind_service_handlers() {
  cmd_sensor_dump->on_click = [this](forms::TObject*) { cmd_sensor_dumpClick(); };
  cmd_exec->on_click = [this](forms::TObject*) { cmd_execClick(); };
  cmd_open_exec->on_click = [this](forms::TObject*) { cmd_open_execClick(); };
  cmd_file_sel->on_click = [this](forms::TObject*) { cmd_file_selClick(); };
  cmb_srate->on_change = [this](forms::TObject*) { cmb_srateChange(); };
}

}  // namespace main_form
