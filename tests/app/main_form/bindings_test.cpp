#include "app/main_form/bindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <variant>

#include "pages_fixture.h"

namespace {

using main_form::Binding;
using main_form::Entry;
using main_form::Show;
using Combo = forms::TComboBox* main_form::TMain_Form::*;

class BindingsTest : public PagesTest {};

// A family member shows the register of its place in the family and its exit handler enters the
// register its Tag selects: the two agree only when the window gives the members their Tags in
// the same order.
TEST_F(BindingsTest, FamilyMembersShowTheRegisterTheirTagEnters) {
  int members = 0;
  for (const Binding& b : main_form::bindings()) {
    if (b.family_reg == 0) continue;
    const forms::TEdit* e = f->*std::get<forms::TEdit * main_form::TMain_Form::*>(b.control);
    const int words = b.entry == Entry::scaled32 || b.entry == Entry::float_pair ? 2 : 1;
    EXPECT_EQ(b.family_reg + words * e->tag(), b.reg) << e->name();
    ++members;
  }
  EXPECT_GT(members, 0);
}

// The report finds a control's caption and unit by the control, so a control has one row.
TEST_F(BindingsTest, EachControlHasOneRow) {
  std::set<const forms::TControl*> seen;
  for (const Binding& b : main_form::bindings()) {
    const forms::TControl* c = std::visit(
        [this](auto p) -> const forms::TControl* {
          if constexpr (std::is_same_v<decltype(p), std::monostate>)
            return nullptr;
          else
            return f->*p;
        },
        b.control);
    if (!c) continue;
    EXPECT_TRUE(seen.insert(c).second) << c->name();
  }
  EXPECT_GT(seen.size(), 100u);
}

// The read-back names the registers of the selections once more: each stores its selection where
// the refresh took it from, less the offset the refresh added. The decimals, speed-unit and
// temperature-unit lists store themselves when picked and are not read back.
TEST_F(BindingsTest, ReadBackStoresEachSelectionInTheRegisterItsRefreshShows) {
  const std::set<std::string> picked_only = {"cmb_decp", "cmb_unit_sp", "cmb_unit_temp"};
  for (const Binding& b : main_form::bindings()) {
    if (b.show != Show::index) continue;
    forms::TComboBox* c = f->*std::get<Combo>(b.control);
    if (c->count() < 2) c->set_items({"a", "b"});  // the address list is filled at start-up
    c->set_item_index(1);
  }
  f->read_form();
  int checked = 0;
  for (const Binding& b : main_form::bindings()) {
    if (b.show != Show::index) continue;
    const forms::TComboBox* c = f->*std::get<Combo>(b.control);
    if (picked_only.count(c->name())) continue;
    ASSERT_EQ(c->item_index(), 1) << c->name();
    EXPECT_EQ(R(b.reg), 1 - b.offset) << c->name();
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
