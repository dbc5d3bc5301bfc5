#pragma once
// The program against a simulated unit, for the calibration commands and dialogs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "app/main_form/main_form.h"
#include "platform/forms/forms.h"
#include "support/program_fixture.h"

namespace calib_test {

// One register written by function 16 and the value it got.
struct Write {
  int reg;
  int value;
  bool operator==(const Write&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Write& w) {
  return os << w.reg << ":=" << w.value;
}

// Puts a single-precision value into a register pair of the unit, low word first.
inline void put_float(sim::Unit& u, int reg, float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  u.set_reg(reg, static_cast<std::uint16_t>(bits & 0xFFFF));
  u.set_reg(reg + 1, static_cast<std::uint16_t>(bits >> 16));
}

// Reads (function 3) that began at the register.
inline int reads_of(const sim::Unit& u, int start) {
  int n = 0;
  for (const auto& r : u.requests()) n += r.function == 3 && r.start == start;
  return n;
}

class CalibTest : public support::ProgramTest {
 protected:
  // Starts a unit of the sensor type and the program; when read is set, the unit is read into
  // the pages first (its information box is taken and forgotten).
  sim::Unit& connect(int sensor_type = 0, bool read = false) {
    sim::Unit::Options o;
    o.sensor_type = sensor_type;
    sim::Unit& u = start_unit(o);
    start_program();
    if (read) {
      user.click(*main_form::Main_Form->cmd_read);
      EXPECT_EQ(user.boxes().size(), 1u);
      user.clear_boxes();
    }
    u.clear_requests();
    return u;
  }

  // Every register the unit was written since the last clear, in order.
  std::vector<Write> writes() const {
    std::vector<Write> w;
    for (const auto& r : unit->requests())
      if (r.function == 16)
        for (std::size_t k = 0; k < r.values.size(); ++k)
          w.push_back({r.start + static_cast<int>(k), r.values[k]});
    return w;
  }

  // The number of registers of each write request (function 16) since the last clear, in order.
  std::vector<int> write_counts() const {
    std::vector<int> n;
    for (const auto& r : unit->requests())
      if (r.function == 16) n.push_back(r.count);
    return n;
  }

  // Makes a tab sheet the visible page, with every page control that holds it.
  void show_page(forms::TTabSheet& page) {
    std::vector<forms::TTabSheet*> chain;
    for (forms::TControl* c = &page; c; c = c->parent())
      if (auto* t = dynamic_cast<forms::TTabSheet*>(c)) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) user.select_page(**it);
  }

  // Shows the page that holds the control.
  void show_page_of(forms::TControl& c) {
    for (forms::TControl* p = c.parent(); p; p = p->parent())
      if (auto* t = dynamic_cast<forms::TTabSheet*>(p)) return show_page(*t);
  }

  // The unit's word as the program's image holds it: sign-extended from 16 bits.
  std::int32_t unit_word(int reg) const { return static_cast<std::int16_t>(unit->reg(reg)); }
};

}  // namespace calib_test
