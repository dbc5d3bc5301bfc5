#include "app/main_form/bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/image/encodings.h"
#include "core/image/registers.h"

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

// The read-back and the refresh take a list's register from the same row: each selection is
// stored where the refresh took it from, less the offset the refresh added. The decimals,
// speed-unit and temperature-unit lists store themselves when picked and are not read back.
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
    if (picked_only.count(c->name())) {
      EXPECT_EQ(b.store, main_form::Store::picked) << c->name();
      continue;
    }
    ASSERT_EQ(c->item_index(), 1) << c->name();
    EXPECT_EQ(R(b.reg), 1 - b.offset) << c->name();
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// The read-back writes the selections and the three texts, each register as a whole word, and
// nothing else: every word of the images starts at a mark, every list stands on its second item.
// The three sensor selectors add up to one register; of the two pulse-function lists the one
// whose own Visible property is set counts.
TEST_F(BindingsTest, ReadBackWritesTheSelectionsAndTextsAndNoOtherRegister) {
  constexpr std::int32_t mark = 0x5A5A5;
  for (const bool first_list : {true, false}) {
    for (image::reg_image* image : {&image::live_regs, &image::param_regs, &image::calib_regs})
      std::fill(image->begin(), image->end(), mark);
    for (const Binding& b : main_form::bindings()) {
      const auto* member = std::get_if<Combo>(&b.control);
      if (!member) continue;
      forms::TComboBox* c = f->**member;
      if (c->count() < 3) c->set_items({"a", "b", "c"});
      c->set_item_index(1);
    }
    f->cmb_sens_avg_2->set_item_index(0);
    f->cmb_imp_fun_1->set_item_index(2);
    f->cmb_imp_fun_1->set_visible(first_list);
    f->txt_tag->set_text("  AB  ");
    f->txt_unit_p->set_text("kg/min");
    f->txt_unit_l->set_text("t");

    f->read_form();

    const std::map<int, std::int32_t> selections = {
        {2028, 1}, {2029, 1}, {2033, 1},
        {2035, 1}, {2041, 1}, {2042, 1},
        {2044, 1}, {2043, 1}, {2045, 1},
        {3005, 5}, {3002, 3}, {2048, 1},
        {2049, 2}, {3191, 1}, {3192, 1},
        {2057, 1}, {2010, 1}, {2008, 1},
        {2009, 1}, {2013, 1}, {2023, first_list ? 2 : 1},
        {3315, 1}, {3193, 1}, {3194, 2},
        {3199, 1}, {2038, 1}, {2060, 1},
        {2061, 1}, {2062, 1}, {3197, 1}};
    for (const auto& [reg, value] : selections) EXPECT_EQ(R(reg), value) << reg;
    EXPECT_EQ(image::regs_to_text(2, 5), "AB        ");
    EXPECT_EQ(image::regs_to_text(0, 2), "kg/m");
    EXPECT_EQ(image::regs_to_text(18, 3), "t     ");
    // The edits show the texts as stored.
    EXPECT_EQ(f->txt_tag->text(), "AB        ");
    EXPECT_EQ(f->txt_unit_p->text(), "kg/m");
    EXPECT_EQ(f->txt_unit_l->text(), "t     ");

    auto is_text = [](int reg) { return reg <= 2006 || (reg >= 2018 && reg <= 2020); };
    for (const auto& [image, base] : {std::pair{&image::live_regs, image::live_base},
                                      std::pair{&image::param_regs, image::param_base},
                                      std::pair{&image::calib_regs, image::calib_base}})
      for (std::size_t k = 0; k < image->size(); ++k) {
        const int reg = base + static_cast<int>(k);
        const bool written = base != image::live_base && (selections.count(reg) || is_text(reg));
        if (!written) {
          EXPECT_EQ((*image)[k], mark) << reg;
        }
      }
  }
}

}  // namespace
