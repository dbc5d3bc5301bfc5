/*
 * Checks how a list of control descriptions becomes real controls on a form. The tests hand build
 * a form, the descriptions and a small caption table, then look the controls up by name and
 * compare parent, position, caption and style. Descriptions that contradict the caption table or a
 * control already on the form must end in std::logic_error.
 */
#include "app/window_design/window_design.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/headless.h"

using namespace forms;
using window_design::control;
using window_design::kind;
using Row = vkd_messages::lang_main::caption_row;

namespace {

// Captions stand in the order German, English, French. The row with the empty name supplies the
// window's own caption.
const Row kTexts[] = {
    {"", {"Fenster", "Window", "Fenêtre"}},
    {"grp", {"Gruppe", "Group", "Groupe"}},
    {"lbl", {"Beschriftung", "Caption", "Légende"}},
};

class WindowDesign : public ::testing::Test {
 protected:
  // Declared before form, so the application exists when the form is built and outlives it.
  headless::HeadlessApp app;
  TForm form{"Design_Form"};
};

TEST_F(WindowDesign, BuildsEachControlUnderItsParentInOrderWithItsGermanOrOwnCaption) {
  // The group box precedes the controls that name it as parent. An empty parent puts a control
  // directly on the form. An empty caption is filled from kTexts, so lbl becomes "Beschriftung"
  // while cmd keeps its own "R".
  const std::vector<control> d{
      {kind::GroupBox, "grp", "", 8, 8, 200, 100},
      window_design::label("lbl", "grp", 10, 20, 90),
      window_design::button("cmd", "grp", 10, 50, 80, 25, "R", 3),
      window_design::label("lbl_state", "", 10, 120, 90, "Fehler",
                           window_design::alert | window_design::hidden),
  };
  window_design::build(form, d, kTexts);

  auto* g = form.find_as<TGroupBox>("grp");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->children().size(), 2u);
  EXPECT_EQ(g->children()[0]->name(), "lbl");
  EXPECT_EQ(g->children()[1]->name(), "cmd");
  EXPECT_EQ(g->caption(), "Gruppe");

  auto* l = form.find_as<TLabel>("lbl");
  EXPECT_EQ(l->caption(), "Beschriftung");
  // A label stands 3 pixels below the top of its row, a button 1 above.
  EXPECT_EQ((std::vector<int>{l->left(), l->top(), l->width(), l->height()}),
            (std::vector<int>{10, 23, 90, 17}));
  auto* b = form.find_as<TButton>("cmd");
  EXPECT_EQ(b->caption(), "R");
  EXPECT_EQ(b->top(), 49);
  EXPECT_EQ(b->tag(), 3);

  auto* s = form.find_as<TLabel>("lbl_state");
  EXPECT_EQ(s->parent(), &form);
  EXPECT_FALSE(s->visible());
  EXPECT_TRUE(s->font().bold);
  EXPECT_EQ(s->font().color, clRed);
  EXPECT_EQ(s->alignment(), TAlignment::taCenter);
  EXPECT_EQ(window_design::design_caption(kTexts, "", {}), "Fenster");
}

TEST_F(WindowDesign, OwnCaptionThatRepeatsTheTextTableIsRefused) {
  EXPECT_THROW(window_design::design_caption(kTexts, "lbl", "Beschriftung"), std::logic_error);
  // A design caption of its own that differs from the table's (an accelerator, say) stands.
  EXPECT_EQ(window_design::design_caption(kTexts, "lbl", "&Beschriftung"), "&Beschriftung");
}

// A control that already exists under the described name is taken over if it fits. Here txt is an
// edit on the form, so a label, or an edit inside grp, is refused; the matching description then
// sets its width to 60.
TEST_F(WindowDesign, ControlMadeBeforeMustHaveTheKindAndParentDescribed) {
  form.make<TEdit>(nullptr, "txt");
  const std::vector<control> as_label{window_design::label("txt", "", 0, 0, 10)};
  EXPECT_THROW(window_design::build(form, as_label, kTexts), std::logic_error);
  form.make<TGroupBox>(nullptr, "grp");
  const std::vector<control> in_group{window_design::edit("txt", "grp", 0, 0, 10)};
  EXPECT_THROW(window_design::build(form, in_group, kTexts), std::logic_error);

  const std::vector<control> as_made{window_design::edit("txt", "", 4, 5, 60)};
  window_design::build(form, as_made, kTexts);
  EXPECT_EQ(form.find_as<TEdit>("txt")->width(), 60);
}

}  // namespace
