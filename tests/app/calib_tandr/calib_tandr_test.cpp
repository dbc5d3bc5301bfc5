/*
 * Drives the multi-point calibration dialog against a simulated unit, from the start writes
 * through the timer's polls to Save, abort or failure. The fixture configures the unit, starts the
 * program and reads the unit into the image; a test then uses open() to run a script inside the
 * dialog and unit_reports() to set what the next poll will find. Time moves only through
 * user.advance(), and a poll falls every 500 ms. A started point writes 0 and then 1 to register
 * 1072, and every way out writes 0 again. The dialog object Calib_Tandr outlives its openings, so
 * captions and the timer's state carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/calib_tandr/calib_tandr.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "fixtures/calib_fixture.h"

using namespace image;
using calib_tandr::Calib_Tandr;
using calib_tandr::TCalib_Tandr;
using calib_test::Write;
using main_form::Main_Form;
using vkd_messages::msg_table;

namespace {

class MultiPoint : public calib_test::CalibTest {
 protected:
  void SetUp() override {
    sim::Unit::Options o;
    o.sensor_type = 5;
    sim::Unit& u = start_unit(o);
    // These registers have to be set before the program reads the unit, as that read brings them
    // into the image. Register 3000 + n is calib_regs[n], so 3201 is word 201.
    u.set_reg(3193, 0);   // multi-point calibration
    u.set_reg(3194, 5);   // five points
    u.set_reg(3201, 50);  // q-limit 50 %
    start_program();
    user.click(*Main_Form->cmd_read);
    // The read itself shows one box; it is cleared so that the tests count only their own.
    ASSERT_EQ(user.boxes().size(), 1u);
    user.clear_boxes();
    u.clear_requests();
  }
  // Qualities, average qualities and sample counts as the unit reports them for a point.
  void unit_reports(int n_d, int n_q, int n_v) {
    // Both groups run in the order D, Q, V, giving qualities 60, 61, 62 and averages 40, 41, 42.
    // The averages lie below the q-limit of 50 on purpose, so that the table has something to
    // mark.
    for (int k = 0; k < 3; ++k) {
      unit->set_reg(1074 + k, static_cast<std::uint16_t>(60 + k));  // qualities
      unit->set_reg(1077 + k, static_cast<std::uint16_t>(40 + k));  // average qualities
    }
    unit->set_reg(1080, static_cast<std::uint16_t>(n_d));
    unit->set_reg(1081, static_cast<std::uint16_t>(n_q));
    unit->set_reg(1082, static_cast<std::uint16_t>(n_v));
    // The unit reports the total in a register of its own, so it has to be kept equal to the sum
    // of the three counts.
    unit->set_reg(1083, static_cast<std::uint16_t>(n_d + n_q + n_v));
  }
  void open(forms::TButton& b, std::function<void(TCalib_Tandr&)> inside) {
    show_page_of(b);
    // Registered before the click, which returns only once the dialog has closed. The cast is
    // unchecked, so b must be a button that opens a TCalib_Tandr.
    user.on_modal([inside](forms::TForm& f) { inside(static_cast<TCalib_Tandr&>(f)); });
    user.click(b);
  }
};

TEST_F(MultiPoint, NewPointPausesATenthOfASecondBetweenTheZeroAndTheOne) {
  open(*Main_Form->cmd_td_1, [&](TCalib_Tandr&) {
    EXPECT_EQ(writes(), (std::vector<Write>{{1072, 0}, {1072, 1}}));
    const auto& p = line_clock.pauses_us();
    // Counts only pauses of 100,000 microseconds, because the line clock may have recorded others.
    EXPECT_EQ(std::count(p.begin(), p.end(), 100'000), 1);
  });
}

TEST_F(MultiPoint, SaveCopiesThePointIntoItsRegistersAndTheTableShowsIt) {
  const auto typed = calib_regs[210];  // 3210: the flow value of point 3, typed by the user
  // A copy of the whole image, patched below with the expected values; comparing all of it also
  // catches a word changed by mistake.
  auto calib = calib_regs;
  open(*Main_Form->cmd_td_3, [&](TCalib_Tandr& d) {
    EXPECT_EQ(writes(), (std::vector<Write>{{1072, 0}, {1072, 1}}));
    EXPECT_FALSE(d.cmd_ok->enabled());
    EXPECT_EQ(d.caption(), "Calibration - Tandor");
    unit_reports(12, 11, 10);
    // One millisecond short of the first tick the panel is still empty, so opening the dialog does
    // not fill it.
    user.advance(499);
    EXPECT_EQ(d.pnl_n_d->caption(), "");
    user.advance(1);
    EXPECT_EQ(d.pnl_n_d->caption(), "12");
    EXPECT_EQ(d.pnl_n_q->caption(), "11");
    EXPECT_EQ(d.pnl_n_v->caption(), "10");
    EXPECT_EQ(d.pnl_total_smp->caption(), "33");
    EXPECT_EQ(d.pnl_q_d->caption(), "60");
    EXPECT_EQ(d.pnl_av_q_v->caption(), "42");
    EXPECT_EQ(d.pnl_raw_q->caption(), format_float_reg(23, image_live));
    EXPECT_EQ(d.pnl_avg_v->caption(), format_float_reg(55, image_live));
    EXPECT_TRUE(d.cmd_ok->enabled());
    user.click(*d.cmd_ok);
  });
  // Point 3: counts, qualities and the three average pairs of the last read.
  calib[215] = 40, calib[220] = 41, calib[225] = 42;
  // Point 3 sits two places after point 1: its average quality of D is word 215, that of point 1
  // word 213. The count of Q goes to 205, away from the other counts at 260, 265 and 270.
  calib[205] = 11, calib[260] = 12, calib[265] = 10, calib[270] = 33;
  // Each average takes two registers, and both words must be copied. The unit's order D, Q, V is
  // not the order of the targets, which start at 242, 252 and 232.
  for (int w = 0; w < 2; ++w) {
    calib[242 + w] = unit_word(1051 + w);  // D
    calib[252 + w] = unit_word(1053 + w);  // Q
    calib[232 + w] = unit_word(1055 + w);  // V
  }
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(calib_regs[210], typed);
  EXPECT_EQ(writes(), (std::vector<Write>{{1072, 0}, {1072, 1}, {1072, 0}}));
  // The table of the page shows the point, its qualities below the q-limit in red.
  EXPECT_EQ(Main_Form->pnl_td_nd_3->caption(), "12");
  EXPECT_EQ(Main_Form->pnl_td_qq_3->caption(), "41");
  // The average quality 41 is below the limit of 50.
  EXPECT_EQ(Main_Form->pnl_td_qq_3->font().color, forms::clRed);
  EXPECT_EQ(Main_Form->txt_td_raw_d_3->text(), format_float_reg(242, image_calib));
  EXPECT_FALSE(Calib_Tandr->Timer1->enabled());
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

// The counts of Q and V stay at 5 throughout, so D alone decides. Save is judged anew at each tick
// and is disabled again when D falls back to 0.
TEST_F(MultiPoint, SaveNeedsSamplesOfDAndAbortStoresNothingButStillStopsAndRefreshes) {
  const auto calib = calib_regs;
  open(*Main_Form->cmd_td_1, [&](TCalib_Tandr& d) {
    unit_reports(0, 5, 5);
    user.advance(500);
    EXPECT_FALSE(d.cmd_ok->enabled());
    unit_reports(3, 5, 5);
    user.advance(500);
    EXPECT_TRUE(d.cmd_ok->enabled());
    unit_reports(0, 5, 5);
    user.advance(500);
    EXPECT_FALSE(d.cmd_ok->enabled());
    // An image change the closing refresh of the page must show.
    calib_regs[213] = 77;
    user.click(*d.cmd_abort);
  });
  // The image from before plus the one word set by the script: abort itself must add nothing.
  auto expect = calib;
  expect[213] = 77;
  EXPECT_EQ(calib_regs, expect);
  EXPECT_EQ(Main_Form->pnl_td_qd_1->caption(), "77");
  EXPECT_EQ(writes().back(), (Write{1072, 0}));
}

TEST_F(MultiPoint, TitleBarCloseCountsAsCancelledAndLeavesTheTimerTickingIdly) {
  const auto calib = calib_regs;
  open(*Main_Form->cmd_td_2, [&](TCalib_Tandr& d) {
    unit_reports(4, 4, 4);
    user.advance(500);
    user.close(d);
  });
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(writes().back(), (Write{1072, 0}));
  EXPECT_TRUE(Calib_Tandr->Timer1->enabled());
  // Cleared after the closing write, so that only requests from the ten ticks in the next 5000 ms
  // could appear.
  unit->clear_requests();
  user.advance(5000);
  EXPECT_TRUE(unit->requests().empty());
  EXPECT_TRUE(user.boxes().empty());
}

TEST_F(MultiPoint, SensorErrorClosesAtTheFirstTickWithThePanelsOfThatRead) {
  const auto calib = calib_regs;
  unit->set_reg(3005, 0);  // the unit's register 1005 reads 0
  // Starts as false and is set inside the script, so it proves that the tick closed the dialog and
  // not the end of the script.
  bool closed = false;
  open(*Main_Form->cmd_td_4, [&](TCalib_Tandr& d) {
    unit_reports(9, 9, 9);
    user.advance(500);
    closed = d.modal_result() == forms::mrCancel && !d.visible();
    // The panels are filled from the same read that reports the error, so the user still sees the
    // last values.
    EXPECT_EQ(d.pnl_n_d->caption(), "9");
  });
  EXPECT_TRUE(closed);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Error);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_sensor_error);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(writes().back(), (Write{1072, 0}));
  EXPECT_FALSE(Calib_Tandr->Timer1->enabled());
}

TEST_F(MultiPoint, FailedPollShowsOneMessageWhileNestedTicksWait) {
  const auto calib = calib_regs;
  open(*Main_Form->cmd_td_5, [&](TCalib_Tandr& d) {
    unit_reports(9, 9, 9);
    unit->add_fault({sim::Fault::no_reply, 1, 3, 1005});
    // The callback runs while the message box is open. Its ticks must neither poll nor open a
    // second box, which the counts of one box and one read of 1005 confirm.
    user.answer(forms::mrOk, [&] { user.advance(2000); });  // four ticks fall while the box is open
    user.advance(500);
    EXPECT_FALSE(d.visible());
  });
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_online_failed);
  // A single lost reply ends the session: the poll is not repeated, whereas a failing write is
  // tried three times.
  EXPECT_EQ(calib_test::reads_of(*unit, 1005), 1);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(writes().back(), (Write{1072, 0}));
  // A global that outlives the dialog, so it has to be false again after a failed poll too.
  EXPECT_FALSE(calib_tandr::calib_td_busy);
}

TEST_F(MultiPoint, FailedStartShowsTheLinkMessageThenNoConnectionWithoutDialogOrRefresh) {
  // Uses up all three attempts of the first write, so the 1 that would start the point is never
  // sent.
  unit->add_fault({sim::Fault::no_reply, 3, 16, 1072});
  calib_regs[213] = 77;  // would show if the page were refreshed
  const std::string shown = Main_Form->pnl_td_qd_1->caption();
  show_page_of(*Main_Form->cmd_td_1);
  user.click(*Main_Form->cmd_td_1);  // no modal script: the dialog must not come up
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_timeout);
  EXPECT_EQ(user.boxes()[1].text, msg_table.msg_no_connection);
  for (const Write& w : writes())
    EXPECT_EQ(w, (Write{1072, 0}));  // the three attempts of the first
  // The image holds 77 by now; the old caption proves that the page was not refreshed.
  EXPECT_EQ(Main_Form->pnl_td_qd_1->caption(), shown);
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

TEST_F(MultiPoint, NewPointEmptiesTheLivePanelsButKeepsThePreviousAverages) {
  open(*Main_Form->cmd_td_1, [&](TCalib_Tandr& d) {
    unit_reports(5, 5, 5);
    user.advance(500);
    user.click(*d.cmd_abort);
  });
  const std::string avg = Calib_Tandr->pnl_avg_d->caption();
  // Guards the comparison further down, which would prove nothing with an empty text.
  ASSERT_NE(avg, "");
  open(*Main_Form->cmd_td_2, [&](TCalib_Tandr& d) {
    for (forms::TPanel* p : {d.pnl_raw_d, d.pnl_raw_q, d.pnl_raw_v, d.pnl_q_d, d.pnl_q_q, d.pnl_q_v,
                             d.pnl_n_d, d.pnl_n_q, d.pnl_n_v})
      EXPECT_EQ(p->caption(), "") << p->name();
    // No time passes in this second opening, so no tick has filled the panels: 40 and 15 (5 + 5 +
    // 5) are left from the first point. Save is disabled all the same.
    EXPECT_EQ(d.pnl_avg_d->caption(), avg);
    EXPECT_EQ(d.pnl_av_q_d->caption(), "40");
    EXPECT_EQ(d.pnl_total_smp->caption(), "15");
    EXPECT_FALSE(d.cmd_ok->enabled());
    user.click(*d.cmd_abort);
  });
}

// The mixed German and English captions are the expected ones: this dialog does not follow the
// language chosen in the menu. The leading space in " Average" belongs to the text.
TEST_F(MultiPoint, TextsStayAsDesignedInEveryLanguage) {
  user.right_click(*Main_Form->stb_stat, 190 + 200 + 10);
  user.choose(*Main_Form->English1);
  open(*Main_Form->cmd_td_1, [&](TCalib_Tandr& d) {
    EXPECT_EQ(d.caption(), "Calibration - Tandor");
    EXPECT_EQ(d.cmd_ok->caption(), "Speichern");
    EXPECT_EQ(d.cmd_abort->caption(), "Abbrechen");
    EXPECT_EQ(d.lbl_qmax->caption(), "Raw value");
    EXPECT_EQ(d.Label6->caption(), " Average");
    EXPECT_EQ(d.Label8->caption(), "Total Samples");
    user.click(*d.cmd_abort);
  });
}

}  // namespace
