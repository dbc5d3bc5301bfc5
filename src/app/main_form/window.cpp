// The main window made: its controls (controls.inc) with their item lists and design states, and
// the rows of its pages that close up.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_form/main_form.h"
#include "app/main_form/page_design.h"
#include "app/window_design/rows.h"
#include "app/window_design/window_design.h"
#include "core/vkd_messages/lang_main_tables.h"

namespace main_form {

TMain_Form* Main_Form = nullptr;

using namespace forms;
using window_design::kRow;

// The order counts: create_controls sets the member pointers that the later steps dereference, and
// layout_window reads the placed controls as the design, so it has to come before anything that
// moves them.
TMain_Form::TMain_Form() : TForm("Main_Form") {
  create_controls();
  set_item_lists();
  layout_window();
  set_design_states();
  bind_firmware_display();
}

// The list in controls.inc is expanded with these macros, one assignment for each entry. The
// member's identifier also becomes the control's name, which is what the lookups by string such as
// "lbl_calun_1_3" rely on, so renaming a member changes the name to look up as well. A parent has
// to stand in the list before the controls made in it, because its pointer is read at that moment.
void TMain_Form::create_controls() {
#define CTRL(type, name, parent) name = make<forms::type>(parent, #name);
#define MENU(name) name = make_component<forms::TPopupMenu>(#name);
#define ITEM(name, menu, caption, tag) name = menu->add(#name, caption, tag);
#include "app/main_form/controls.inc"
}

// Item lists at creation; the address lists and the decimals are filled again at start-up.
void TMain_Form::set_item_lists() {
  // The boxes are found by name among those create_controls has made, so a name in the table has
  // to match a combo box member exactly.
  for (const auto& l : vkd_messages::lang_main::designed_item_lists())
    window_design::get<TComboBox>(*this, l.name)->set_items(l.items);
}

void TMain_Form::set_design_states() {
  cmd_write->set_enabled(false);
  cmb_ovr_calib->set_enabled(false);
  chk_ovr_baud->set_enabled(false);
  txt_file->set_read_only(true);
  pgb_main->set_visible(false);

  // Unit labels of calibration rows 3 to 5; the point count shows them.
  for (int k = 3; k <= 5; ++k) {
    // For k = 3 this hides lbl_calun_1_3, lbl_calun_2_3 and lbl_calun_3_3, and the line after the
    // loop lbl_calun_3: four labels a row, twelve in all.
    for (int s = 1; s <= 3; ++s)
      window_design::get<TLabel>(*this, "lbl_calun_" + std::to_string(s) + "_" + std::to_string(k))
          ->set_visible(false);
    window_design::get<TLabel>(*this, "lbl_calun_" + std::to_string(k))->set_visible(false);
  }
  // The list type is spelled out because the pointers are of different control classes, from which
  // a bare braced list could not deduce one common type.
  for (TControl* c : std::initializer_list<TControl*>{
           cmd_ref_empty, cmd_ref_full, cmd_man_comp, lbl_unit_altemp, lbl_maxt_1, lbl_maxt_2,
           lbl_maxt_3, txt_maxt_1, txt_maxt_2, txt_maxt_3})
    c->set_visible(false);
  for (TControl* c :
       std::initializer_list<TControl*>{txt_brontf_kc, txt_brontf_kd, txt_dens_conv, txt_fix_speed})
    c->set_enabled(false);

  // Status groups are display only; their edits are drawn in the button face colour.
  for (TGroupBox* g :
       {grp_sens_1, grp_sens_2, grp_sens_3, grp_bront_sens, grp_r7k_sens, grp_r8k_sens}) {
    // Disabling the box covers its contents in one call. The colour is set only on edits that are
    // direct children of the box; one placed in a nested container would keep its own.
    g->set_enabled(false);
    for (TControl* c : g->children())
      if (auto* e = dynamic_cast<TEdit*>(c)) e->set_color(clBtnFace);
  }

  // DAC values of the outputs; current-input readings above the 512 offset.
  for (TProgressBar* p : {pgb_aout_4ma_1, pgb_aout_4ma_2, pgb_aout_4ma_3, pgb_aout_20ma_1,
                          pgb_aout_20ma_2, pgb_aout_20ma_3})
    p->set_range(0, 4095);
  pgb_cin_cal4->set_range(0, 512);
  pgb_cin_cal20->set_range(0, 512);
  pgb_main->set_range(0, 16);

  pagecontrol1->set_active_page(TabSheet1);
  PageControl2->set_active_page(TabSheet8);
}

// The layout functions only gather descriptions in d; fill_sheets and build then work on the form
// itself. collect_rows has to come last, since it takes the current tops and heights of the
// controls as their design places.
void TMain_Form::layout_window() {
  page_design d;
  layout_frame(d);
  layout_left_panel(d);
  layout_measuring_range(d);
  layout_calib_sep(d);
  layout_calib_brontf(d);
  layout_alarm(d);
  layout_analog_outputs(d);
  layout_pulse_output(d);
  layout_current_input(d);
  layout_digital_inputs(d);
  layout_system(d);
  layout_service(d);
  d.fill_sheets(*this);
  window_design::build(*this, d.controls, vkd_messages::lang_main::plain_captions());
  collect_rows();
}

// Runs once, after build and before the first close_up_rows: the stacks remember the tops and
// heights found now, so controls already moved would be recorded in the wrong place, and a second
// run would add every stack again.
void TMain_Form::collect_rows() {
  using window_design::row_stack;
  // The new stack is owned by row_stacks_, so the references taken with *stack() below stay valid:
  // when the vector grows it moves the shared pointers, not the stacks they point to.
  auto stack = [&]() {
    row_stacks_.push_back(std::make_shared<row_stack>());
    return row_stacks_.back();
  };
  // Finishes the stack as well, so it suits a column made of plain rows only. Columns that also
  // hold blocks add their entries one by one and call finish themselves.
  auto rows = [](row_stack& s, std::initializer_list<TControl*> keys, int last_advance = kRow) {
    for (TControl* k : keys) s.row(k);
    s.finish(last_advance);
  };
  // A group box with its rows; the box shrinks with them.
  auto group_rows = [&](row_stack& s, TGroupBox* g, std::initializer_list<TControl*> keys) {
    // The inner stack is not put into row_stacks_; the outer one closes it up while laying out the
    // box. Its last advance cancels out there, as it counts in both the designed end and the new
    // one.
    auto inner = std::make_shared<row_stack>();
    rows(*inner, keys);
    s.block(g, inner);
  };

  rows(*stack(),
       {lbl_1_1, lbl_1_2, lbl_1_3, lbl_1_4, lbl_1_5, lbl_1_6, lbl_1_7, lbl_1_8, lbl_quorin_flim});

  auto& sep = *stack();
  // PageControl2 goes in without inner rows: its height comes from fit_to_pages, and the rows
  // below it shift by the difference from the height it has now.
  for (TControl* k : {m3_lbl_4_1, m3_lbl_4_2, m3_lbl_4_3}) sep.row(k);
  sep.block(PageControl2);
  group_rows(sep, grp_rop_comp, {lbl_4_7_1, lbl_4_7_2, lbl_rop_ka});
  sep.finish(kRow);

  // Type 5 and 6 calibration: the item rows left, the adjust buttons right, the method pages below
  // both.
  constexpr int buttons_x = 600;
  // Both columns lie on one page, so the left edge separates them: controls starting at 0 to 599
  // belong to bront, those from 600 on to adjust. Without the limits a row would take in the
  // button beside it and hold its place open for it.
  auto& bront = *stack();
  for (TControl* k : std::initializer_list<TControl*>{
           lbl_bront_conv, lbl_bront_pts, lbl_bront_td_cal_fact, lbl_exp_d100, lbl_unit_factor,
           lbl_bront_fall, lbl_q_limit, chk_ref_sens, lbl_ref_mode})
    bront.row(k, 0, buttons_x);
  bront.finish(28);
  auto adjust = stack();
  for (TControl* b :
       std::initializer_list<TControl*>{cmd_brontf_empty, cmd_brontf_full, cmd_brontf_min,
                                        cmd_brontf_flow, cmd_ref_empty, cmd_ref_full, cmd_man_comp})
    adjust->row(b, buttons_x);
  adjust->finish(33);
  // Both columns have to be finished by now, because the gap above the method pages is measured
  // from their designed bottoms.
  bront.followed_by(pgctrl_brontf_cal, adjust);

  rows(*stack(), {lbl_2_1_1, lbl_2_1_2, lbl_2_1_3, lbl_2_1_4, lbl_2_1_5, lbl_2_1_6, lbl_2_1_7});

  auto& out = *stack();
  for (TControl* k : {lbl_3_1, lbl_3_2, lbl_3_3, lbl_aout_al_mode, lbl_3_4, lbl_3_5}) out.row(k);
  group_rows(out, grp_aout_1, {lbl_aout_fun_1, lbl_3_7_1, lbl_3_8_1});
  group_rows(out, grp_aout_2, {lbl_aout_fun_2, lbl_3_7_2, lbl_3_8_2});
  group_rows(out, grp_aout_3, {lbl_aout_fun_3, lbl_3_7_3, lbl_3_8_3});
  out.finish(kRow);

  rows(*stack(), {lbl_5_1, lbl_5_2, lbl_5_3, lbl_5_4});

  auto& sys = *stack();
  sys.row(lbl_7_1);
  group_rows(sys, grp_syst_calib, {lbl_7_2_1, lbl_7_2_2, lbl_7_2_3, lbl_7_2_4, lbl_7_2_5});
  group_rows(sys, grp_syst_dsp, {lbl_7_3_1, lbl_dsp_warning, lbl_7_3_2, lbl_7_3_3, lbl_contrast_1});
  for (TControl* k : {lbl_7_4, lbl_7_5, lbl_pass}) sys.row(k);
  sys.row(chk_init_scr);
  sys.finish(kRow);

  // A status page's groups stand side by side in one height, the one the tallest shown needs; in
  // each the rows and boxes close up, and the group ends as designed below the last of them. The
  // refresh button below follows them.
  auto status_page = [&](const std::vector<std::vector<std::string>>& groups, TControl* refresh) {
    std::vector<std::pair<TControl*, std::shared_ptr<row_stack>>> side_by_side;
    for (const auto& keys : groups) {
      auto inner = std::make_shared<row_stack>();
      for (const std::string& k : keys) inner->row(window_design::get<TControl>(*this, k));
      const TControl* last = window_design::get<TControl>(*this, keys.back());
      // Makes the designed end of the rows equal to the height of the group, so that closed-up
      // rows give the new height directly. With rows at 20, 48 and 76 in a group 110 high the last
      // advance is 34; if the middle row is hidden, the last goes to 48 and the group ends at 82.
      // The keys of one list must all lie in the same group, as the last one's parent stands for
      // all.
      inner->finish(last->parent()->height() - last->top());
      side_by_side.emplace_back(last->parent(), inner);
    }
    auto& page = *stack();
    page.blocks(std::move(side_by_side));
    page.row(refresh);
    page.finish(kRow);
  };
  std::vector<std::vector<std::string>> sensors;
  for (int n = 1; n <= 3; ++n) {
    const std::string s = std::to_string(n);
    // Keys go from top to bottom, because finish takes the distances from neighbouring entries.
    // For n = 1 there are fifteen, from lbl_s1_ver to lbl_maxt_1, and the last also determines the
    // group's box and its bottom margin.
    std::vector<std::string> keys{"lbl_s" + s + "_ver", "lbl_s" + s + "_fw",  "lbl_srvc_t" + s,
                                  "lbl_s" + s + "_nr",  "lbl_s" + s + "_rev", "lbl_htype_" + s,
                                  "chk_s" + s + "_act"};
    for (const char* b : {"0002", "0020", "0040", "0080", "0100", "0200", "0400"})
      keys.push_back("chk_s" + s + "_" + b);
    keys.push_back("lbl_maxt_" + s);
    sensors.push_back(std::move(keys));
  }
  status_page(sensors, cmd_srv_refresh);
  status_page({{"lbl_brontf_ver", "lbl_fw_type", "lbl_sens_temp", "lbl_brontf_nr", "lbl_brontf_rev",
                "lbl_srvc_bront_syst", "lbl_srvc_bront_stat_d", "lbl_srvc_bront_stat_v",
                "lbl_srvc_bront_stat_q", "chk_brontf_act"},
               {"lbl_r7k_ver", "lbl_r7k_fw", "lbl_r7k_temp", "lbl_r7k_nr", "lbl_r7k_rev",
                "lbl_r7k_val", "lbl_r7k_ref", "lbl_r7k_qu", "lbl_r7k_noise", "lbl_r7k_sys",
                "lbl_r7k_statd", "chk_r7k_act"},
               {"lbl_r8k_ver", "lbl_r8k_fw", "lbl_r8k_nr", "lbl_r8k_rev", "lbl_r8k_str7k",
                "lbl_r8k_str8k", "lbl_r8k_ke", "lbl_r8k_kd", "chk_r8k_act"}},
              cmd_srv_refresh_1);

  // Kept apart from row_stacks_ because close_up_rows has to fit pg_service again between closing
  // those stacks and laying out this one.
  service_rows_ = std::make_shared<row_stack>();
  service_rows_->block(pg_service);
  service_rows_->row(cmd_sensor_dump);
  service_rows_->finish(kRow);
}

// To be called after controls were shown or hidden. PageControl2 is fitted first because its stack
// reads the height; pg_service is fitted only after the stacks have moved their controls, and
// cmd_sensor_dump then follows its new end. Positions are worked out from the design places, so
// repeated calls do not add up.
void TMain_Form::close_up_rows() {
  for (forms::TPageControl* pc : {PageControl2, pgctrl_brontf_cal})
    window_design::fit_to_pages(*pc);
  for (const auto& s : row_stacks_) s->close_up();
  window_design::fit_to_pages(*pg_service);
  service_rows_->close_up();
}

}  // namespace main_form
