#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dp_util/encodings.h"
#include "app/dp_util/shared.h"
#include "app/main_form/main_form.h"
#include "pages_fixture.h"

using namespace forms;
using main_form::Main_Form;

namespace {

class RefreshTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Start-up fills the unit's address list with 1..255.
    std::vector<std::string> addresses;
    for (int a = 1; a <= 255; ++a) addresses.push_back(std::to_string(a));
    f->cmb_dev_adr->set_items(addresses);
  }
  void refresh() {
    f->adapt_form();
    f->show_params();
  }
  static std::int32_t& P(int r) { return R(r); }
  static std::int32_t& C(int r) { return R(r); }
};

TEST_F(RefreshTest, SensorTypeListByFirmware) {
  struct Case {
    int fw, type;
    int items;
    const char* shown;
  };
  for (const Case& c : {Case{600, 10, 7, "Dolvar"}, Case{611, 10, 7, "Dolvar"}, Case{612, 10, 10, "QuorinWR"},
                        Case{613, 10, 11, "Quorin2"}, Case{630, 10, 11, "Quorin2"}, Case{611, 8, 7, "Dolvar"},
                        Case{612, 8, 10, "Quorin3"}, Case{630, -3, 11, "Granix"}, Case{630, 5, 11, "Brontil"}}) {
    dp_util::fw_version() = c.fw;
    C(3192) = c.type;
    f->show_params();
    EXPECT_EQ(f->cmb_sens_mode->count(), c.items) << c.fw << "/" << c.type;
    EXPECT_EQ(f->cmb_sens_mode->text(), c.shown) << c.fw << "/" << c.type;
  }
  EXPECT_EQ(f->cmb_sens_mode->items(),
            (std::vector<std::string>{"Granix", "Minaro", "Tevrin", "Velkor", "Rizmo", "Brontil", "Dolvar", "Pavrel",
                                      "Quorin3", "QuorinWR", "Quorin2"}));
}

TEST_F(RefreshTest, SelectionsAreClampedToTheirLists) {
  struct Case {
    int reg, value;
    TComboBox* TMain_Form_combo;
    int index;
  };
  const int alarm_last = f->cmb_al1typ->count() - 1;
  for (const Case& c : {Case{2028, 13, f->cmb_al1typ, std::min(5, alarm_last)}, Case{2028, 2, f->cmb_al1typ, 2},
                        Case{2028, 10, f->cmb_al1typ, 2}, Case{2049, 0, f->cmb_dev_adr, 0},
                        Case{2049, 300, f->cmb_dev_adr, 254}, Case{2049, 17, f->cmb_dev_adr, 16},
                        Case{2048, -2, f->cmb_baudrate, 0}, Case{2048, 9, f->cmb_baudrate, 3},
                        Case{2014, 6, f->cmb_decp, 2}, Case{3002, 0, f->cmb_cal_pts3, 0},
                        Case{3002, 9, f->cmb_cal_pts3, 3}, Case{3194, 0, f->cmb_bront_pts, 0},
                        Case{3197, 3, f->cmb_ref_mode, 1}}) {
    (c.reg >= 3000 ? C(c.reg) : P(c.reg)) = c.value;
    f->show_params();
    EXPECT_EQ(c.TMain_Form_combo->item_index(), c.index) << c.reg << " = " << c.value;
  }
  EXPECT_EQ(f->cmb_dev_adr->text(), "17");
}

TEST_F(RefreshTest, BarsAreLimitedToTheirRanges) {
  struct Case {
    int reg, value;
    TProgressBar* bar;
    int position;
  };
  for (const Case& c : {Case{3189, 300, f->pgb_cin_cal4, 0}, Case{3189, 700, f->pgb_cin_cal4, 188},
                        Case{3189, 2000, f->pgb_cin_cal4, 512}, Case{3190, 1024, f->pgb_cin_cal20, 512},
                        Case{3190, 513, f->pgb_cin_cal20, 1}, Case{3335, 5000, f->pgb_aout_4ma_1, 4095},
                        Case{3335, -3, f->pgb_aout_4ma_1, 0}, Case{3336, 1234, f->pgb_aout_4ma_2, 1234},
                        Case{3337, 77, f->pgb_aout_4ma_3, 77}, Case{3338, 4095, f->pgb_aout_20ma_1, 4095},
                        Case{3339, 3000, f->pgb_aout_20ma_2, 3000}, Case{3340, 4096, f->pgb_aout_20ma_3, 4095}}) {
    C(c.reg) = c.value;
    f->show_params();
    EXPECT_EQ(c.bar->position(), c.position) << c.reg << " = " << c.value;
  }
}

TEST_F(RefreshTest, ValuesInTheirForms) {
  P(2056) = -1;  // 65535 from the unit
  P(2014) = 2;
  P(2015) = -25;
  P(2016) = 12345;
  P(2030) = 1234;
  P(2063) = 1500;  // pair: 1.500
  P(2064) = 0;
  P(2065) = -31072;  // low word 34464, high word 1: 100000
  P(2065 + 1) = 1;
  P(2040) = 250;
  P(2054) = 100;
  P(2026) = -7;
  C(3004) = 105;
  C(3000) = -1;
  dp_util::regs_from_text(2, 5, "FT-0815");
  refresh();
  EXPECT_EQ(f->txt_rop_ka->text(), "65,535");
  EXPECT_EQ(f->txt_mes_anf->text(), "-0,25");
  EXPECT_EQ(f->txt_mes_end->text(), "123,45");
  // Register 2030 in its three forms.
  EXPECT_EQ(f->txt_al1val->text(), "12,34");
  EXPECT_EQ(f->txt_alflow_val->text(), "1234");
  EXPECT_EQ(f->txt_altemp_val->text(), "123,4");
  EXPECT_EQ(f->txt_vel_r0->text(), "1,500");
  EXPECT_EQ(f->txt_vel_r100->text(), "100,000");
  EXPECT_EQ(f->txt_imp->text(), "2,50");
  EXPECT_EQ(f->pnl_ac_factor->caption(), "1,00");
  EXPECT_EQ(f->txt_quorin_buff->text(), "-7");
  EXPECT_EQ(f->txt_cal_faktor_3n->text(), "1,05");
  EXPECT_EQ(f->txt_brontf_kc->text(), "65,535");
  EXPECT_EQ(f->txt_tag->text().substr(0, 7), "FT-0815");
}

TEST_F(RefreshTest, UnitCaptionsByType) {
  main_form::language = 1;
  dp_util::regs_from_text(0, 2, "t");
  dp_util::regs_from_text(18, 3, "m3/h");
  P(2041) = 2;  // hour
  P(2021) = 1;  // mm/s
  P(2067) = 1;
  C(3192) = 0;
  refresh();
  const std::string t = f->txt_unit_p->text();
  ASSERT_EQ(t.substr(0, 1), "t");
  const std::vector<TLabel*> flow{f->lbl_unit_ma,   f->lbl_unit_me,   f->lbl_unit_ac,   f->lbl_unit_al1,
                                  f->lbl_calun_1,   f->lbl_calun_5,   f->lbl_calun_1_1, f->lbl_calun_1_5,
                                  f->lbl_calun_2_3, f->lbl_calun_3_5, f->lbl_td_unit};
  for (TLabel* l : flow) EXPECT_EQ(l->caption(), "[" + t + "/h]") << l->name();
  EXPECT_EQ(f->lbl_unit_fact_unit->caption(), "[" + t + "/kg]");
  EXPECT_EQ(f->lbl_unit_altemp->caption(), "[°F]");

  C(3192) = 3;
  refresh();
  for (TLabel* l : flow) EXPECT_EQ(l->caption(), "[mm/s]") << l->name();
  EXPECT_EQ(f->lbl_unit_fact_unit->caption(), "[" + t + "/kg]");

  C(3192) = 9;
  refresh();
  for (TLabel* l : flow) EXPECT_EQ(l->caption(), "[" + f->txt_unit_l->text() + "]") << l->name();

  // Minutes with type 7 and a type outside the codes.
  for (int type : {7, 12}) {
    P(2041) = 1;
    C(3192) = type;
    refresh();
    EXPECT_EQ(f->lbl_unit_ma->caption(), "[" + t + "/min]") << type;
  }
}

TEST_F(RefreshTest, UnitCaptionsStayWithoutAValidTimeUnit) {
  dp_util::regs_from_text(0, 2, "kg");
  P(2041) = 1;
  refresh();
  const std::string before = f->lbl_unit_ma->caption();
  const std::string fact = f->lbl_unit_fact_unit->caption();
  ASSERT_NE(before, "");
  dp_util::regs_from_text(0, 2, "lb");
  f->txt_unit_p->set_text("lb");
  f->cmb_imp_p->set_item_index(-1);
  f->show_unit_labels();
  EXPECT_EQ(f->lbl_unit_ma->caption(), before);
  EXPECT_EQ(f->lbl_unit_fact_unit->caption(), fact);
  f->cmb_imp_p->set_items({"Sekunde", "Minute"});
  f->cmb_imp_p->set_item_index(1);
  f->show_unit_labels();
  EXPECT_EQ(f->lbl_unit_ma->caption(), before);
}

// The refresh runs the click handler of the init-screen box when it changes the box, and only then.
TEST_F(RefreshTest, InitScreenBoxStoresOneOrZero) {
  f->bind_edit_handlers();
  struct Case {
    bool ticked_before;
    int reg, after;
    bool ticked;
  };
  for (const Case& c : {Case{false, 5, 1, true}, Case{true, 5, 5, true}, Case{true, 0, 0, false},
                        Case{false, 0, 0, false}, Case{false, -1, 1, true}}) {
    P(2034) = c.ticked_before ? 1 : 0;
    f->show_params();
    ASSERT_EQ(f->chk_init_scr->checked(), c.ticked_before);
    P(2034) = c.reg;
    f->show_params();
    EXPECT_EQ(f->chk_init_scr->checked(), c.ticked) << c.reg;
    EXPECT_EQ(P(2034), c.after) << c.reg;
  }
}

// A refresh that finds the reference bit clear unticks the box, lays the page out again for the
// unticked box and leaves kc, kd and register 3196 as read.
TEST_F(RefreshTest, RefreshThatUnticksTheReferenceBoxKeepsTheRegisters) {
  f->bind_edit_handlers();
  dp_util::port_open = true;
  C(3192) = 5;
  C(3193) = 2;
  C(3196) = 1;
  refresh();
  ASSERT_TRUE(f->chk_ref_sens->checked());
  ASSERT_TRUE(f->cmd_brontf_empty->visible());
  ASSERT_FALSE(f->txt_brontf_kc->enabled());

  // A read brings another image: bit 0 clear, other bits and kc, kd set.
  C(3196) = 6;
  C(3000) = 1234;
  C(3001) = 2345;
  refresh();
  EXPECT_FALSE(f->chk_ref_sens->checked());
  EXPECT_EQ(C(3196), 6);
  EXPECT_EQ(C(3000), 1234);
  EXPECT_EQ(C(3001), 2345);
  EXPECT_EQ(f->txt_brontf_kc->text(), "1,234");
  // The layout followed the box: single points without a reference sensor take kc and kd as entered.
  EXPECT_FALSE(f->cmd_brontf_empty->visible());
  EXPECT_FALSE(f->cmd_brontf_flow->visible());
  EXPECT_TRUE(f->txt_brontf_kc->enabled());
  EXPECT_TRUE(f->txt_brontf_kd->enabled());
  EXPECT_FALSE(f->grp_r7k_sens->visible());

  // Ticking it back from the image keeps 3196 as it is, too.
  C(3196) = 3;
  refresh();
  EXPECT_TRUE(f->chk_ref_sens->checked());
  EXPECT_EQ(C(3196), 3);
  EXPECT_EQ(C(3000), 1234);
  EXPECT_TRUE(f->cmd_brontf_empty->visible());
  EXPECT_FALSE(f->txt_brontf_kc->enabled());
}

// The refresh raises no handler but those of the two check boxes and the two unit texts: no
// selection handler, no entry.
TEST_F(RefreshTest, RefreshStartsNoEntryAndNoSelectionHandler) {
  f->bind_edit_handlers();
  C(3192) = 5;
  C(3196) = 1;
  P(2034) = 1;
  refresh();
  std::vector<std::string> raised;
  for (const auto& comp : f->components()) {
    const std::string n = comp->name();
    if (auto* cb = dynamic_cast<TComboBox*>(comp.get())) {
      cb->on_click = [&raised, n](TObject*) { raised.push_back(n + " click"); };
      cb->on_change = [&raised, n](TObject*) { raised.push_back(n + " change"); };
    }
    if (auto* w = dynamic_cast<TWinControl*>(comp.get()))
      w->on_exit = [&raised, n](TObject*) { raised.push_back(n + " exit"); };
  }
  P(2013) = 2;
  P(2023) = 1;
  C(3191) = 1;
  C(3002) = 4;
  C(3194) = 3;
  refresh();
  EXPECT_EQ(raised, std::vector<std::string>{});
  EXPECT_EQ(f->cmb_lang->item_index(), 2);
  EXPECT_EQ(f->cmb_cal_pts3->item_index(), 2);
}

}  // namespace
