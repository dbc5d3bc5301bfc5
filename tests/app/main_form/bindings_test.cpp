#include "app/main_form/bindings.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <variant>

#include "pages_fixture.h"

namespace {

using main_form::Binding;
using main_form::Entry;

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

}  // namespace
