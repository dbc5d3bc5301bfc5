#pragma once
// Every window of the program made on the Qt backend, the main window shown and active.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/granix_cfg/program.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/serial_if/link.h"
#include "platform/forms/forms.h"
#include "qt/qt_backend.h"

class MainWindowQt : public ::testing::Test {
 protected:
  void SetUp() override {
    image::reset_shared_data();
    forms::Application().set_backend(std::make_unique<qtui::QtBackend>());
    granix_cfg::create_windows(link);
    main_form::Main_Form->show();
    QApplication::setActiveWindow(qtui::QtBackend::widget_of(*main_form::Main_Form));
    qtui::QtBackend::widget_of(*main_form::Main_Form)->move(140, 70);
    QApplication::processEvents();
  }
  void TearDown() override { forms::Application().set_backend(nullptr); }

  serial_if::link link;
};
