#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <filesystem>

#include "app/granix_cfg/program.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/serial_if/port.h"
#include "qt/qt_backend.h"
#include "qt_user.h"
#include "raw_pty.h"
#include "sim_unit.h"
#include "support/program_fixture.h"

using namespace forms;
using main_form::Main_Form;

namespace {

TEST(CommandsQt, ReadAndProgramTheSimulatedUnitThroughTheWidgets) {
  support::TempDir dir;
  // The port map, with lock files of its own.
  sim::PortMapDir port_map;
  const std::filesystem::path ports = port_map.path();
  image::reset_shared_data();
  main_form::language = 0;
  sim::Unit unit;
  ASSERT_TRUE(unit.start());
  ASSERT_TRUE(unit.link_as_com(ports.string(), 1));
  unit.set_reg(2034, 1);
  unit.set_reg(3010, 4321);

  serial_if::link link;
  Application().set_backend(std::make_unique<qtui::QtBackend>());
  granix_cfg::create_windows(link);
  Main_Form->show();
  QApplication::processEvents();
  ASSERT_TRUE(image::port_open);

  qt_user::BoxAnswerer answers;
  qt_user::click_through_window(*Main_Form->cmd_read);
  ASSERT_EQ(answers.texts, std::vector<std::string>{"Parameter eingelesen."});
  EXPECT_EQ(image::calib_regs[10], 4321);
  EXPECT_FALSE(
      static_cast<QCheckBox*>(qtui::QtBackend::widget_of(*Main_Form->chk_init_scr))->isChecked());
  auto* write = static_cast<QAbstractButton*>(qtui::QtBackend::widget_of(*Main_Form->cmd_write));
  EXPECT_TRUE(write->isEnabled());

  image::calib_regs[10] = 1111;
  qt_user::click_through_window(*Main_Form->cmb_ovr_calib);
  EXPECT_TRUE(Main_Form->cmb_ovr_calib->checked());
  qt_user::click_through_window(*Main_Form->cmd_write);
  ASSERT_EQ(answers.texts.size(), 3u);
  EXPECT_EQ(answers.texts[2], "Parameter wurden übertragen.");
  EXPECT_EQ(unit.reg(3010), 1111);
  EXPECT_EQ(unit.param_commits(), 1);
  EXPECT_EQ(unit.calib_commits(), 1);

  Application().set_backend(nullptr);
  serial_if::close_port(link);
  unit.stop();
}

}  // namespace
