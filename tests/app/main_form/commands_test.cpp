/*
 * Runs the read, write and status refresh commands of the main window against a simulated unit.
 * Data passes from the unit's registers into the images param_regs and calib_regs and on to the
 * pages; a write goes the other way, from the window into the image and then to the unit. Index n
 * of the images stands for register 2000 + n and 3000 + n. Tests start the unit before the
 * program, and queue the answer to a question before the click that raises it. The checks then
 * cover boxes, image words, unit registers, requests and commit counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/vkd_messages/messages.h"
#include "support/program_fixture.h"

using namespace image;
using forms::mrCancel;
using forms::mrOk;
using forms::MsgKind;
using main_form::Main_Form;
using vkd_messages::msg_table;

namespace {

// Writes a device text into the unit, two characters a register, low byte first.
void put_text(sim::Unit& u, int reg, const std::string& text) {
  // "TANK 7    " fills five registers from reg on: the first holds 'T' (0x54) low and 'A' (0x41)
  // high, so 0x4154. An odd last character is paired with a blank. The casts to unsigned char keep
  // characters above 127 from spreading sign bits into the high byte.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::uint16_t lo = static_cast<unsigned char>(text[i]);
    std::uint16_t hi = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : ' ';
    u.set_reg(reg + static_cast<int>(i / 2), static_cast<std::uint16_t>(lo | (hi << 8)));
  }
}

class Commands : public support::ProgramTest {
 protected:
  // Gives the unit values that differ from those the tests later put into the image, so a word
  // shows which side it came from: 4321 in 3010 against 1111, baud index 1 against 3.
  sim::Unit& connect(int sensor_type = 3) {
    sim::Unit::Options o;
    o.sensor_type = sensor_type;
    sim::Unit& u = start_unit(o);
    put_text(u, 2002, "TANK 7    ");
    u.set_reg(2034, 1);  // init screen on in the unit
    u.set_reg(2048, 1);  // the unit's own baud index
    u.set_reg(3010, 4321);
    start_program();
    return u;
  }
  // The box is checked and then cleared, so that the box counts in the tests start at zero.
  void read_unit() {
    user.click(*Main_Form->cmd_read);
    ASSERT_EQ(user.boxes().size(), 1u);
    ASSERT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
    user.clear_boxes();
  }
};

TEST_F(Commands, ReadShowsTheUnitOnThePagesAndClearsTheInitScreenFlag) {
  sim::Unit& u = connect();
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Information);
  EXPECT_EQ(user.boxes()[0].title, "Information");
  EXPECT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
  EXPECT_TRUE(params_valid);
  // The unit holds 1 in 2034, yet the image gets 0: the read clears the flag on the program's side
  // only, as the check of the unit's register at the end confirms.
  EXPECT_EQ(param_regs[34], 0);
  EXPECT_FALSE(Main_Form->chk_init_scr->checked());
  EXPECT_EQ(sensor_type(), 3);
  EXPECT_EQ(calib_regs[10], 4321);
  EXPECT_EQ(Main_Form->txt_tag->text(), "TANK 7    ");
  EXPECT_TRUE(Main_Form->cmd_write->enabled());
  EXPECT_TRUE(Main_Form->cmb_ovr_calib->enabled());
  // The hourglass for the read, the default cursor after it.
  ASSERT_EQ(app.backend.cursor_changes.size(), 2u);
  EXPECT_EQ(app.backend.cursor_changes.back(), forms::TCursor::crDefault);
  EXPECT_EQ(u.reg(2034), 1);  // reading sends nothing
}

struct ProgramCase {
  bool calib, baud;
};

// The text also serves as the test name through PrintToStringParamName, for example Calib0_Baud1,
// so it may hold only letters, digits and underscores.
void PrintTo(const ProgramCase& c, std::ostream* os) {
  *os << "Calib" << c.calib << "_Baud" << c.baud;
}

class Programming : public Commands, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(Programming, UnitHoldsWhatTheChosenPathWrites) {
  const ProgramCase c = GetParam();
  sim::Unit& u = connect();
  read_unit();
  user.select_page(*Main_Form->TabSheet2);
  user.pick(*Main_Form->cmb_al1typ, 2);  // 2028: MAX alarm
  user.select_page(*Main_Form->TabSheet12);
  user.pick(*Main_Form->cmb_baudrate, 3);  // 2048: the unit's baud index
  // Set straight in the image, past the window; it reaches 3010 only when the calibration
  // overwrite is ticked.
  calib_regs[10] = 1111;                   // a calibration result not yet in the unit
  if (c.calib) user.click(*Main_Form->cmb_ovr_calib);
  if (c.baud) user.click(*Main_Form->chk_ovr_baud);
  // Drops the requests of the start and the read, so the loop at the end looks at this write
  // alone.
  u.clear_requests();
  user.answer(mrOk);  // the overwrite question
  user.click(*Main_Form->cmd_write);

  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Confirmation);
  EXPECT_EQ(user.boxes()[0].title, "Confirm");
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_overwrite_params);
  EXPECT_EQ(user.boxes()[1].text, "Parameter wurden übertragen.");
  EXPECT_EQ(u.reg(2028), 2);
  EXPECT_EQ(u.param_commits(), 1);
  // Without the baud choice the unit keeps its own index 1, although the window already has 3
  // selected.
  EXPECT_EQ(u.reg(2048), c.baud ? 3 : 1);
  EXPECT_EQ(u.reg(3010), c.calib ? 1111 : 4321);
  EXPECT_EQ(u.calib_commits(), c.calib ? 1 : 0);
  for (const auto& r : u.requests()) {
    // Only function 16, the write of several registers, matters here; reads may touch any address.
    if (r.function != 16) continue;
    if (!c.calib) {
      EXPECT_LT(r.start, 3000);
    }
    if (!c.baud) {
      // True when the written range touches 2048 or 2049. A block from 2000 with 48 registers ends
      // at 2047 and passes, since 2048 > 2048 is false; with 49 it reaches 2048 and fails.
      EXPECT_FALSE(r.start <= 2049 && r.start + r.count > 2048) << r.start;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, Programming,
                         ::testing::Values(ProgramCase{false, false}, ProgramCase{true, false},
                                           ProgramCase{false, true}, ProgramCase{true, true}),
                         ::testing::PrintToStringParamName());

TEST_F(Commands, CancelAtTheOverwriteQuestionSendsNothing) {
  sim::Unit& u = connect();
  read_unit();
  user.select_page(*Main_Form->TabSheet2);
  user.pick(*Main_Form->cmb_al1typ, 2);
  u.clear_requests();
  app.backend.cursor_changes.clear();
  user.answer(mrCancel);
  user.click(*Main_Form->cmd_write);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_TRUE(u.requests().empty());
  EXPECT_TRUE(app.backend.cursor_changes.empty());
  // The window is taken into the image before the question is asked, so Cancel stops the transfer
  // but does not undo the selection.
  EXPECT_EQ(param_regs[28], 2);  // the selections are in the image all the same
  EXPECT_EQ(u.reg(2028), 0);
}

TEST_F(Commands, RefusedIdentificationChangesNoPageAndNoWord) {
  sim::Unit& u = connect();
  u.set_reg(1000, 554);  // no unit of this family
  // Copies taken before the click: a refused unit must leave both images and the text on the page
  // as they were.
  auto params = param_regs;
  auto calib = calib_regs;
  std::string tag = Main_Form->txt_tag->text();
  user.click(*Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].kind, MsgKind::Error);
  EXPECT_EQ(user.boxes()[0].text, msg_table.msg_incompatible);
  EXPECT_EQ(param_regs, params);
  EXPECT_EQ(calib_regs, calib);
  EXPECT_EQ(Main_Form->txt_tag->text(), tag);
  EXPECT_FALSE(params_valid);
  EXPECT_EQ(app.backend.cursor_changes.back(), forms::TCursor::crDefault);
}

TEST_F(Commands, TimeoutInTheCalibrationBlockKeepsTheEarlierWritesWithOneMessage) {
  sim::Unit& u = connect();
  read_unit();
  calib_regs[10] = 1111;  // in the first calibration chunk
  calib_regs[200] = 77;   // in the second, which times out
  user.click(*Main_Form->cmb_ovr_calib);
  // The count -1 keeps the fault on for every retry. The rule matches a start register, so 3123
  // has to be where the second calibration chunk begins; with another chunk size the fault would
  // not fire and the write would succeed.
  u.add_fault({sim::Fault::no_reply, -1, 16, 3123});
  user.answer(mrOk);
  user.click(*Main_Form->cmd_write);
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[1].kind, MsgKind::Error);
  EXPECT_EQ(user.boxes()[1].text, msg_table.msg_timeout);
  // The parameters are written and committed before the calibration starts, so they stay. The
  // first chunk has reached 3010 as well, but the calibration commit is not sent after the failed
  // chunk.
  EXPECT_EQ(u.param_commits(), 1);
  EXPECT_EQ(u.reg(3010), 1111);
  EXPECT_EQ(u.calib_commits(), 0);
}

TEST_F(Commands, RefreshOfTheStatusPagesReadsTheUnitWithoutABox) {
  sim::Unit& u = connect(0);
  u.set_reg(2034, 1);
  user.select_page(*Main_Form->tab_service);
  user.select_page(*Main_Form->tab_sens_stat_std);
  user.click(*Main_Form->cmd_srv_refresh);
  EXPECT_TRUE(user.boxes().empty());
  EXPECT_TRUE(params_valid);
  EXPECT_EQ(param_regs[34], 1);  // the refresh leaves the init-screen flag alone
}

// The space a status group leaves below its lowest shown control (negative: it cuts a row).
int empty_below_rows(const forms::TGroupBox& g) {
  // Starts at 0, so a group without visible controls reports its full height. With a height of 120
  // and a lowest control at top 90, 20 high, the result is 10; at a height of 100 it would be -10.
  int bottom = 0;
  for (const forms::TControl* c : g.children())
    if (c->visible()) bottom = std::max(bottom, c->top() + c->height());
  return g.height() - bottom;
}

// The status rows shown follow the sensor type the unit reports, by a read and by the refresh of
// the status page; the groups end below them each time.
TEST_F(Commands, StatusGroupsFitTheRowsOfTheSensorTypeRead) {
  sim::Unit& u = connect(8);
  user.select_page(*Main_Form->tab_service);
  user.select_page(*Main_Form->tab_sens_stat_std);
  read_unit();
  // Makes sure a row of type 8 is really on show; otherwise the height checks could pass on the
  // wrong layout.
  ASSERT_TRUE(Main_Form->txt_htype_1->visible());
  for (const forms::TGroupBox* g : {Main_Form->grp_sens_1, Main_Form->grp_sens_2}) {
    EXPECT_GE(empty_below_rows(*g), 0) << g->name();
    EXPECT_LE(empty_below_rows(*g), 16) << g->name();
  }
  // Kept as a number, because the refresh below resizes the same group.
  const int type8_height = Main_Form->grp_sens_1->height();

  // Register 3192 holds the sensor type. It changes in the unit only, so the layout can follow it
  // only if the refresh reads it again.
  u.set_reg(3192, 0);
  user.click(*Main_Form->cmd_srv_refresh);
  ASSERT_TRUE(Main_Form->chk_s1_0400->visible());
  for (const forms::TGroupBox* g : {Main_Form->grp_sens_1, Main_Form->grp_sens_2}) {
    EXPECT_GE(empty_below_rows(*g), 0) << g->name();
    EXPECT_LE(empty_below_rows(*g), 16) << g->name();
  }
  // Type 0 needs more room than type 8, so the group has to grow, and the refresh button must
  // still lie below its new lower edge.
  EXPECT_GT(Main_Form->grp_sens_1->height(), type8_height);
  EXPECT_GT(Main_Form->cmd_srv_refresh->top(),
            Main_Form->grp_sens_1->top() + Main_Form->grp_sens_1->height());
}

}  // namespace
