#pragma once
// The main window on the headless backend, with an empty image and firmware 6.30.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "support/headless.h"

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Application().create_form(main_form::Main_Form, false);
    f = main_form::Main_Form;
    image::reset_shared_data();
    image::decimal_sep = ",";
    image::fw_version() = 630;
    main_form::language = 0;
  }
  forms::TControl* ctl(const std::string& name) {
    auto* c = f->find_as<forms::TControl>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Any register by its number: 1000.. live, 2000.. parameters, 3000.. calibration.
  static std::int32_t& R(int reg) {
    if (reg >= image::calib_base) return image::C(reg);
    if (reg >= image::param_base) return image::P(reg);
    return image::L(reg);
  }

  headless::HeadlessApp app;
  main_form::TMain_Form* f = nullptr;
};
