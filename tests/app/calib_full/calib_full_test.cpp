#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/calib_full/calib_full.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "fixtures/calib_fixture.h"

using namespace image;
using calib_full::Calib_Full;
using calib_full::TCalib_Full;
using calib_test::put_float;
using calib_test::reads_of;
using calib_test::Write;
using main_form::Main_Form;
using vkd_messages::msg_table;
using F = main_form::TMain_Form;

namespace {

class Capture : public calib_test::CalibTest {
 protected:
  // A standard unit with three sensors, in single or averaged calibration mode, read into the
  // pages; calibration filter 7 s, five points.
  void connect_std(int cal_mode) {
    sim::Unit::Options o;
    sim::Unit& u = start_unit(o);
    u.set_reg(3005, 7);
    u.set_reg(3191, static_cast<std::uint16_t>(cal_mode));
    u.set_reg(3003, 7);
    u.set_reg(3002, 5);  // five points: every row shown
    start_program();
    user.click(*Main_Form->cmd_read);
    ASSERT_EQ(user.boxes().size(), 1u);
    user.clear_boxes();
    u.clear_requests();
  }
  void open(forms::TButton& b, std::function<void(TCalib_Full&)> inside) {
    show_page_of(b);
    user.on_modal([inside](forms::TForm& f) { inside(static_cast<TCalib_Full&>(f)); });
    user.click(b);
  }
};

struct PointCase {
  const char* what;
  forms::TButton* F::*button;
  int cal_mode;
  int selector;  // as the unit receives it
  int target;    // register of the low word
  forms::TEdit* F::*raw_edit;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.what; }

class StandardCapture : public Capture, public ::testing::WithParamInterface<PointCase> {};

TEST_P(StandardCapture, StartsTheMeasurementAndStoresTheRawValueInTheImageOnly) {
  const PointCase& c = GetParam();
  connect_std(c.cal_mode);
  // A change not shown yet: the capture refreshes the calibration tables, not the other pages.
  const std::string tag = Main_Form->txt_tag->text();
  regs_from_text(2, 5, "OTHER");
  const auto params = param_regs;
  auto calib = calib_regs;
  std::string shown;
  open(*(Main_Form->*c.button), [&](TCalib_Full& d) {
    EXPECT_EQ(writes(), (std::vector<Write>{{1070, 21}, {1071, c.selector}, {1072, 1}}));
    EXPECT_EQ(write_counts(), std::vector<int>{3});  // the three registers in one request
    EXPECT_FALSE(d.cmd_ok->enabled());
    EXPECT_EQ(d.pnl_qmax->caption(), "");
    user.advance(999);
    EXPECT_EQ(reads_of(*unit, 1005), 0);
    EXPECT_FALSE(d.cmd_ok->enabled());
    user.advance(1);
    EXPECT_EQ(reads_of(*unit, 1005), 1);
    EXPECT_TRUE(d.cmd_ok->enabled());
    EXPECT_FALSE(d.lbl_sens_err->visible());
    shown = d.pnl_qmax->caption();
    user.click(*d.cmd_ok);
  });
  calib[c.target - 3000] = unit_word(1085);
  calib[c.target - 2999] = unit_word(1086);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(param_regs, params);
  EXPECT_EQ(shown, format_float_reg(c.target - 3000, image_calib));
  EXPECT_EQ((Main_Form->*c.raw_edit)->text(), shown);
  EXPECT_EQ(Main_Form->txt_tag->text(), tag);
  EXPECT_EQ(writes().size(), 3u);  // nothing more reaches the unit
  EXPECT_EQ(unit->reg(1072), 1);   // left running until the next capture
  EXPECT_FALSE(Calib_Full->Timer1->enabled());
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StandardCapture,
    ::testing::Values(PointCase{"sensor2_row3", &F::cmd_cal_2_3, 0, 1, 3110, &F::txt_raw_2_3},
                      PointCase{"sensor1_row5", &F::cmd_cal_1_5, 0, 0, 3074, &F::txt_raw_1_5},
                      PointCase{"sensor3_row1", &F::cmd_cal_3_1, 0, 2, 3146, &F::txt_raw_3_1},
                      // The averaged table keeps its raw values in sensor 1's registers.
                      PointCase{"averaged_row1", &F::cmd_cal_1, 1, 65535, 3066, &F::txt_raw_1},
                      PointCase{"averaged_row4", &F::cmd_cal_4, 1, 65535, 3072, &F::txt_raw_4}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(Capture, SensorErrorLabelFollowsTheMaskOfTheAveragedTable) {
  connect_std(1);
  struct {
    int mask;     // register 3005 in the program
    int ok_bits;  // register 1005 of the unit
    bool shown;
  } cases[] = {{5, 1, true},  {5, 5, false}, {5, 7, false},
               {0, 0, false}, {1, 0, true},  {7, 3, true}};
  for (const auto& c : cases) {
    sensor_mask() = c.mask;
    unit->set_reg(3005, static_cast<std::uint16_t>(c.ok_bits));  // the unit's 1005 follows it
    open(*Main_Form->cmd_cal_1, [&](TCalib_Full& d) {
      user.advance(1000);
      EXPECT_EQ(d.lbl_sens_err->visible(), c.shown) << c.mask << " " << c.ok_bits;
      EXPECT_EQ(d.lbl_sens_err->caption(), "Sensorfehler!");
      EXPECT_TRUE(d.cmd_ok->enabled());  // a value can be stored all the same
      user.click(*d.cmd_abort);
    });
  }
}

TEST_F(Capture, AbortAndTheTitleBarCloseStoreNothing) {
  connect_std(0);
  const auto calib = calib_regs;
  open(*Main_Form->cmd_cal_1_1, [&](TCalib_Full& d) {
    user.advance(2000);
    user.click(*d.cmd_abort);
  });
  EXPECT_EQ(calib_regs, calib);
  EXPECT_FALSE(Calib_Full->Timer1->enabled());

  open(*Main_Form->cmd_cal_1_1, [&](TCalib_Full& d) {
    user.advance(1000);
    user.close(d);
  });
  EXPECT_EQ(calib_regs, calib);
  // The timer runs on; while the dialog is hidden its ticks read nothing and show nothing.
  EXPECT_TRUE(Calib_Full->Timer1->enabled());
  unit->clear_requests();
  user.advance(10000);
  EXPECT_TRUE(unit->requests().empty());
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_FALSE(calib_full::calib_full_busy);
}

TEST_F(Capture, FailedPollShowsItsMessageClosesAsCancelledAndBlocksNestedTicks) {
  connect_std(0);
  const auto calib = calib_regs;
  bool closed = false;
  open(*Main_Form->cmd_cal_1_2, [&](TCalib_Full& d) {
    user.advance(1000);
    ASSERT_TRUE(d.cmd_ok->enabled());
    unit->add_fault({sim::Fault::no_reply, 1, 3, 1005});
    // While the box is open the timer would fire three more times.
    user.answer(forms::mrOk, [&] { user.advance(3000); });
    user.advance(1000);
    closed = d.modal_result() == forms::mrCancel && !d.visible();
  });
  EXPECT_TRUE(closed);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Error);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_online_failed);
  EXPECT_EQ(reads_of(*unit, 1005), 2);  // the good poll and the failed one
  EXPECT_EQ(calib_regs, calib);
  EXPECT_FALSE(Calib_Full->Timer1->enabled());
}

TEST_F(Capture, FailedStartWriteShowsTheLinkMessageThenNoConnectionAndNoDialog) {
  connect_std(0);
  const auto calib = calib_regs;
  unit->add_fault({sim::Fault::no_reply, 3, 16, 1070});
  show_page_of(*Main_Form->cmd_cal_1_1);
  user.click(*Main_Form->cmd_cal_1_1);  // no modal script: the dialog must not come up
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_timeout);
  EXPECT_EQ(user.boxes()[1].text, msg_table.msg_no_connection);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_FALSE(Calib_Full->Timer1->enabled());
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

TEST_F(Capture, DialogOpensInTheLanguageInForce) {
  connect_std(0);
  user.right_click(*Main_Form->stb_stat, 190 + 200 + 10);
  user.choose(*Main_Form->Francaise1);
  open(*Main_Form->cmd_cal_1_1, [&](TCalib_Full& d) {
    EXPECT_EQ(d.caption(), "Calibration");
    EXPECT_EQ(d.cmd_ok->caption(), "Enregistrer");
    EXPECT_EQ(d.lbl_sens_err->caption(), "Erreur capteur!");
    user.click(*d.cmd_abort);
  });
}

TEST_F(Capture, RawValueShowsInTheMagnitudeFormat) {
  connect_std(0);
  struct {
    float raw;
    std::string text;
  } cases[] = {{0.1234567f, "0" + decimal_sep + "123457"},
               {1234.5678f, "1234" + decimal_sep + "568"},
               {-12.5f, "-12" + decimal_sep + "50000"}};
  for (const auto& c : cases) {
    open(*Main_Form->cmd_cal_1_1, [&](TCalib_Full& d) {
      put_float(*unit, 1085, c.raw);  // after the start write, which sets a value of its own
      user.advance(1000);
      EXPECT_EQ(d.pnl_qmax->caption(), c.text);
      user.click(*d.cmd_abort);
    });
  }
}

// Expert points of sensor types 5 and 6: no write, the live raw D or V.
struct ExpertCase {
  const char* what;
  forms::TButton* F::*button;
  int source;  // live register of the low word
  int target;
  forms::TEdit* F::*raw_edit;
};

void PrintTo(const ExpertCase& c, std::ostream* os) { *os << c.what; }

class ExpertCapture : public Capture, public ::testing::WithParamInterface<ExpertCase> {};

TEST_P(ExpertCapture, StoresTheLiveRawValueAndWritesNothing) {
  const ExpertCase& c = GetParam();
  sim::Unit::Options o;
  o.sensor_type = 5;
  sim::Unit& u = start_unit(o);
  u.set_reg(3193, 2);  // single-point calibration: the expert pages
  u.set_reg(3194, 5);  // five points
  start_program();
  user.click(*Main_Form->cmd_read);
  user.clear_boxes();
  u.clear_requests();
  // The dialog takes the language in force when it opens.
  user.right_click(*Main_Form->stb_stat, 190 + 200 + 10);
  user.choose(*Main_Form->English1);
  auto calib = calib_regs;
  std::string shown;
  open(*(Main_Form->*c.button), [&](TCalib_Full& d) {
    EXPECT_EQ(d.caption(), "Sensor Calibration");
    EXPECT_EQ(d.lbl_qmax->caption(), "Raw Value");
    user.advance(1000);
    shown = d.pnl_qmax->caption();
    user.click(*d.cmd_ok);
  });
  // The unit moves its raw values on every read; the image holds those of the last one.
  calib[c.target - 3000] = unit_word(c.source);
  calib[c.target - 2999] = unit_word(c.source + 1);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ((Main_Form->*c.raw_edit)->text(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ExpertCapture,
    ::testing::Values(
        ExpertCase{"velocity_5", &F::cmd_cal_exp_v_5, 1025, 3301, &F::txt_raw_exp_v_5},
        ExpertCase{"velocity_1", &F::cmd_cal_exp_v_1, 1025, 3293, &F::txt_raw_exp_v_1},
        ExpertCase{"density_1", &F::cmd_cal_exp_d_1, 1021, 3303, &F::txt_raw_exp_d_1},
        ExpertCase{"density_3", &F::cmd_cal_exp_d_3, 1021, 3307, &F::txt_raw_exp_d_3}),
    [](const auto& i) { return std::string(i.param.what); });

}  // namespace
