/*
 * Clicks calibration buttons of the main window while a simulated unit answers, then compares the
 * boxes shown, the requests the unit received and the image calib_regs, where index n stands for
 * register 3000 + n. The sensor tests set up the unit, start the program and read the unit before
 * they click. Tests that check the image copy it first and edit the copy by the words they expect
 * to change, so a stray change to another word fails too. Fault rules leave chosen requests
 * unanswered to show what a broken link leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_form/main_form.h"
#include "core/image/encodings.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "fixtures/calib_fixture.h"

using namespace image;
using calib_test::put_float;
using calib_test::reads_of;
using calib_test::Write;
using forms::MsgKind;
using main_form::Main_Form;
using vkd_messages::msg_table;
using F = main_form::TMain_Form;

namespace {

class SensorCommands : public calib_test::CalibTest {
 protected:
  // A unit of type 5 with the calibration method and reference sensor, read into the pages.
  void connect_brontf(int method, bool reference) {
    // The registers are set before the program starts, so the click on cmd_read finds them. The
    // box and the requests of that read are dropped at the end, and a test then counts only what
    // its own command causes. A failed ASSERT leaves this helper, not the calling test.
    sim::Unit::Options o;
    o.sensor_type = 5;
    sim::Unit& u = start_unit(o);
    u.set_reg(3193, static_cast<std::uint16_t>(method));
    u.set_reg(3194, 5);
    u.set_reg(3196, reference ? 1 : 0);
    u.set_reg(3197, 0);  // manual correction
    start_program();
    user.click(*Main_Form->cmd_read);
    ASSERT_EQ(user.boxes().size(), 1u);
    user.clear_boxes();
    u.clear_requests();
  }
};

struct AdjustCase {
  const char* what;
  // A member pointer, since the cases are built before any window exists; the test resolves it
  // against Main_Form after the start.
  forms::TButton* F::*button;
  int method;
  bool reference;
  int code;
};

// Googletest finds this by argument lookup and prints the short name instead of the raw bytes of
// the case.
void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.what; }

class SensorAdjust : public SensorCommands, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(SensorAdjust, SendsTheCodeThenTheCommandBitAfterTheInformation) {
  const AdjustCase& c = GetParam();
  connect_brontf(c.method, c.reference);
  forms::TButton& b = *(Main_Form->*c.button);
  show_page_of(b);
  // Only the plain code 5 also reads the density. The code of ref_full is 1280, which is 5 * 256,
  // so it does not count as full here.
  const bool full = c.code == 5;
  auto calib = calib_regs;
  std::vector<Write> before_info;
  std::string raw_before_info;
  user.answer(forms::mrOk);  // the question
  // The callback runs while the second box is open. It captures what had been sent by then, which
  // a check after the click could not tell apart from what follows the box.
  user.answer(forms::mrOk, [&] {
    before_info = writes();
    raw_before_info = Main_Form->txt_d100_raw->text();
  });
  user.click(b);
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Confirmation);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_sensor_adjust);
  EXPECT_EQ(user.boxes()[1].kind, MsgKind::Information);
  EXPECT_EQ(user.boxes()[1].text, msg_table.msg_request_sent);
  EXPECT_EQ(before_info, (std::vector<Write>{{1084, c.code}}));
  // The value 32768 is bit 15 alone. It must come after the code in 1084, and only once the
  // information box is closed.
  EXPECT_EQ(writes(), (std::vector<Write>{{1084, c.code}, {1003, 32768}}));
  EXPECT_EQ(reads_of(*unit, 18), full ? 1 : 0);
  if (full) {
    // The unit's raw density at 100 %, registers 18/19, into 3276/3277 and onto the Tandix page.
    calib[276] = unit_word(18);
    calib[277] = unit_word(19);
    EXPECT_EQ(raw_before_info, "1234" + decimal_sep + "500");
  }
  // In the cases other than full the copy was not edited, so this demands an untouched image.
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SensorAdjust,
    ::testing::Values(AdjustCase{"no_flow", &F::cmd_brontf_min, 0, false, 2},
                      AdjustCase{"flow", &F::cmd_brontf_flow, 0, false, 3},
                      AdjustCase{"empty", &F::cmd_brontf_empty, 0, false, 4},
                      AdjustCase{"full", &F::cmd_brontf_full, 0, false, 5},
                      AdjustCase{"tandix_full", &F::cmd_tdfull_full, 1, false, 5},
                      AdjustCase{"ref_empty", &F::cmd_ref_empty, 0, true, 1024},
                      AdjustCase{"ref_full", &F::cmd_ref_full, 0, true, 1280},
                      AdjustCase{"manual_corr", &F::cmd_man_comp, 0, true, 1536}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(SensorCommands, CancelledQuestionSendsNothing) {
  connect_brontf(0, false);
  show_page_of(*Main_Form->cmd_brontf_full);
  // The read during the connect changes the cursor as well; without this the check for no cursor
  // change would see those entries.
  app.backend.cursor_changes.clear();
  user.answer(forms::mrCancel);
  user.click(*Main_Form->cmd_brontf_full);
  EXPECT_EQ(user.boxes().size(), 1u);
  EXPECT_TRUE(unit->requests().empty());
  EXPECT_TRUE(app.backend.cursor_changes.empty());
}

TEST_F(SensorCommands, FailedCodeWriteOrDensityReadEndsAfterTheLinkMessage) {
  connect_brontf(0, false);
  show_page_of(*Main_Form->cmd_brontf_full);
  const auto calib = calib_regs;
  // Each rule drops three requests of one function code at one start register: 16 writes, 3 reads.
  // Three unanswered tries use up the link's attempts. The first rule stops the command at the
  // code, the second after the code has been written but before the density arrives.
  for (sim::FaultRule f : {sim::FaultRule{sim::Fault::no_reply, 3, 16, 1084},
                           sim::FaultRule{sim::Fault::no_reply, 3, 3, 18}}) {
    unit->clear_requests();
    unit->add_fault(f);
    user.click(*Main_Form->cmd_brontf_full);
    ASSERT_EQ(user.boxes().size(), 2u) << f.start;  // the question and the link's message
    EXPECT_EQ(user.boxes()[1].text, msg_table.msg_timeout);
    for (const Write& w : writes()) EXPECT_EQ(w.reg, 1084);  // never 1003
    EXPECT_EQ(calib_regs, calib);
    EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
    // Boxes and fault rules last beyond a round, so both go before the next one.
    user.clear_boxes();
    unit->clear_faults();
  }
}

class CurrentInput : public calib_test::CalibTest {};

TEST_F(CurrentInput, ReadingIsStoredAsReadAndTheWholeWindowRefreshes) {
  connect();
  // The expected bar is the reading minus 512, held at 0 from below: 700 gives 188, 1000 gives
  // 488, and 0xFF00, read signed as -256, gives 0.
  struct {
    forms::TButton* F::*button;
    int index;
    std::uint16_t reading;
    int bar;  // the page's bar shows the reading above 512
    forms::TProgressBar* F::*pgb;
  } cases[] = {{&F::cmd_cin_cal4, 189, 700, 188, &F::pgb_cin_cal4},
               {&F::cmd_cin_cal20, 190, 1000, 488, &F::pgb_cin_cal20},
               {&F::cmd_cin_cal4, 189, 0xFF00, 0, &F::pgb_cin_cal4}};  // negative: -256
  for (const auto& c : cases) {
    // The index alternates 189, 190, 189, so each round's text differs from the one still on show
    // and a skipped refresh is noticed.
    regs_from_text(2, 5, "NEW " + std::to_string(c.index));  // shows only with a full refresh
    auto calib = calib_regs;
    unit->set_reg(1088, c.reading);
    show_page_of(*(Main_Form->*c.button));
    user.click(*(Main_Form->*c.button));
    // The register is unsigned, the image word signed: 0xFF00 has to arrive as -256, not 65280.
    calib[c.index] = static_cast<std::int16_t>(c.reading);
    EXPECT_EQ(calib_regs, calib);
    EXPECT_EQ((Main_Form->*c.pgb)->position(), c.bar);
    // The field shows its text padded with blanks, so only the seven characters written are
    // compared.
    EXPECT_EQ(Main_Form->txt_tag->text().substr(0, 7), "NEW " + std::to_string(c.index));
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_TRUE(writes().empty());
  }
}

TEST_F(CurrentInput, FailedReadShowsNoConnectionAndFailedIdentificationItsOwnMessage) {
  connect();
  show_page_of(*Main_Form->cmd_cin_cal4);
  const auto calib = calib_regs;
  unit->set_reg(1088, 700);
  unit->add_fault({sim::Fault::no_reply, 1, 3, 1088});  // the single attempt
  user.click(*Main_Form->cmd_cin_cal4);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Error);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_no_connection);
  EXPECT_EQ(calib_regs, calib);

  user.clear_boxes();
  unit->set_reg(1001, 590);  // firmware below 6.00
  user.click(*Main_Form->cmd_cin_cal20);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_fw_unsupported);
  EXPECT_EQ(calib_regs, calib);
  // The one read counted is the unanswered one of the first click. The refused identification
  // ended the second click before it asked for 1088.
  EXPECT_EQ(reads_of(*unit, 1088), 1);
}

TEST_F(SensorCommands, HundredPercentTakesTheLiveRawDensityAsDensityPointOne) {
  connect_brontf(2, false);
  calib_regs[288] = 1234;
  auto calib = calib_regs;
  put_float(*unit, 1137, 0.5f);
  show_page_of(*Main_Form->cmd_cal_d100);
  user.click(*Main_Form->cmd_cal_d100);
  // Two decimals are implied: 10000 is shown as 100.00. The live float fills two registers, 1137
  // and 1138, which go to 303 and 304.
  calib[288] = 10000;
  calib[303] = unit_word(1137);
  calib[304] = unit_word(1138);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(Main_Form->txt_cal_exp_d_1->text(), "100" + decimal_sep + "00");
  EXPECT_EQ(Main_Form->txt_raw_exp_d_1->text(), "0" + decimal_sep + "500000");
  EXPECT_TRUE(writes().empty());
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);

  unit->add_fault({sim::Fault::no_reply, 3, 3, 1137});
  // The first click left 10000 here. Back at 1234, the word shows whether a failed read still sets
  // the density point.
  calib_regs[288] = 1234;
  calib = calib_regs;
  user.click(*Main_Form->cmd_cal_d100);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_timeout);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(forms::Application().cursor(), forms::TCursor::crDefault);
}

}  // namespace
