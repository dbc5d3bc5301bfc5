/*
 * Runs device reads, writes and identification against a simulated unit and compares the Modbus
 * requests, register images, message boxes and firmware text with what is expected. The Transfers
 * fixture puts the shared images on defaults, routes the firmware text into a string and brings
 * the link up. A test then sets registers or faults on the unit, queues the user's answer if a box
 * will ask something, calls a transfer and inspects the request log and the images. The images are
 * global, so values a test needs must be set after SetUp and before the transfer. The
 * parameterized suites build on the same fixture.
 */
#include "core/serial_if/transfers.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/main_form/main_form.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/messages.h"
#include "link_fixture.h"
#include "support/headless.h"
#include "support/main_on_defaults.h"

namespace {

using namespace serial_if;
using forms::MsgKind;
using image::calib_regs;
using image::live_regs;
using image::param_regs;
using vkd_messages::firmware_text;
using vkd_messages::msg_table;

using link_test::Req;

// The transfers on a link of their own; the firmware text goes to a display of the test's.
class Transfers : public link_test::SimLink {
 protected:
  // The firmware version is set after the defaults so that they cannot overwrite it. The request
  // log is cleared last, so requests() holds only what the test itself sends.
  void SetUp() override {
    support::image_on_defaults();
    image::fw_version() = 630;
    set_firmware_display(this, [this](const std::string& text) { shown_firmware = text; });
    link_test::SimLink::SetUp();
    unit.clear_requests();
  }
  // The display callback captures this fixture and writes to its string, so it must be
  // unregistered before the fixture is destroyed.
  void TearDown() override {
    link_test::SimLink::TearDown();
    clear_firmware_display(this);
  }
  // A request is function, first register and register count: {3, 1000, 125} reads registers 1000
  // to 1124.
  std::vector<Req> requests() const { return link_test::requests_of(unit); }
  // The one box shown, or a failure when there were none or several.
  std::string only_box_text() const {
    const auto& b = app.backend.boxes;
    EXPECT_EQ(b.size(), 1u);
    // EXPECT_EQ does not leave the function, so the empty list has to be caught here before back()
    // is called.
    return b.empty() ? "" : b.back().text;
  }
  std::string panel1() const { return shown_firmware; }

  headless::HeadlessApp app;
  std::string shown_firmware;
};

// The registers set here are picked for their edges: 65535 tests the sign, and 3340 is the last
// calibration register. An image index is the register minus the start of its block, so 3340 lands
// in calib_regs[340].
TEST_F(Transfers, ReadDeviceFillsTheImagesInChunksAndShowsTheFirmware) {
  unit.set_reg(1001, 612);
  unit.set_reg(2020, 65535);
  unit.set_reg(3340, 4001);
  unit.set_reg(3192, 3);
  ASSERT_TRUE(read_device(link));
  // The 341 calibration registers go out as 123 + 123 + 95, starting at 3000, 3123 and 3246. The
  // 87 parameters fit one request.
  EXPECT_EQ(requests(),
            (std::vector<Req>{
                {3, 1000, 125}, {3, 2000, 87}, {3, 3000, 123}, {3, 3123, 123}, {3, 3246, 95}}));
  EXPECT_TRUE(app.backend.boxes.empty());
  EXPECT_TRUE(image::params_valid);
  EXPECT_EQ(image::calib_length, 341);
  EXPECT_EQ(live_regs[0], 555);
  EXPECT_EQ(image::fw_version(), 612);
  // A register is taken as a signed 16-bit number, so 65535 becomes -1 in the wider image element.
  EXPECT_EQ(param_regs[20], -1);
  EXPECT_EQ(calib_regs[340], 4001);
  EXPECT_EQ(image::sensor_type(), 3);
  // Casting the image value back to 16 bits undoes the sign extension, so -1 compares equal to the
  // raw 65535.
  for (int r = 2000; r <= 2086; ++r)
    ASSERT_EQ(static_cast<std::uint16_t>(param_regs[r - 2000]), unit.reg(r)) << r;
  for (int r = 3000; r <= 3340; ++r)
    ASSERT_EQ(static_cast<std::uint16_t>(calib_regs[r - 3000]), unit.reg(r)) << r;
  EXPECT_EQ(panel1(), msg_table.msg_fw_version + "6.12");
  EXPECT_EQ(firmware_text(), panel1());
}

// Through the window: the firmware goes to the main window made last; one taken away before it
// leaves it its place, and once none is left the text goes nowhere (no freed window is touched).
TEST_F(Transfers, AWindowTakenAwayLeavesTheFirmwareDisplayOfANewerOne) {
  // Creation order matters: the newer window takes the display over from the older one, and
  // destroying the older must not remove the newer's registration.
  auto older = std::make_unique<main_form::TMain_Form>();
  auto newer = std::make_unique<main_form::TMain_Form>();
  older.reset();
  unit.set_reg(1001, 612);
  ASSERT_TRUE(read_device(link));
  EXPECT_EQ(newer->stb_stat->panel_text(1), msg_table.msg_fw_version + "6.12");
  newer.reset();
  // The fixture's own display was replaced by the windows and does not come back when they go, so
  // the second read, with version 620, must leave panel1() unchanged.
  const std::string before = panel1();
  unit.set_reg(1001, 620);
  ASSERT_TRUE(read_device(link));
  EXPECT_EQ(panel1(), before);
}

TEST_F(Transfers, FirmwareTextIsEmptyBelowOne) {
  image::fw_version() = 0;
  EXPECT_EQ(firmware_text(), "");
  // Two digits follow the point even when both are zero: 600 gives 6.00.
  image::fw_version() = 600;
  EXPECT_EQ(firmware_text(), msg_table.msg_fw_version + "6.00");
}

// One identification attempt and its outcome. The message is a pointer to a member of the message
// table, so its text is looked up while the test runs and not when the case is built. It is null
// for accepted cases and must not be followed there.
struct IdCase {
  int fw;
  int signature;
  bool for_write;
  bool ok;
  std::string vkd_messages::msg_table_t::*msg;
};

// The output becomes the test name, for example Write_Fw609_Signature555. Google Test accepts only
// letters, digits and underscores there, and two cases may not give the same name.
void PrintTo(const IdCase& c, std::ostream* os) {
  *os << (c.for_write ? "Write" : "Read") << "_Fw" << c.fw << "_Signature" << c.signature;
}

class Identification : public Transfers, public ::testing::WithParamInterface<IdCase> {};

TEST_P(Identification, SignatureAndFirmwareLimits) {
  const IdCase& c = GetParam();
  unit.set_reg(1000, static_cast<std::uint16_t>(c.signature));
  unit.set_reg(1001, static_cast<std::uint16_t>(c.fw));
  std::string before = panel1();
  // The second argument of write_device asks for the calibration block as well, the third for the
  // baud rate and address registers 2048 and 2049.
  bool ok = c.for_write ? write_device(link, true, false) : read_device(link);
  EXPECT_EQ(ok, c.ok);
  if (c.ok) {
    EXPECT_TRUE(app.backend.boxes.empty());
    return;
  }
  EXPECT_EQ(only_box_text(), msg_table.*c.msg);
  EXPECT_EQ(app.backend.boxes.back().kind, MsgKind::Error);
  // Only the identification request went out; the status panel and the block length stay.
  EXPECT_EQ(requests().size(), 1u);
  EXPECT_EQ(panel1(), before);
  EXPECT_EQ(image::calib_length, 0);
  EXPECT_FALSE(image::params_valid);
}

using M = vkd_messages::msg_table_t;
// The cases sit on both sides of each limit: reading accepts 600 and refuses 599, writing accepts
// 610 and refuses 609. As a signed 16-bit number 40000 is -25536, which is below both.
INSTANTIATE_TEST_SUITE_P(Limits, Identification,
                         ::testing::Values(IdCase{600, 555, false, true, nullptr},
                                           IdCase{599, 555, false, false, &M::msg_fw_unsupported},
                                           IdCase{610, 555, true, true, nullptr},
                                           IdCase{609, 555, true, false, &M::msg_fw_unsupported},
                                           // Above 32767 on the wire: negative, so too old.
                                           IdCase{40000, 555, false, false, &M::msg_fw_unsupported},
                                           IdCase{630, 554, false, false, &M::msg_incompatible},
                                           IdCase{630, 554, true, false, &M::msg_incompatible}),
                         ::testing::PrintToStringParamName());

// Needs no link, because the expected register and value come from the sensor type and mask in the
// shared image alone.
TEST(ExpectedSensorId, RegisterAndValueByTypeAndFirstSensorInUse) {
  struct Case {
    int type, mask, reg, value;
  };
  // For types 0 to 2 and 8 to 10 the lowest set mask bit picks the register: 1 gives 1006, 6 gives
  // 1007, 4 gives 1008, and an empty mask also gives 1008. The other types stay on 1006 whatever
  // the mask, as type 4 with mask 4 shows.
  const Case cases[] = {
      {0, 1, 1006, 50}, {0, 6, 1007, 50}, {0, 4, 1008, 50},  {1, 2, 1007, 31},  {2, 0, 1008, 31},
      {3, 6, 1006, 40}, {4, 4, 1006, 50}, {5, 2, 1006, 60},  {6, 4, 1006, 60},  {7, 2, 1006, 50},
      {8, 0, 1008, 18}, {9, 3, 1006, 18}, {10, 2, 1007, 18}, {11, 2, 1006, 50}, {-1, 4, 1006, 50},
  };
  for (const Case& c : cases) {
    image::sensor_type() = c.type;
    image::sensor_mask() = c.mask;
    sensor_id_check s = expected_sensor_id();
    EXPECT_EQ(s.reg, c.reg) << "type " << c.type << " mask " << c.mask;
    EXPECT_EQ(s.value, c.value) << "type " << c.type << " mask " << c.mask;
  }
}

TEST_F(Transfers, SensorMismatchCancelStopsSilentlyOkGoesOn) {
  image::sensor_type() = 0;
  image::sensor_mask() = 6;
  // The first sensor in use is sensor 2: register 1007 decides.
  unit.set_reg(1006, 50);
  // Type 0 expects 50. Register 1006 holds it, so the question appears only if 1007 with its 31 is
  // the one compared.
  unit.set_reg(1007, 31);
  std::string before = panel1();
  // The box is answered inside write_device, so the answer must be queued before the call.
  app.user.answer(forms::mrCancel);
  EXPECT_FALSE(write_device(link, false, false));
  EXPECT_EQ(only_box_text(), msg_table.msg_sensor_mismatch);
  EXPECT_EQ(app.backend.boxes[0].kind, MsgKind::Confirmation);
  // The nine registers from 1000 to 1008 cover signature, firmware and the three sensor registers.
  // Nothing was written after the cancel.
  EXPECT_EQ(requests(), (std::vector<Req>{{3, 1000, 9}}));
  EXPECT_EQ(panel1(), before);

  app.backend.boxes.clear();
  unit.clear_requests();
  app.user.answer(forms::mrOk);
  EXPECT_TRUE(write_device(link, false, false));
  EXPECT_EQ(only_box_text(), msg_table.msg_sensor_mismatch);
  EXPECT_EQ(unit.param_commits(), 1);
  EXPECT_EQ(panel1(), firmware_text());
}

TEST_F(Transfers, MatchingSensorAsksNothing) {
  image::sensor_type() = 8;
  image::sensor_mask() = 0;
  unit.set_reg(1008, 18);
  // Type 8 expects 18 in register 1008. The 50 in 1006 would raise the question if the wrong
  // register were compared.
  unit.set_reg(1006, 50);
  EXPECT_TRUE(identify_for_write(link));
  EXPECT_TRUE(app.backend.boxes.empty());
}

TEST_F(Transfers, WithoutBaudOverrideTheUnitKeepsItsBaudAndAddress) {
  // Every parameter gets its own value, so a shifted block would show: register 2047 must hold 147
  // and 2050 must hold 150.
  for (int i = 0; i < 87; ++i) param_regs[i] = 100 + i;
  unit.set_reg(2048, 3);
  unit.set_reg(2049, 1);
  ASSERT_TRUE(write_device(link, false, false));
  // The block is split around 2048 and 2049: 48 registers up to 2047, then 37 from 2050 to 2086.
  // Writing 1003 afterwards commits the parameters.
  EXPECT_EQ(requests(),
            (std::vector<Req>{{3, 1000, 9}, {16, 2000, 48}, {16, 2050, 37}, {16, 1003, 1}}));
  EXPECT_EQ(unit.reg(2048), 3);
  EXPECT_EQ(unit.reg(2049), 1);
  EXPECT_EQ(unit.reg(2047), 147);
  EXPECT_EQ(unit.reg(2050), 150);
  EXPECT_EQ(unit.param_commits(), 1);
  EXPECT_EQ(unit.calib_commits(), 0);
  EXPECT_EQ(live_regs[3], 1);
  EXPECT_TRUE(app.backend.boxes.empty());
}

TEST_F(Transfers, WithBaudOverrideAndCalibrationEverythingIsWritten) {
  param_regs[48] = 2;
  param_regs[49] = 1;
  // The values run from -100 to 2280, so negative numbers cross the wire too: -100 travels as
  // 65436.
  for (int i = 0; i < 341; ++i) calib_regs[i] = 7 * i - 100;
  ASSERT_TRUE(write_device(link, true, true));
  // The parameters are committed through 1003 before the calibration starts, and 1004 follows only
  // after its last chunk.
  EXPECT_EQ(requests(), (std::vector<Req>{{3, 1000, 9},
                                          {16, 2000, 87},
                                          {16, 1003, 1},
                                          {16, 3000, 123},
                                          {16, 3123, 123},
                                          {16, 3246, 95},
                                          {16, 1004, 1}}));
  EXPECT_EQ(unit.reg(2048), 2);
  for (int r = 3000; r <= 3340; ++r)
    ASSERT_EQ(unit.reg(r), static_cast<std::uint16_t>(calib_regs[r - 3000])) << r;
  EXPECT_EQ(unit.calib_commits(), 1);
  EXPECT_EQ(live_regs[4], 1);
}

TEST_F(Transfers, FailureInTheSecondCalibrationRequestStopsBefore1004) {
  for (int i = 0; i < 341; ++i) calib_regs[i] = 1;
  image::sensor_type() = 0;  // matches the unit: no question
  // The fault hits function 16 at register 3123 three times, which uses up all attempts for that
  // chunk.
  unit.add_fault({sim::Fault::bad_crc_second, 3, 16, 3123});
  EXPECT_FALSE(write_device(link, true, false));
  EXPECT_EQ(only_box_text(), msg_table.msg_crc_error);
  // The first chunk stays in the unit's registers. Without the write to 1004 it is not committed.
  EXPECT_EQ(unit.reg(3000), 1);
  EXPECT_EQ(unit.reg(3122), 1);
  auto r = requests();
  EXPECT_EQ(std::count(r.begin(), r.end(), Req{16, 3123, 123}), 3);
  EXPECT_EQ(std::count(r.begin(), r.end(), Req{16, 3246, 95}), 0);
  EXPECT_EQ(std::count(r.begin(), r.end(), Req{16, 1004, 1}), 0);
  EXPECT_EQ(unit.calib_commits(), 0);
}

struct AttemptsCase {
  int function;                    // 3 read, 16 write
  std::vector<sim::Fault> faults;  // one per attempt
  std::string vkd_messages::msg_table_t::*msg;
};

void PrintTo(const AttemptsCase& c, std::ostream* os) {
  *os << (c.function == fn_read_holding ? "Read" : "Write");
  for (sim::Fault f : c.faults) *os << "_" << sim::fault_name(f);
}

class ThreeAttempts : public Transfers, public ::testing::WithParamInterface<AttemptsCase> {};

TEST_P(ThreeAttempts, OneMessageChosenByTheLastAttemptsCode) {
  const AttemptsCase& c = GetParam();
  // Each fault is used up by one request, so the attempts meet them in list order. Function 0 and
  // register -1 match any request, which lets reads and writes share the setup.
  for (sim::Fault f : c.faults) unit.add_fault({f, 1, 0, -1});
  // The fives are markers: a failed read must leave the caller's buffer as it was.
  std::int32_t v[2] = {5, 5};
  bool ok = c.function == fn_read_holding ? modbus_read_regs(link, 2000, 2, v)
                                          : modbus_write_regs(link, 2000, 2, v);
  EXPECT_FALSE(ok);
  EXPECT_EQ(only_box_text(), msg_table.*c.msg);
  EXPECT_EQ(app.backend.boxes.back().kind, MsgKind::Error);
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(v[0], 5);
  EXPECT_EQ(v[1], 5);
}

using F = sim::Fault;
// Mixed lists show that earlier codes do not count: a bad checksum followed by two missing replies
// reports a timeout, and the reverse order reports the checksum.
INSTANTIATE_TEST_SUITE_P(
    LastCode, ThreeAttempts,
    ::testing::Values(
        AttemptsCase{3, {F::no_reply, F::no_reply, F::no_reply}, &M::msg_timeout},
        AttemptsCase{3, {F::bad_crc_first, F::no_reply, F::no_reply}, &M::msg_timeout},
        AttemptsCase{
            3, {F::bad_crc_second, F::bad_crc_first, F::bad_crc_second}, &M::msg_crc_error},
        AttemptsCase{16, {F::no_reply, F::no_reply, F::bad_crc_first}, &M::msg_crc_error},
        AttemptsCase{16, {F::bad_crc_first, F::bad_crc_second, F::no_reply}, &M::msg_timeout}),
    ::testing::PrintToStringParamName());

TEST_F(Transfers, OneFailedAttemptFollowedByAGoodOneShowsNothing) {
  unit.add_fault({sim::Fault::bad_crc_first, 1, 3, 2000});
  ASSERT_TRUE(read_device(link));
  EXPECT_TRUE(app.backend.boxes.empty());
  auto r = requests();
  EXPECT_EQ(std::count(r.begin(), r.end(), Req{3, 2000, 87}), 2);
}

TEST_F(Transfers, ClosedPortFailsWithTheTimeoutMessageAndSendsNothing) {
  close_port(link);
  EXPECT_FALSE(read_device(link));
  EXPECT_EQ(only_box_text(), msg_table.msg_timeout);
  EXPECT_TRUE(requests().empty());
}

TEST_F(Transfers, WriteParamRangeChunksAtMost123) {
  // Both bounds are parameter indices and both are included: 10 to 20 is 11 registers from 2010.
  ASSERT_TRUE(write_param_range(link, 10, 20));
  ASSERT_TRUE(write_param_range(link, 50, 86));
  EXPECT_EQ(requests(), (std::vector<Req>{{16, 2010, 11}, {16, 2050, 37}}));
}

}  // namespace
