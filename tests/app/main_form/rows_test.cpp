#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "pages_fixture.h"

using namespace forms;

namespace {

// Free space between two shown controls above which a row stands empty: less than the 23-pixel
// height of an edit, more than the space the design leaves between rows and groups.
constexpr int kEmptyRow = 16;

// A page or group box and the columns its controls stand in (left edges where a column starts).
struct Area {
  const char* name;
  std::vector<int> columns;
  bool ends_with_rows;  // a group box whose height follows its rows
};

const Area kAreas[] = {
    {"TabSheet1", {0}, false},
    {"tab_calib_sep", {0}, false},
    {"tab_calib_Brontf", {0, 600}, false},
    {"TabSheet2", {0}, false},
    {"TabSheet3", {0}, false},
    {"tab_imp_out", {0}, false},
    {"TabSheet12", {0}, false},
    {"grp_rop_comp", {0}, true},
    {"grp_aout_1", {0}, true},
    {"grp_aout_2", {0}, true},
    {"grp_aout_3", {0}, true},
    {"grp_syst_calib", {0}, true},
    {"grp_syst_dsp", {0}, true},
    {"grp_sens_1", {0}, true},
    {"grp_sens_2", {0}, true},
    {"grp_sens_3", {0}, true},
    {"grp_bront_sens", {0}, false},
    {"grp_r7k_sens", {0}, true},
    {"grp_r8k_sens", {0}, false},
};

// Each empty band between shown controls of one column of the area, as "name: N px above".
std::vector<std::string> empty_rows(const TWinControl& area, const std::vector<int>& columns,
                                    bool ends_with_rows) {
  std::vector<const TControl*> shown;
  for (const TControl* c : area.children())
    if (c->visible()) shown.push_back(c);
  std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->top() < b->top(); });
  auto column_of = [&](int x) {
    std::size_t k = 0;
    while (k + 1 < columns.size() && x >= columns[k + 1]) ++k;
    return k;
  };
  // Rows start below the caption of a group box, at most a row down a page.
  const int start = dynamic_cast<const TGroupBox*>(&area) ? 24 + 4 : 16 + 4;
  std::vector<int> covered(columns.size(), 0);
  std::vector<bool> any(columns.size(), false);
  std::vector<std::string> gaps;
  for (const TControl* c : shown) {
    const std::size_t first = column_of(c->left()), last = column_of(c->left() + c->width() - 1);
    int above = 0;
    bool seen = false;
    for (std::size_t k = first; k <= last; ++k) {
      above = std::max(above, any[k] ? covered[k] : 0);
      seen = seen || any[k];
    }
    const int gap = seen ? c->top() - above - kEmptyRow : c->top() - start;
    if (gap > 0) gaps.push_back(c->name() + ": " + std::to_string(gap) + " px too low");
    for (std::size_t k = first; k <= last; ++k) {
      covered[k] = std::max(seen ? above : 0, std::max(covered[k], c->top() + c->height()));
      any[k] = true;
    }
  }
  if (ends_with_rows) {
    const int bottom = *std::max_element(covered.begin(), covered.end());
    if (area.height() - bottom > kEmptyRow)
      gaps.push_back("end of " + area.name() + ": " +
                     std::to_string(area.height() - bottom - kEmptyRow) + " px too low");
  }
  return gaps;
}

struct Layout {
  int type, method, fw;
  bool ref_sensor;
};

// Every layout of the sensor types, the methods of types 5 and 6 and the firmware thresholds.
std::vector<Layout> all_layouts() {
  std::vector<Layout> layouts;
  for (int type = 0; type <= 10; ++type)
    for (int fw : {619, 629, 630})
      for (int method : (type == 5 || type == 6) ? std::vector<int>{0, 1, 2} : std::vector<int>{0})
        for (bool ref : {false, true}) layouts.push_back({type, method, fw, ref});
  return layouts;
}

class RowsTest : public PagesTest {
 protected:
  void adapt_to(const Layout& l) {
    image::sensor_type() = l.type;
    image::fw_version() = l.fw;
    R(3193) = l.method;
    R(3196) = l.ref_sensor ? 1 : 0;
    f->adapt_form();
  }
};

std::string describe(const Layout& l) {
  return "type " + std::to_string(l.type) + " method " + std::to_string(l.method) + " fw " +
         std::to_string(l.fw) + " ref " + std::to_string(l.ref_sensor);
}

TEST_F(RowsTest, NoPageOrGroupHasAnEmptyRow) {
  for (const Layout& l : all_layouts()) {
    adapt_to(l);
    for (const Area& a : kAreas) {
      const auto* area = f->find_as<TWinControl>(a.name);
      ASSERT_NE(area, nullptr) << a.name;
      for (const std::string& gap : empty_rows(*area, a.columns, a.ends_with_rows))
        ADD_FAILURE() << describe(l) << ", " << a.name << ": " << gap;
    }
  }
}

// The lowest edge of a shown control in a control that holds others.
int lowest_child(const TWinControl& w) {
  int bottom = 0;
  for (const TControl* c : w.children())
    if (c->visible()) bottom = std::max(bottom, c->top() + c->height());
  return bottom;
}

// The lowest edge of a shown control on the shown pages of a page control, below its tabs.
int lowest_shown(const TPageControl& pc) {
  int bottom = 0;
  for (const TTabSheet* sheet : pc.pages())
    if (sheet->tab_visible()) bottom = std::max(bottom, lowest_child(*sheet));
  return bottom;
}

// A status page's groups stand side by side in one height and the tallest ends below its last
// shown row, for every layout; the refresh button below them, the frame of the service pages and
// the row below the frame follow them up.
TEST_F(RowsTest, StatusGroupsEndBelowTheirRows) {
  constexpr int kTabs = 30;
  const struct {
    const char* page;
    std::vector<const char*> groups;
    const char* refresh;
  } pages[] = {{"tab_sens_stat_std", {"grp_sens_1", "grp_sens_2", "grp_sens_3"}, "cmd_srv_refresh"},
               {"tab_sens_stat_brontf",
                {"grp_bront_sens", "grp_r7k_sens", "grp_r8k_sens"},
                "cmd_srv_refresh_1"}};
  for (const Layout& l : all_layouts()) {
    adapt_to(l);
    for (const auto& p : pages) {
      if (!f->find_as<TTabSheet>(p.page)->tab_visible()) continue;
      const TControl* first = ctl(p.groups.front());
      int least_empty = first->height();
      for (const char* name : p.groups) {
        const auto* g = f->find_as<TGroupBox>(name);
        if (!g->visible()) continue;
        EXPECT_EQ(g->top(), first->top()) << describe(l) << ", " << name;
        EXPECT_EQ(g->height(), first->height()) << describe(l) << ", " << name;
        const int empty = g->height() - lowest_child(*g);
        EXPECT_GE(empty, 0) << describe(l) << ", " << name << " cuts its rows";
        least_empty = std::min(least_empty, empty);
      }
      EXPECT_LE(least_empty, kEmptyRow) << describe(l) << ", " << p.page << ": empty below rows";
      const int below = ctl(p.refresh)->top() - (first->top() + first->height());
      EXPECT_GE(below, 0) << describe(l) << ", " << p.refresh;
      EXPECT_LE(below, kEmptyRow) << describe(l) << ", " << p.refresh;
    }
    const TPageControl* frame = f->pg_service;
    const int empty = frame->height() - kTabs - lowest_shown(*frame);
    EXPECT_GE(empty, 0) << describe(l) << ", pg_service";
    EXPECT_LE(empty, kEmptyRow) << describe(l) << ", pg_service";
    for (const TControl* c : std::initializer_list<const TControl*>{
             f->cmd_sensor_dump, f->cmd_exec, f->txt_file_exec, f->cmd_open_exec}) {
      const int gap = c->top() - (frame->top() + frame->height());
      EXPECT_GE(gap, 0) << describe(l) << ", " << c->name();
      EXPECT_LE(gap, kEmptyRow) << describe(l) << ", " << c->name();
    }
  }
}

// A point table's frame ends below its shown rows, for each count of points the user picks, and
// what stands below the frame follows it up.
TEST_F(RowsTest, PointTableFramesEndBelowTheirRows) {
  constexpr int kTabs = 30;
  struct Case {
    int type, method;
    const char* frame;
    const char* points;
    const char* below;  // placed below the frame; null: nothing
  };
  const Case cases[] = {{0, 0, "PageControl2", "cmb_cal_pts3", "grp_rop_comp"},
                        {5, 0, "pgctrl_brontf_cal", "cmb_bront_pts", nullptr},
                        {5, 2, "pgctrl_brontf_cal", "cmb_bront_pts", nullptr},
                        {5, 2, "pgctrl_expert", "cmb_bront_pts", nullptr}};
  for (const Case& c : cases) {
    image::sensor_type() = c.type;
    R(3193) = c.method;
    f->adapt_form();
    auto* frame = f->find_as<TPageControl>(c.frame);
    auto* points = f->find_as<TComboBox>(c.points);
    ASSERT_NE(frame, nullptr) << c.frame;
    ASSERT_NE(points, nullptr) << c.points;
    for (int i = 0; i < static_cast<int>(points->items().size()); ++i) {
      points->set_item_index(i);
      if (c.points == std::string("cmb_cal_pts3"))
        f->cmb_cal_pts3Change(points);
      else
        f->cmb_bront_ptsChange(points);
      const int empty = frame->height() - kTabs - lowest_shown(*frame);
      EXPECT_GE(empty, 0) << c.frame << " selection " << i;
      EXPECT_LE(empty, kEmptyRow) << c.frame << " selection " << i;
      if (c.below) {
        const TControl* below = ctl(c.below);
        EXPECT_LE(below->top() - (frame->top() + frame->height()), kEmptyRow)
            << c.below << " selection " << i;
      }
    }
  }
}

// Values in a group box or on the pages of a page control stand in the value column of the page
// they are on (a page control's border of 2 pixels aside, which only the renderer draws).
TEST_F(RowsTest, NestedValuesStandInThePageColumn) {
  image::sensor_type() = 0;
  f->adapt_form();
  const int page_column = f->txt_cal_faktor_3n->left();
  const struct {
    const char* value;
    const char* page;
  } values[] = {{"txt_faktor_s1n", "tab_calib_sep"}, {"txt_cal_1_1", "tab_calib_sep"},
                {"txt_cal_2_5", "tab_calib_sep"},    {"txt_cal_3_3", "tab_calib_sep"},
                {"txt_cal_1", "tab_calib_sep"},      {"txt_9_1_1", "tab_service"},
                {"pnl_ac_factor", "tab_service"},    {"txt_cin_inp_1", "tab_current_in"},
                {"txt_cin_inp_5", "tab_current_in"}};
  for (const auto& v : values) {
    const TControl* c = ctl(v.value);
    const TControl* page = ctl(v.page);
    int x = c->left();
    for (const TControl* p = c->parent(); p && p != page; p = p->parent()) x += p->left();
    EXPECT_LE(std::abs(x - page_column), 2)
        << v.value << " at " << x << ", page column " << page_column;
  }
}

// The rows move, not the places the layout shares between alternatives.
TEST_F(RowsTest, AlternativesStayInTheirRow) {
  for (int type : {0, 5, 8}) {
    image::sensor_type() = type;
    f->adapt_form();
    EXPECT_EQ(f->cmb_brontf_calib->top(), f->cmb_sens_avg_3->top());
    EXPECT_EQ(f->txt_temp_r0->top(), f->txt_vel_r0->top());
    EXPECT_EQ(f->txt_quorin_buff->top(), f->txt_lo_flow->top());
    EXPECT_EQ(f->cmb_unit_temp->top(), f->cmb_imp_p->top());
    EXPECT_EQ(f->txt_dens_conv->top(), f->cmb_bront_conv->top());
  }
}

}  // namespace
