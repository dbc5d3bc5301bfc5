#pragma once
// The main window on the headless backend with its entry and selection handlers bound, an empty
// image, firmware 6.30, German and "," as the decimal separator.

#include <gtest/gtest.h>

#include <concepts>
#include <memory>

#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "support/headless.h"

class EditTest : public ::testing::Test {
 public:
  void SetUp() override {
    image::reset_shared_data();
    image::decimal_sep = ",";
    image::fw_version() = 630;
    main_form::language = 0;
    form = std::make_unique<main_form::TMain_Form>();
    form->bind_edit_handlers();
    main_form::Main_Form = form.get();
    form->show();
  }
  void TearDown() override {
    main_form::Main_Form = nullptr;
    main_form::language = 0;
  }

  // Makes a control reachable as the layout of the right sensor type would: its page selected,
  // itself and its parents visible and enabled.
  template <std::derived_from<forms::TControl> T>
  T& reveal(T* c) {
    for (forms::TControl* p = c; p && p != form.get(); p = p->parent()) {
      p->set_visible(true);
      p->set_enabled(true);
      if (auto* page = dynamic_cast<forms::TTabSheet*>(p)) {
        page->set_tab_visible(true);
        page->page_control()->set_active_page(page);
      }
    }
    return *c;
  }

  // Moves the focus to the read button, as a click there would, so the control left runs its
  // exit handler.
  void park() { app.user.focus(reveal(form->cmd_read)); }

  // The pages as the program shows them for a sensor type.
  void lay_out(int sensor_type) {
    image::sensor_type() = sensor_type;
    form->adapt_form();
    form->show_params();
  }

  headless::HeadlessApp app;
  std::unique_ptr<main_form::TMain_Form> form;
};
