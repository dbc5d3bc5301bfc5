#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_form/entry_handlers_fixture.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/shared.h"

namespace {

using main_form::TMain_Form;

class StatusMenuTest : public EditTest {
 protected:
  void choose_language(forms::TMenuItem* item) {
    app.user.right_click(*form->stb_stat, 450);
    app.user.choose(*item);
  }
  void choose_version(forms::TMenuItem* item) {
    app.user.right_click(*form->stb_stat, 300);
    app.user.choose(*item);
  }
};

// Panels 190, 200, 150 and 50 pixels wide: the firmware menu opens strictly inside panel 1, the
// language menu strictly inside panel 2; the borders and panels 0 and 3 open nothing.
TEST_F(StatusMenuTest, RightClickOpensTheMenuOfThePanelUnderTheMouse) {
  struct Case {
    int x;
    forms::TPopupMenu* TMain_Form::*menu;  // null: none
  };
  const Case cases[] = {
      {10, nullptr},
      {189, nullptr},
      {190, nullptr},
      {191, &TMain_Form::men_popup_ver},
      {300, &TMain_Form::men_popup_ver},
      {389, &TMain_Form::men_popup_ver},
      {390, nullptr},
      {391, &TMain_Form::men_popup},
      {539, &TMain_Form::men_popup},
      {540, nullptr},
      {541, nullptr},
      {585, nullptr},
  };
  for (const Case& c : cases) {
    app.backend.open_menu = nullptr;
    app.user.right_click(*form->stb_stat, c.x);
    EXPECT_EQ(app.backend.open_menu, c.menu ? form.get()->*c.menu : nullptr) << "x = " << c.x;
  }
}

// The menu opens where the mouse is on the screen, not at the status bar's own coordinates.
TEST_F(StatusMenuTest, TheMenuOpensAtTheMousePositionOnTheScreen) {
  form->set_left(120);
  form->set_top(40);
  int sx = 0, sy = 0;
  for (const forms::TControl* p = form->stb_stat; p; p = p->parent())
    sx += p->left(), sy += p->top();
  ASSERT_NE(sy, 0);
  app.user.right_click(*form->stb_stat, 450, 7);
  EXPECT_EQ(app.backend.open_menu, form->men_popup);
  EXPECT_EQ(app.backend.menu_x, sx + 450);
  EXPECT_EQ(app.backend.menu_y, sy + 7);
  app.user.right_click(*form->stb_stat, 200, 3);
  EXPECT_EQ(app.backend.open_menu, form->men_popup_ver);
  EXPECT_EQ(app.backend.menu_x, sx + 200);
  EXPECT_EQ(app.backend.menu_y, sy + 3);
}

TEST_F(StatusMenuTest, LeftClickOpensNoMenu) {
  for (int x : {300, 450}) {
    app.user.left_click(*form->stb_stat, x);
    EXPECT_EQ(app.backend.open_menu, nullptr) << "x = " << x;
  }
}

TEST_F(StatusMenuTest, LanguageItemsSetTheLanguage) {
  struct Case {
    forms::TMenuItem* TMain_Form::*item;
    int language;
  };
  for (Case c : {Case{&TMain_Form::English1, 1}, Case{&TMain_Form::Francaise1, 2},
                 Case{&TMain_Form::Deutsch1, 0}}) {
    app.user.right_click(*form->stb_stat, 450);
    app.user.choose(*(form.get()->*c.item));
    EXPECT_EQ(main_form::language, c.language);
  }
}

// Every version item sets register 1001 to its Tag; nothing is sent anywhere.
TEST_F(StatusMenuTest, VersionItemsSetTheAssumedFirmwareVersion) {
  struct Case {
    forms::TMenuItem* TMain_Form::*item;
    int version;
  };
  for (Case c : {Case{&TMain_Form::Ver6001, 600}, Case{&TMain_Form::Ver6111, 611},
                 Case{&TMain_Form::Ver6121, 612}, Case{&TMain_Form::Ver6131, 614},
                 Case{&TMain_Form::Ver6201, 620}, Case{&TMain_Form::Ver6301, 630}}) {
    app.user.right_click(*form->stb_stat, 300);
    app.user.choose(*(form.get()->*c.item));
    EXPECT_EQ(image::fw_version(), c.version);
  }
}

// Opening a menu does not move the focus, so a value typed and not yet left is replaced by the
// stored one when the refresh runs.
TEST_F(StatusMenuTest, AValueTypedButNotLeftIsLostToALanguageChange) {
  image::param_regs[17] = 50;
  lay_out(0);
  forms::TEdit& filter = reveal(form->txt_filter);
  app.user.retype(filter, "12,3");
  const std::string german = form->stb_stat->panel_text(2);
  choose_language(form->English1);
  EXPECT_EQ(main_form::language, 1);
  EXPECT_NE(form->stb_stat->panel_text(2), german);
  EXPECT_EQ(filter.text(), "5,0");
  EXPECT_EQ(image::param_regs[17], 50);
  EXPECT_TRUE(app.user.boxes().empty());
}

// The language in force chosen again still copies the selections into the image first.
TEST_F(StatusMenuTest, ChoosingTheLanguageInForceStillCopiesTheSelectionsBack) {
  image::param_regs[38] = 0;
  lay_out(0);
  app.user.pick(reveal(form->cmb_aout_al_mode), 1);
  choose_language(form->Deutsch1);
  EXPECT_EQ(main_form::language, 0);
  EXPECT_EQ(image::param_regs[38], 1);
  EXPECT_EQ(form->cmb_aout_al_mode->item_index(), 1);
}

// A version below the sensor type's threshold keeps register 3192 but no longer offers the type;
// the list shows its last item, which the next copy into the image stores.
TEST_F(StatusMenuTest, AVersionBelowTheSensorTypesThresholdDropsTheTypeFromTheList) {
  lay_out(10);
  ASSERT_EQ(form->cmb_sens_mode->item_index(), 10);
  choose_version(form->Ver6121);
  EXPECT_EQ(image::fw_version(), 612);
  EXPECT_EQ(image::sensor_type(), 10);
  EXPECT_EQ(form->cmb_sens_mode->count(), 10);
  EXPECT_EQ(form->cmb_sens_mode->item_index(), 9);
  EXPECT_NE(form->stb_stat->panel_text(1).find("6.12"), std::string::npos)
      << form->stb_stat->panel_text(1);
  choose_version(form->Ver6121);  // copies the selections back first
  EXPECT_EQ(image::sensor_type(), 9);
}

// From 6.20 on, types 5 and 6 have the reference-sensor box; the version menu lays it out.
TEST_F(StatusMenuTest, VersionChoiceLaysThePagesOut) {
  lay_out(5);
  EXPECT_TRUE(form->chk_ref_sens->visible());
  choose_version(form->Ver6111);
  EXPECT_FALSE(form->chk_ref_sens->visible());
  EXPECT_EQ(form->cmb_sens_mode->count(), 7);
  choose_version(form->Ver6201);
  EXPECT_TRUE(form->chk_ref_sens->visible());
}

}  // namespace
