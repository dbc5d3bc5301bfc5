// The live windows as the live-view command opens them for each sensor type: rows that the type,
// the alarm, the auto-calibration input or the calibration method hide leave no empty band; the
// rows below move up over them and the window ends below its last row.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/brontf_online/brontf_online.h"
#include "app/main_form/main_form.h"
#include "app/vkd_online3/vkd_online3.h"
#include "support/program_fixture.h"

using forms::TControl;
using forms::TForm;
using main_form::Main_Form;

namespace {

// Free height between two shown controls above which a row stands empty: less than the 23 pixels
// of a value panel, more than the space the design leaves above the logger row.
constexpr int kEmptyRow = 22;

// State labels that each poll shows or hides: their row keeps its place, shown or not.
const std::set<std::string> kPolledStates{"lbl_err_1",  "lbl_err_2",   "lbl_err_3",   "lbl_temp_1",
                                          "lbl_temp_2", "lbl_temp_3",  "lbl_proc_1",  "lbl_proc_2",
                                          "lbl_proc_3", "lbl_espec_1", "lbl_espec_2", "lbl_espec_3",
                                          "lbl_err_p"};

struct Case {
  int type;
  bool ac_and_average;  // 2042 = 2 (auto-calibration input) and 3191 = 1 (raw average)
  int alarm;            // 2028; 3 is the no-flow alarm, which shows the noise row of 5, 6 and 8
  int method;           // 3193 of types 5 and 6; 2 has no flow-rate row
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "Type" << c.type << "_AutoCal" << c.ac_and_average << "_Alarm" << c.alarm << "_Method"
      << c.method;
}

std::vector<Case> cases() {
  std::vector<Case> v;
  for (int type = 0; type <= 10; ++type)
    for (bool ac : {false, true})
      for (int alarm : {0, 3})
        for (int method : (type == 5 || type == 6) ? std::vector<int>{0, 2} : std::vector<int>{0})
          v.push_back({type, ac, alarm, method});
  return v;
}

// Each empty band of the window from its top to its bottom edge, as "N px above name".
std::vector<std::string> empty_bands(const TForm& w) {
  std::vector<const TControl*> taken;
  for (const TControl* c : w.children())
    if (c->visible() || kPolledStates.count(c->name())) taken.push_back(c);
  std::sort(taken.begin(), taken.end(), [](auto* a, auto* b) { return a->top() < b->top(); });
  std::vector<std::string> bands;
  int covered = 0;
  for (const TControl* c : taken) {
    if (c->top() - covered > kEmptyRow)
      bands.push_back(std::to_string(c->top() - covered) + " px above " + c->name());
    covered = std::max(covered, c->top() + c->height());
  }
  if (w.height() - covered > 0)
    bands.push_back(std::to_string(w.height() - covered) + " px below the last control");
  return bands;
}

class LiveRows : public support::ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LiveRows, NoEmptyBandAndEveryControlInItsColumnAndOrder) {
  const Case c = GetParam();
  sim::Unit& u = start_unit();
  u.set_sensor_type(c.type);
  u.set_reg(2042, c.ac_and_average ? 2 : 0);
  u.set_reg(3191, c.ac_and_average ? 1 : 0);
  u.set_reg(2028, static_cast<std::uint16_t>(c.alarm));
  u.set_reg(3193, static_cast<std::uint16_t>(c.method));
  start_program();

  // The places of the windows as made, before the command has set anything up.
  std::map<const TControl*, std::pair<int, int>> made;  // left, top
  for (TForm* w : {static_cast<TForm*>(vkd_online3::VKD_Online3),
                   static_cast<TForm*>(brontf_online::Brontf_Online)})
    for (const TControl* x : w->children()) made[x] = {x->left(), x->top()};

  bool shown = false;
  user.on_modal([&](TForm& w) {
    shown = true;
    for (const std::string& band : empty_bands(w)) ADD_FAILURE() << w.name() << ": " << band;
    // Shown controls keep their order from the top; every control keeps its column.
    std::vector<const TControl*> order;
    for (const TControl* x : w.children())
      if (x->visible()) order.push_back(x);
    std::stable_sort(order.begin(), order.end(),
                     [&](auto* a, auto* b) { return made[a].second < made[b].second; });
    for (const TControl* x : w.children())
      EXPECT_EQ(x->left(), made[x].first) << w.name() << " " << x->name();
    const TControl* above = nullptr;
    for (const TControl* x : order) {
      EXPECT_LE(x->top(), made[x].second) << w.name() << " " << x->name();
      if (above) {
        EXPECT_LE(above->top(), x->top())
            << w.name() << " " << above->name() << " above " << x->name();
      }
      above = x;
    }
  });
  user.click(*Main_Form->cmd_online);
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Types, LiveRows, ::testing::ValuesIn(cases()),
                         ::testing::PrintToStringParamName());

}  // namespace
