/*
 * Builds and tears down the program's surroundings for each test: current folder, COM port links,
 * shared data, windows and an optional simulated unit. A unit has to be started before the windows
 * are created.
 */
#include "support/program_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/dp_util/container.h"
#include "core/image/shared.h"
#include "core/serial_if/port.h"

namespace support {

namespace fs = std::filesystem;

TempDir::TempDir() : previous_(fs::current_path()) { fs::current_path(scratch_.dir()); }

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps the destructor from throwing. This runs before scratch_ is
  // destroyed, so the folder is no longer current when it is removed.
  fs::current_path(previous_, ec);
}

ProgramTest::ProgramTest() {
  // A COM port without a unit behind it: the link opens nothing.
  for (int n = 1; n <= 4; ++n)
    fs::create_symlink(dir.path() / "no-such-device", ports / ("COM" + std::to_string(n)));
  image::reset_shared_data();
  main_form::language = 0;
}

ProgramTest::~ProgramTest() {
  // The port closes before the unit stops, and the forms go while the link handed to them still
  // exists.
  serial_if::close_port(link);
  forms::Application().destroy_forms();
  if (unit) unit->stop();
}

void ProgramTest::start_program() {
  granix_cfg::create_windows(link);
  // What the message loop's start does: the main window comes up.
  forms::Application().main_form()->show();
}

sim::Unit& ProgramTest::start_unit(const sim::Unit::Options& o, int com_number) {
  unit = std::make_unique<sim::Unit>(o);
  EXPECT_TRUE(unit->start());
  // The constructor left a dangling link under COM1 to COM4, which has to make way for the unit's
  // own.
  fs::remove(ports / ("COM" + std::to_string(com_number)));
  EXPECT_TRUE(unit->link_as_com(ports.string(), com_number));
  return *unit;
}

void ProgramTest::write_settings(const std::string& text) {
  ASSERT_TRUE(dp_util::write_sum_file(image::settings_file_name, text));
}

std::string ProgramTest::read_settings() {
  return dp_util::read_sum_file(image::settings_file_name);
}

void ProgramTest::close_program() { user.close(*main_form::Main_Form); }

}  // namespace support
