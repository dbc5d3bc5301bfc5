/*
 * Drives the output calibration dialog with a simulated user against a simulated unit, and checks
 * the register writes, the stored words and the message boxes. A test calls run(), which puts a
 * word into calib_regs, opens the dialog from a main-form button and hands the open dialog to a
 * script; the test then compares writes() with the exact expected sequence. In a session without
 * faults the unit gets 1035=1 before each value and 1035=0 at the end. The dialog object Calib_Out
 * outlives its openings, so its bar position carries over from one to the next. The later tests
 * inject lost replies at chosen registers and check what the user sees and what the unit is left
 * with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/calib_out/calib_out.h"
#include "app/main_form/language.h"
#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "fixtures/calib_fixture.h"

using namespace image;
using calib_out::Calib_Out;
using calib_test::Write;
using forms::mrCancel;
using forms::mrOk;
using main_form::Main_Form;
using vkd_messages::msg_table;

namespace {

// Connects before each test, so every script starts with a program that already talks to the unit.
class AnalogOutput : public calib_test::CalibTest {
 protected:
  void SetUp() override { connect(); }
  // Opens the calibration of one output point with the stored word, and runs the script inside.
  void run(forms::TButton& button, int index, std::int32_t stored,
           std::function<void(calib_out::TCalib_Out&)> inside) {
    // The word has to be in place before the click, because the dialog takes its opening value
    // from it.
    calib_regs[index] = stored;
    show_page_of(button);
    // Cleared after the page is shown, so that writes() starts with what the click itself causes.
    unit->clear_requests();
    // The script is registered before the click because the click returns only after the dialog
    // has closed. The cast is unchecked: run() may be given only buttons that open a TCalib_Out.
    user.on_modal([inside](forms::TForm& f) { inside(static_cast<calib_out::TCalib_Out&>(f)); });
    user.click(button);
  }
};

TEST_F(AnalogOutput, SaveWithoutMovingStoresTheValueAgainAndEndsCalibrationMode) {
  std::vector<Write> before_dialog;
  run(*Main_Form->cmd_calib_4ma_1, 335, 2000, [&](calib_out::TCalib_Out& d) {
    EXPECT_EQ(d.caption(), "Ausgang kalibrieren");
    EXPECT_EQ(d.trk_cal_out->position(), 2000);
    EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
    // Taken inside the script, since the list read after run() also holds the closing 1035=0.
    before_dialog = writes();
    user.advance(5000);  // nothing polls in this dialog
    user.click(*d.cmd_ok);
  });
  EXPECT_EQ(before_dialog, (std::vector<Write>{{1035, 1}, {1036, 2000}}));
  EXPECT_EQ(writes(), (std::vector<Write>{{1035, 1}, {1036, 2000}, {1035, 0}}));
  EXPECT_EQ(calib_regs[335], 2000);
  EXPECT_EQ(unit->reg(1035), 0);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

// The six buttons and the calibration word and DAC register each one drives.
struct OutputCase {
  // A pointer to member, resolved with Main_Form->* inside the test, so the parameter list can be
  // built without a live form.
  forms::TButton* main_form::TMain_Form::*button;
  int index;
  int dac;
};

// Also supplies the test names through PrintToStringParamName, so it may write only letters,
// digits and underscores. The index keeps the names unique; the DAC register alone would not, as
// each one occurs twice.
void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << "Index" << c.index << "_Dac" << c.dac;
}

class AnalogOutputButtons : public AnalogOutput,
                            public ::testing::WithParamInterface<OutputCase> {};

TEST_P(AnalogOutputButtons, SaveStoresThePositionInItsOwnWordAndRefreshesThePages) {
  const OutputCase c = GetParam();
  // Gives the six words different values, 435 to 440, so that a save into a neighbour's word shows
  // up.
  for (int i = 335; i <= 340; ++i) calib_regs[i] = 100 + i;
  const auto others = calib_regs;
  run(*(Main_Form->*c.button), c.index, 1500, [&](calib_out::TCalib_Out& d) {
    // One step makes 1501 out of the stored 1500, which tells a saved position from a word that
    // was merely left alone.
    user.click(*d.cmd_calout_up);
    user.click(*d.cmd_ok);
  });
  EXPECT_EQ(writes(),
            (std::vector<Write>{{1035, 1}, {c.dac, 1500}, {1035, 1}, {c.dac, 1501}, {1035, 0}}));
  EXPECT_EQ(write_counts(), (std::vector<int>{1, 1, 1, 1, 1}));  // one request per register
  for (int i = 335; i <= 340; ++i) EXPECT_EQ(calib_regs[i], i == c.index ? 1501 : others[i]) << i;
  // The whole window shows the image again: the output page's bar of this point included.
  forms::TProgressBar* bars[] = {Main_Form->pgb_aout_4ma_1,  Main_Form->pgb_aout_4ma_2,
                                 Main_Form->pgb_aout_4ma_3,  Main_Form->pgb_aout_20ma_1,
                                 Main_Form->pgb_aout_20ma_2, Main_Form->pgb_aout_20ma_3};
  // The bars are listed in the order of the words 335 to 340; index 339, for example, picks entry
  // 4, pgb_aout_20ma_2.
  EXPECT_EQ(bars[c.index - 335]->position(), 1501);
}

using F = main_form::TMain_Form;
// The 4 mA and 20 mA buttons of one output share a DAC register (335 and 338 both drive 1036), so
// only the stored word tells them apart.
INSTANTIATE_TEST_SUITE_P(Six, AnalogOutputButtons,
                         ::testing::Values(OutputCase{&F::cmd_calib_4ma_1, 335, 1036},
                                           OutputCase{&F::cmd_calib_4ma_2, 336, 1037},
                                           OutputCase{&F::cmd_calib_4ma_3, 337, 1073},
                                           OutputCase{&F::cmd_calib_20ma_1, 338, 1036},
                                           OutputCase{&F::cmd_calib_20ma_2, 339, 1037},
                                           OutputCase{&F::cmd_calib_20ma_3, 340, 1073}),
                         ::testing::PrintToStringParamName());

TEST_F(AnalogOutput, EveryWayOutButSaveLeavesTheWordAsItWas) {
  const std::function<void(calib_out::TCalib_Out&)> ways_out[] = {
      [&](calib_out::TCalib_Out& d) { user.click(*d.cmd_abort); },
      [&](calib_out::TCalib_Out& d) { user.close(d); },
  };
  // Read once before both rounds; the bar must still show this value after each of them, although
  // the stored word has been set to 2000.
  const int bar = Main_Form->pgb_aout_20ma_2->position();
  for (const auto& way : ways_out) {
    run(*Main_Form->cmd_calib_20ma_2, 339, 2000, [&](calib_out::TCalib_Out& d) {
      for (int k = 0; k < 3; ++k) user.click(*d.cmd_calout_up);
      way(d);
    });
    // The output was last driven with 2003; the image keeps 2000.
    EXPECT_EQ(writes(), (std::vector<Write>{{1035, 1},
                                            {1037, 2000},
                                            {1035, 1},
                                            {1037, 2001},
                                            {1035, 1},
                                            {1037, 2002},
                                            {1035, 1},
                                            {1037, 2003},
                                            {1035, 0}}));
    EXPECT_EQ(calib_regs[339], 2000);
    EXPECT_EQ(Main_Form->pgb_aout_20ma_2->position(), bar);  // no refresh
  }
}

// The bar's rules: positions clamped to 1..4095, the change handler sending every change, the
// step buttons doing nothing at the ends, and stored words outside the range.
struct BarCase {
  const char* what;
  // Matters because only a change of the bar sends a value: from 1, a stored 0 clamps to 1 and
  // nothing moves, while from 2000 a stored -5 moves the bar to 1 and sends that 1.
  std::int32_t start_position;  // where the previous run left the bar
  std::int32_t stored;
  int steps;  // clicks on ">" (positive) or "<" (negative)
  std::vector<Write> wire;
  std::int32_t saved;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.what; }

class TrackBarRules : public AnalogOutput, public ::testing::WithParamInterface<BarCase> {};

TEST_P(TrackBarRules, WireAndStoredWord) {
  const BarCase& c = GetParam();
  // The caption goes first. Set the other way round, the change handler would see a position that
  // differs from pnl_raw and send it before the dialog is even open.
  Calib_Out->pnl_raw->set_caption(std::to_string(c.start_position));
  Calib_Out->trk_cal_out->set_position(c.start_position);  // no write: equals pnl_raw
  run(*Main_Form->cmd_calib_4ma_1, 335, c.stored, [&](calib_out::TCalib_Out& d) {
    for (int k = 0; k < std::abs(c.steps); ++k)
      user.click(c.steps > 0 ? *d.cmd_calout_up : *d.cmd_calout_dn);
    user.click(*d.cmd_ok);
  });
  EXPECT_EQ(writes(), c.wire);
  // What is saved is the bar's position, not the word read at the start, so a stored 5000 becomes
  // 4095 even if the user touches nothing.
  EXPECT_EQ(calib_regs[335], c.saved);
}

// A word inside the range goes out once although the bar moves to it: from 1 to 3000 gives a
// single 3000. Two opening values appear only when the bar moves and its clamped position differs
// from the word, as with 4095 followed by 5000. Registers are 16 bits wide, so -5 travels as 65536
// - 5 = 65531.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackBarRules,
    ::testing::Values(
        BarCase{"down_at_min", 1, 1, -1, {{1035, 1}, {1036, 1}, {1035, 0}}, 1},
        BarCase{"up_at_max", 1, 4095, 1, {{1035, 1}, {1036, 4095}, {1035, 0}}, 4095},
        // Zero: the bar stays at 1, no change; the unit gets the unclamped 0.
        BarCase{"zero", 1, 0, 0, {{1035, 1}, {1036, 0}, {1035, 0}}, 1},
        // A negative word read back: the bar moves from 2000 to 1 and sends 1, then the word.
        BarCase{"negative",
                2000,
                -5,
                0,
                {{1035, 1}, {1036, 1}, {1035, 1}, {1036, 65531}, {1035, 0}},
                1},
        BarCase{"above_max",
                1,
                5000,
                0,
                {{1035, 1}, {1036, 4095}, {1035, 1}, {1036, 5000}, {1035, 0}},
                4095},
        BarCase{
            "down_from_inside",
            1,
            3000,
            -2,
            {{1035, 1}, {1036, 3000}, {1035, 1}, {1036, 2999}, {1035, 1}, {1036, 2998}, {1035, 0}},
            2998}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(AnalogOutput, SelectionsNotYetReadBackSurviveTheRefreshAfterSave) {
  Main_Form->txt_tag->set_text("TYPED");  // not left yet: still only on the page
  run(*Main_Form->cmd_calib_4ma_2, 336, 2000,
      [&](calib_out::TCalib_Out& d) { user.click(*d.cmd_ok); });
  // The typed text has reached the registers, so the page was read into the image before the
  // refresh wrote the image back to the page. Without that order the refresh would wipe out the
  // typing.
  EXPECT_EQ(regs_to_text(2, 5).substr(0, 5), "TYPED");
  EXPECT_EQ(Main_Form->txt_tag->text().substr(0, 5), "TYPED");
}

// Of three moves only two send: 900 once, then 9999 as 4095. The clamped value is also the one
// that Save stores.
TEST_F(AnalogOutput, DraggingTheBarSendsEachNewPosition) {
  run(*Main_Form->cmd_calib_4ma_3, 337, 800, [&](calib_out::TCalib_Out& d) {
    user.move(*d.trk_cal_out, 900);
    user.move(*d.trk_cal_out, 900);   // no change, nothing sent
    user.move(*d.trk_cal_out, 9999);  // clamped
    user.click(*d.cmd_ok);
  });
  EXPECT_EQ(
      writes(),
      (std::vector<Write>{
          {1035, 1}, {1073, 800}, {1035, 1}, {1073, 900}, {1035, 1}, {1073, 4095}, {1035, 0}}));
  EXPECT_EQ(calib_regs[337], 4095);
}

// A fault on the three attempts of one register's write.
sim::FaultRule three_timeouts(int reg) { return {sim::Fault::no_reply, 3, 16, reg}; }

TEST_F(AnalogOutput, FailedStartWriteShowsOneMessageAndNoDialogButStillEndsCalibrationMode) {
  // Covers both writes of the opening: the mode write and the value write that follows it.
  for (int reg : {1035, 1036}) {
    calib_regs[335] = 2000;
    show_page_of(*Main_Form->cmd_calib_4ma_1);
    unit->clear_requests();
    unit->add_fault(three_timeouts(reg));
    user.click(*Main_Form->cmd_calib_4ma_1);  // no modal script: the dialog must not come up
    ASSERT_EQ(user.boxes().size(), 1u) << reg;
    EXPECT_EQ(user.boxes()[0].kind, forms::MsgKind::Error);
    EXPECT_EQ(user.boxes()[0].text, msg_table.msg_timeout);
    // The rule swallows three attempts and is then used up, so the closing 1035=0 gets through
    // even when 1035 was the failing register.
    EXPECT_EQ(writes().back(), (Write{1035, 0})) << reg;
    EXPECT_EQ(unit->reg(1035), 0);
    EXPECT_EQ(calib_regs[335], 2000);
    EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
    // Boxes and faults pile up across the rounds; the next round expects exactly one box and only
    // its own fault.
    user.clear_boxes();
    unit->clear_faults();
  }
}

TEST_F(AnalogOutput, FailedModeWriteInTheDialogClosesItAsCancelled) {
  // Starts as true so that the test fails if the script never runs.
  bool open_after = true;
  run(*Main_Form->cmd_calib_4ma_1, 335, 2000, [&](calib_out::TCalib_Out& d) {
    unit->add_fault(three_timeouts(1035));
    user.click(*d.cmd_calout_up);
    // Captured inside the script, because after run() the dialog is closed in any case.
    open_after = d.visible() && d.modal_result() == forms::mrNone;
  });
  EXPECT_FALSE(open_after);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_timeout);
  EXPECT_EQ(calib_regs[335], 2000);
  EXPECT_EQ(writes().back(), (Write{1035, 0}));
  EXPECT_EQ(unit->reg(1036), 2000);  // the step never reached the output
}

// The bar keeps the failed step: it stands at 2001 while pnl_raw still shows 2000. The second
// click therefore moves on to 2002 and sends that; 2001 is not sent again.
TEST_F(AnalogOutput, FailedValueWriteInTheDialogKeepsItOpenAndTheNextStepSendsAgain) {
  run(*Main_Form->cmd_calib_4ma_1, 335, 2000, [&](calib_out::TCalib_Out& d) {
    unit->add_fault(three_timeouts(1036));
    user.click(*d.cmd_calout_up);
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.pnl_raw->caption(), "2000");  // the last value the unit took
    EXPECT_EQ(user.boxes().size(), 1u);
    user.click(*d.cmd_calout_up);
    EXPECT_EQ(d.pnl_raw->caption(), "2002");
    user.click(*d.cmd_ok);
  });
  EXPECT_EQ(unit->reg(1036), 2002);
  EXPECT_EQ(calib_regs[335], 2002);
  EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(AnalogOutput, UnitThatFailsIdentificationIsWrittenNothing) {
  // Changed after connect() has succeeded, so the refusal comes from a check made later, not from
  // the one at connection.
  unit->set_reg(1000, 554);
  calib_regs[335] = 2000;
  show_page_of(*Main_Form->cmd_calib_4ma_1);
  unit->clear_requests();
  user.click(*Main_Form->cmd_calib_4ma_1);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_incompatible);
  // Not even the closing 1035=0 is sent here, unlike after a start write that got no reply.
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(calib_regs[335], 2000);
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

TEST_F(AnalogOutput, DialogOpensInTheLanguageInForce) {
  user.right_click(*Main_Form->stb_stat, 190 + 200 + 10);
  // Stops the test here if the right click opened no menu, since the next line chooses an item
  // from it.
  ASSERT_NE(app.backend.open_menu, nullptr);
  user.choose(*Main_Form->Francaise1);
  run(*Main_Form->cmd_calib_4ma_1, 335, 2000, [&](calib_out::TCalib_Out& d) {
    EXPECT_EQ(d.caption(), "Calibration");
    EXPECT_EQ(d.cmd_ok->caption(), "Enregistrer");
    EXPECT_EQ(d.cmd_abort->caption(), "Quitter");
    // The step button has a sign instead of a word and looks the same in every language checked
    // here.
    EXPECT_EQ(d.cmd_calout_dn->caption(), "<");
    user.click(*d.cmd_abort);
  });
}

}  // namespace
