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
    dp_util::reset_shared_data();
    dp_util::decimal_sep = ",";
    dp_util::fw_version() = 630;
    main_form::language = 0;
  }
  forms::TControl* ctl(const std::string& name) {
    auto* c = f->find_as<forms::TControl>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Any register by its number: 1000.. live, 2000.. parameters, 3000.. calibration.
  static std::int32_t& R(int reg) {
    if (reg >= dp_util::calib_base) return dp_util::C(reg);
    if (reg >= dp_util::param_base) return dp_util::P(reg);
    return dp_util::L(reg);
  }

  headless::HeadlessApp app;
  main_form::TMain_Form* f = nullptr;
};
