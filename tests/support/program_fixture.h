#pragma once
// The whole program in a test: the headless user, a private current folder and port map, and the
// windows created as the program creates them (the main window's start-up included).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "raw_pty.h"
#include "sim_unit.h"
#include "support/headless.h"
#include "support/link_timing.h"
#include "support/scratch.h"

namespace support {

// A fresh folder made the current directory for the lifetime of the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return scratch_.dir(); }

 private:
  ScratchDir scratch_{"granixcfg-test"};
  std::filesystem::path previous_;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();
  ~ProgramTest() override;

  // Creates the windows in program order (the main window's start-up runs) and shows the main one.
  void start_program();
  // Starts a simulated unit and links it as COM com_number; call before start_program.
  sim::Unit& start_unit(const sim::Unit::Options& o = {}, int com_number = 1);
  // Writes a settings file into the current folder (container with a valid checksum).
  void write_settings(const std::string& text);
  // The settings file's text, empty when missing or damaged.
  std::string read_settings();
  // Closes the main window as the user does (its close handler runs).
  void close_program();

  headless::HeadlessApp app;
  headless::User& user = app.user;
  TempDir dir;
  // The port map, and lock files of its own: tests side by side never meet in the system's lock
  // folder, where a pseudo-terminal's number another test had would still be locked.
  sim::PortMapDir port_map;
  std::filesystem::path ports{port_map.path()};
  std::unique_ptr<sim::Unit> unit;
  // The program's one link, handed to its windows.
  serial_if::link link;
  // The link's time-outs pass at once while the unit (or no unit) has nothing to answer.
  SkippingClock line_clock{link, [this] { return !unit || unit_quiet(*unit, link); }};
};

}  // namespace support
