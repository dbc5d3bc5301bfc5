#include "app/main_form/bindings.h"

#include <gtest/gtest.h>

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

}  // namespace
