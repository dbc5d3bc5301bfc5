/*
 * Pins down the created state of the three calibration dialogs without opening them. The fixture
 * starts the headless application and creates the forms in SetUp, which fills the global form
 * pointers both tests read. One test walks the components of each form and checks geometry without
 * naming controls; the other picks controls by name and checks their start values and their places
 * relative to each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calib_full/calib_full.h"
#include "app/calib_out/calib_out.h"
#include "app/calib_tandr/calib_tandr.h"
#include "platform/forms/forms.h"
#include "support/headless.h"

namespace {

class CalibDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Application().create_form(calib_out::Calib_Out);
    forms::Application().create_form(calib_full::Calib_Full);
    forms::Application().create_form(calib_tandr::Calib_Tandr);
  }
  headless::HeadlessApp app;
};

// Both axes use strict comparisons, so controls that share just an edge do not overlap: with a at
// left 10, width 20 and b at left 30, the test 30 < 30 fails.
bool overlap(const forms::TControl& a, const forms::TControl& b) {
  return a.left() < b.left() + b.width() && b.left() < a.left() + a.width() &&
         a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}

TEST_F(CalibDialogs, ControlsLieInsideTheClientAreaWithoutOverlapping) {
  // The table is built inside the test body because the form pointers are filled in SetUp.
  struct {
    forms::TForm* form;
    int w, h;
  } dialogs[] = {{calib_out::Calib_Out, 360, 81},
                 {calib_full::Calib_Full, 365, 120},
                 {calib_tandr::Calib_Tandr, 572, 254}};
  for (const auto& d : dialogs) {
    EXPECT_EQ(d.form->client_width(), d.w) << d.form->name();
    EXPECT_EQ(d.form->client_height(), d.h) << d.form->name();
    EXPECT_FALSE(d.form->visible()) << d.form->name();
    std::vector<const forms::TControl*> shown;
    for (const auto& c : d.form->components()) {
      // Components that are not controls have no rectangle; the cast yields null for them and they
      // are skipped. Hidden controls are skipped too, so they may share space with visible ones.
      auto* ctl = dynamic_cast<const forms::TControl*>(c.get());
      if (!ctl || !ctl->visible()) continue;
      EXPECT_GE(ctl->left(), 0) << ctl->name();
      EXPECT_GE(ctl->top(), 0) << ctl->name();
      EXPECT_LE(ctl->left() + ctl->width(), d.w) << ctl->name();
      EXPECT_LE(ctl->top() + ctl->height(), d.h) << ctl->name();
      // Comparing with the controls already collected covers each pair of visible controls once.
      for (const auto* o : shown)
        EXPECT_FALSE(overlap(*ctl, *o)) << ctl->name() << " / " << o->name();
      shown.push_back(ctl);
    }
  }
}

TEST_F(CalibDialogs, DesignStates) {
  const auto& out = *calib_out::Calib_Out;
  EXPECT_EQ(out.trk_cal_out->min(), 1);
  EXPECT_EQ(out.trk_cal_out->max(), 4095);
  EXPECT_EQ(out.trk_cal_out->frequency, 205);
  EXPECT_EQ(out.trk_cal_out->position(), 1);
  EXPECT_FALSE(out.pnl_raw->visible());
  // "<" left of the bar, ">" right of it, the two buttons below.
  EXPECT_LT(out.cmd_calout_dn->left(), out.trk_cal_out->left());
  // For whole numbers "> left + width - 1" means "at or beyond the right edge": a bar at 30 with
  // width 100 admits a button from 130 on.
  EXPECT_GT(out.cmd_calout_up->left(), out.trk_cal_out->left() + out.trk_cal_out->width() - 1);
  EXPECT_GT(out.cmd_ok->top(), out.trk_cal_out->top() + out.trk_cal_out->height() - 1);
  EXPECT_EQ(out.cmd_ok->modal_result, forms::mrOk);
  EXPECT_EQ(out.cmd_abort->modal_result, forms::mrCancel);

  const auto& full = *calib_full::Calib_Full;
  EXPECT_EQ(full.Timer1->interval(), 1000);
  EXPECT_FALSE(full.Timer1->enabled());
  EXPECT_FALSE(full.lbl_sens_err->visible());
  EXPECT_TRUE(full.lbl_sens_err->font().bold);
  EXPECT_EQ(full.lbl_sens_err->font().color, forms::clRed);
  // The label above the raw value, the buttons below it, the error label at the bottom.
  EXPECT_LE(full.lbl_qmax->top() + full.lbl_qmax->height(), full.pnl_qmax->top());
  // Touching edges are allowed here, as in the overlap check.
  EXPECT_GE(full.cmd_ok->top(), full.pnl_qmax->top() + full.pnl_qmax->height());
  EXPECT_GE(full.lbl_sens_err->top(), full.cmd_ok->top() + full.cmd_ok->height());

  const auto& td = *calib_tandr::Calib_Tandr;
  EXPECT_EQ(td.Timer1->interval(), 500);
  EXPECT_FALSE(td.Timer1->enabled());
  // Headings in one line above the rows; the total under the sample column.
  for (const forms::TLabel* h : {td.lbl_qmax, td.Label6, td.Label4, td.Label7, td.Label5})
    EXPECT_EQ(h->top(), td.lbl_qmax->top()) << h->name();
  EXPECT_LT(td.lbl_qmax->top(), td.pnl_raw_d->top());
  EXPECT_EQ(td.pnl_total_smp->left(), td.pnl_n_v->left());
  EXPECT_GT(td.pnl_total_smp->top(), td.pnl_n_v->top());
  EXPECT_GT(td.cmd_ok->top(), td.pnl_total_smp->top());
}

}  // namespace
