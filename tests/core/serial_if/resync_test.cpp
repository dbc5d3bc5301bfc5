// Faults of the line that leave bytes behind: a unit that stalls, late replies, a wire slower
// than the limits. On shortened limits, so that no test waits out the real ones.

#include <time.h>

#include <algorithm>
#include <filesystem>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/messages.h"
#include "link_fixture.h"
#include "platform/rtl/tick.h"
#include "support/headless.h"
#include "support/main_on_defaults.h"
#include "support/program_fixture.h"

namespace {

using namespace serial_if;
using sim::Fault;

using link_test::Req;

void sleep_until_ms(std::int64_t t) {
  timespec ts{static_cast<time_t>(t / 1000), static_cast<long>(t % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
  }
}

void expect_calibration_as_in(const sim::Unit& unit) {
  for (int k = 0; k < 341; ++k)
    ASSERT_EQ(image::calib_regs[static_cast<std::size_t>(k)],
              static_cast<std::int16_t>(unit.reg(3000 + k)))
        << "word " << k;
}

class Resync : public link_test::SimLink {
 protected:
  void SetUp() override {
    support::image_on_defaults();
    link_test::SimLink::SetUp();
    // Calibration words that tell their register: 3000 + k holds 7k + 1.
    for (int k = 0; k < 341; ++k) unit.set_reg(3000 + k, static_cast<std::uint16_t>(7 * k + 1));
    unit.clear_requests();
  }
  std::vector<Req> requests() const { return link_test::requests_of(unit); }
  void expect_calibration_as_in_the_unit() { expect_calibration_as_in(unit); }

  headless::HeadlessApp app;
};

TEST_F(Resync, StallWithTheAddressInTheLiveDataIsOvercomeAtTheNextPolls) {
  // Limits a fortieth of the real ones; the live poll every 24 ms.
  support::ScopedLimits fortieth{link, 25, 30, 3};
  unit.set_reg(3005, 1);  // live register 1005 := 1, the unit's address, in every live reply
  // The second poll finds the unit stalled for 125 ms; then it answers the five requests it held
  // in one piece, more than one read of the driver takes.
  unit.add_fault({Fault::stall, 1, 3, 1000, 125, 1});
  std::vector<std::int32_t> live(125, 0);
  std::vector<link_result> polls;
  std::int64_t tick = rtl::get_tick_count();
  for (int k = 0; k < 12; ++k) {
    polls.push_back(modbus_read_once(link, 1000, 125, live.data()));
    tick += 24;
    sleep_until_ms(std::max(tick, rtl::get_tick_count()));
  }
  EXPECT_EQ(polls[0], link_result::ok);
  EXPECT_NE(polls[1], link_result::ok);
  for (std::size_t k = 8; k < polls.size(); ++k)
    EXPECT_EQ(polls[k], link_result::ok) << "poll " << k;
  EXPECT_EQ(live[0], 555);
  ASSERT_TRUE(read_device(link));
  EXPECT_TRUE(app.backend.boxes.empty());
  expect_calibration_as_in_the_unit();
}

TEST_F(Resync, LateReplyIsNotTakenForTheNextRequestOfTheSameLength) {
  // The reply to 3000x123 comes 70 ms after the request, past the 50 ms no-reply limit and well
  // inside the 40 ms quiet guard after it, so a busy machine cannot move it to either side.
  support::ScopedLimits twentieth{link, 50, 60, 40};
  ASSERT_TRUE(paced_at(115200));
  unit.add_fault({Fault::late, 1, 3, 3000, 70});
  ASSERT_TRUE(read_device(link));
  EXPECT_TRUE(app.backend.boxes.empty());
  // The reply taken by the retry may have been the first attempt's: the retry's may still come,
  // so the read of the signature brings the line in step before the request of the same length.
  EXPECT_EQ(requests(), (std::vector<Req>{{3, 1000, 125},
                                          {3, 2000, 87},
                                          {3, 3000, 123},
                                          {3, 3000, 123},
                                          {3, 1000, 1},
                                          {3, 3123, 123},
                                          {3, 3246, 95}}));
  expect_calibration_as_in_the_unit();
}

TEST_F(Resync, FrameWithABadCrcProvesNothingOfTheRepliesOwed) {
  support::ScopedLimits fifth{link, 200, 240, 160};
  ASSERT_TRUE(paced_at(115200));
  // Registers 1011 and 1012 hold the bytes 01 03 AE: inside a reply to 1000x125 the head of a
  // reply to a read of 87 registers.
  unit.set_reg(1011, 0x0103);
  unit.set_reg(1012, 0xAE00);
  for (int k = 0; k < 87; ++k) {
    unit.set_reg(2000 + k, static_cast<std::uint16_t>(100 + k));
    unit.set_reg(2100 + k, static_cast<std::uint16_t>(5000 + k));
  }
  // The reply to 1000x125 comes 450 ms late, past its attempt and the quiet after it, into the
  // wait for 2000x87: from its 26th byte on it passes for that reply's head, and the frame taken
  // fails its CRC. The reply to 2000x87 follows 300 ms late, after the quiet that failure brings.
  unit.add_fault({Fault::late, 1, 3, 1000, 450});
  unit.add_fault({Fault::late, 1, 3, 2000, 300});
  std::vector<std::int32_t> live(125, 0), first(87, -1), next(87, -1), untouched(87, -1), own;
  for (int k = 0; k < 87; ++k) own.push_back(5000 + k);
  EXPECT_EQ(modbus_read_once(link, 1000, 125, live.data()), link_result::timeout);
  EXPECT_EQ(modbus_read_once(link, 2000, 87, first.data()), link_result::crc_error);
  // The reply still owed to 2000x87 is not taken for the one to 2100x87.
  if (modbus_read_once(link, 2100, 87, next.data()) == link_result::ok)
    EXPECT_EQ(next, own);
  else
    EXPECT_EQ(next, untouched);
}

TEST_F(Resync, WireSlowerThanTheLimitsFailsOnceWithoutTakingLateReplies) {
  // At 9600 baud with limits of 60 and 72 ms the 105-byte request of 48 registers alone takes
  // twice the first-byte limit: every attempt times out, and its reply comes after it, inside the
  // quiet guard that follows. Both by a margin a busy machine's delays do not bridge.
  support::ScopedLimits slow{link, 60, 72, 100};
  ASSERT_TRUE(paced_at(9600));
  for (int k = 0; k < 87; ++k) image::param_regs[static_cast<std::size_t>(k)] = 9000 + k;
  EXPECT_FALSE(write_device(link, true, false));
  ASSERT_EQ(app.backend.boxes.size(), 1u);
  EXPECT_EQ(app.backend.boxes[0].text, vkd_messages::msg_table.msg_timeout);
  EXPECT_EQ(requests(),
            (std::vector<Req>{{3, 1000, 9}, {16, 2000, 48}, {16, 2000, 48}, {16, 2000, 48}}));
  EXPECT_EQ(unit.param_commits(), 0);
}

TEST_F(Resync, FailedReadLeavesParameterAndCalibrationImagesAsBeforeIt) {
  support::ScopedLimits quick{link, reply_gap_ms, reply_whole_ms, 20};
  ASSERT_TRUE(read_device(link));
  const image::reg_image params = image::param_regs, calib = image::calib_regs;
  // The unit now holds other numbers, and its second calibration request fails three times.
  for (int r = 2000; r <= 2086; ++r) unit.set_reg(r, static_cast<std::uint16_t>(r - 1500));
  for (int r = 3000; r <= 3340; ++r) unit.set_reg(r, static_cast<std::uint16_t>(r - 2900));
  unit.add_fault({Fault::bad_crc_first, 3, 3, 3123});
  EXPECT_FALSE(read_device(link));
  ASSERT_EQ(app.backend.boxes.size(), 1u);
  EXPECT_EQ(app.backend.boxes[0].text, vkd_messages::msg_table.msg_crc_error);
  EXPECT_TRUE(image::params_valid);
  EXPECT_EQ(image::param_regs, params);
  EXPECT_EQ(image::calib_regs, calib);
}

TEST_F(Resync, LostPortIsOpenedAgainOnceTheDeviceIsBack) {
  support::ScopedLimits quick{link, reply_gap_ms, reply_whole_ms, 20};
  // The COM entry names the adapter by a name of its own, as /dev/serial/by-id does, which is
  // made anew for the adapter's device whenever it comes back.
  const std::string adapter = ports.path() + "/by-id-adapter";
  ASSERT_TRUE(sim::link_com(ports.path(), link_test::com_number, adapter));
  std::filesystem::create_symlink(unit.slave_path(), adapter);
  ASSERT_TRUE(open_port(link));
  ASSERT_TRUE(read_device(link));
  // The adapter's name goes with it: the pseudo-terminal's number, free now, may be another
  // program's next.
  unit.vanish();
  std::filesystem::remove(adapter);
  std::int64_t t0 = rtl::get_tick_count();
  EXPECT_FALSE(read_device(link));
  EXPECT_LT(rtl::get_tick_count() - t0, 500) << "a port that is gone fails at once";
  ASSERT_EQ(app.backend.boxes.size(), 1u);
  EXPECT_EQ(app.backend.boxes[0].text, vkd_messages::msg_table.msg_timeout);
  ASSERT_TRUE(unit.come_back());
  std::filesystem::create_symlink(unit.slave_path(), adapter);
  // The adapter's name leads to its new device: the next poll and the next read work.
  std::vector<std::int32_t> live(125, 0);
  EXPECT_EQ(modbus_read_once(link, 1000, 125, live.data()), link_result::ok);
  EXPECT_EQ(live[0], 555);
  EXPECT_TRUE(read_device(link));
  EXPECT_EQ(app.backend.boxes.size(), 1u);
}

// The whole program against a unit paced at 9600 baud, read with the main window's command.
class StaleReplies : public support::ProgramTest {};

TEST_F(StaleReplies, RepliesOwedAfterMissedAttemptsAreNotTakenForTheNextRequest) {
  sim::Unit::Options o;
  o.baud = 9600;
  sim::Unit& u = start_unit(o);
  // Words 3123..3245 unlike 3000..3122, the sensor type 3192 left as it is.
  for (int r = 3123; r <= 3245; ++r)
    if (r != 3192) u.set_reg(r, static_cast<std::uint16_t>(30000 + r - 3123));
  // The unit misses the first two attempts of 3000x123, then sends the three replies it owes back
  // to back: same address, function and byte count as a reply to 3123x123, valid CRCs.
  u.add_fault({Fault::hold, 2, 3, 3000});
  start_program();
  u.clear_requests();
  user.click(*main_form::Main_Form->cmd_read);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes()[0].text, "Parameter eingelesen.");
  // The first reply answers the third attempt, two are still owed: the read of the signature
  // comes back after them, and only then goes 3123x123.
  EXPECT_EQ(link_test::requests_of(u), (std::vector<Req>{{3, 1000, 125},
                                                         {3, 2000, 87},
                                                         {3, 3000, 123},
                                                         {3, 3000, 123},
                                                         {3, 3000, 123},
                                                         {3, 1000, 1},
                                                         {3, 3123, 123},
                                                         {3, 3246, 95}}));
  expect_calibration_as_in(u);
}

// The lateness of the unit's replies to the attempts at 3000x123, in ms from the moment it takes
// each; the other requests are answered at once.
struct LateAttempts {
  std::vector<int> ms;
};

void PrintTo(const LateAttempts& c, std::ostream* os) {
  for (std::size_t k = 0; k < c.ms.size(); ++k) *os << (k ? "_" : "") << c.ms[k];
}

// Late replies to a calibration request that a unit paced at 9600 baud answers in order: a reply
// carries no start register, so one owed to 3000x123 looks like the reply to 3123x123.
class LateRetries : public support::ProgramTest,
                    public ::testing::WithParamInterface<LateAttempts> {
 protected:
  sim::Unit& connect() {
    sim::Unit::Options o;
    o.baud = 9600;
    sim::Unit& u = start_unit(o);
    // A reference mode the window's list shows (the factory table's 100 goes back as 0).
    u.set_reg(3197, 1);
    for (int ms : GetParam().ms) u.add_fault({Fault::late, 1, 3, 3000, ms});
    start_program();
    return u;
  }
  // The read command: true when it read the unit, false when it failed with its time-out box
  // and left the images as they were.
  bool read_unit(const sim::Unit& u) {
    const image::reg_image params = image::param_regs, calib = image::calib_regs;
    user.click(*main_form::Main_Form->cmd_read);
    EXPECT_EQ(user.boxes().size(), 1u);
    if (user.boxes().empty()) return false;
    const std::string text = user.boxes()[0].text;
    user.clear_boxes();
    if (text == vkd_messages::msg_table.msg_timeout) {
      EXPECT_FALSE(image::params_valid);
      EXPECT_EQ(image::param_regs, params);
      EXPECT_EQ(image::calib_regs, calib);
      return false;
    }
    EXPECT_EQ(text, "Parameter eingelesen.");
    for (int r = 2000; r <= 2086; ++r) {
      if (r == 2034) continue;  // the read command clears the init-screen flag
      EXPECT_EQ(image::param_regs[static_cast<std::size_t>(r - 2000)],
                static_cast<std::int16_t>(u.reg(r)))
          << "register " << r;
    }
    expect_calibration_as_in(u);
    return true;
  }
};

TEST_P(LateRetries, ReadStoresOnlyTheUnitsWordsOrFailsWithItsBox) {
  sim::Unit& u = connect();
  // Words 3123..3245 of a factory unit differ from 3000..3122: 3130 holds 12001, 3007 holds 100.
  ASSERT_NE(u.reg(3130), u.reg(3007));
  read_unit(u);
}

TEST_P(LateRetries, ProgrammingAfterTheReadSendsTheUnitItsOwnCalibration) {
  sim::Unit& u = connect();
  std::vector<std::uint16_t> calibration;
  for (int r = 3000; r <= 3340; ++r) calibration.push_back(u.reg(r));
  const bool read = read_unit(u);
  EXPECT_EQ(main_form::Main_Form->cmd_write->enabled(), read);
  if (!read) return;
  user.click(*main_form::Main_Form->cmb_ovr_calib);
  u.clear_requests();
  user.answer(forms::mrOk);  // the overwrite question
  user.click(*main_form::Main_Form->cmd_write);
  ASSERT_FALSE(user.boxes().empty());
  EXPECT_EQ(user.boxes().back().text, "Parameter wurden übertragen.");
  EXPECT_EQ(u.calib_commits(), 1);
  for (int r = 3000; r <= 3340; ++r)
    EXPECT_EQ(u.reg(r), calibration[static_cast<std::size_t>(r - 3000)]) << "register " << r;
}

INSTANTIATE_TEST_SUITE_P(Lateness, LateRetries,
                         ::testing::Values(LateAttempts{{1600, 1400}}, LateAttempts{{1520, 1490}},
                                           LateAttempts{{1550, 1100}}, LateAttempts{{1800, 1500}},
                                           LateAttempts{{2000, 1000}}, LateAttempts{{2400, 600}},
                                           LateAttempts{{1500, 1500}}, LateAttempts{{1100, 1100}},
                                           LateAttempts{{1400, 1600}},
                                           LateAttempts{{1600, 1600, 1600}},
                                           LateAttempts{{1300, 1700, 1100}},
                                           LateAttempts{{3300, 3300, 3300}}),
                         ::testing::PrintToStringParamName());

}  // namespace
