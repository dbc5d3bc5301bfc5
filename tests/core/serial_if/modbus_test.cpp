#include "core/serial_if/modbus.h"

#include <sys/resource.h>

#include <random>

#include "link_fixture.h"
#include "platform/serial/serial.h"

namespace {

using link_test::PtyLink;
using link_test::SimLink;
using namespace serial_if;

// Takes the frame by value, so the caller's bytes stay as they are and the extended copy is
// returned.
std::vector<std::uint8_t> with_crc(std::vector<std::uint8_t> f) {
  sim::append_crc(f);
  return f;
}

TEST(ModbusCrc, KnownVectors) {
  const std::uint8_t req[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
  crc_bytes a = modbus_crc(req, 6);
  // The first byte is the low one, in the order of the wire: the CRC 0x0A84 goes out as 84 0A.
  // With no data the start value 0xFFFF remains.
  EXPECT_EQ(a.first, 0x84);
  EXPECT_EQ(a.second, 0x0A);
  const std::string check = "123456789";
  crc_bytes b = modbus_crc(reinterpret_cast<const std::uint8_t*>(check.data()), 9);
  EXPECT_EQ(b.first | b.second << 8, 0x4B37);
  crc_bytes empty = modbus_crc(req, 0);
  EXPECT_EQ(empty.first, 0xFF);
  EXPECT_EQ(empty.second, 0xFF);
}

TEST(ModbusCrc, TablesAgreeWithTheBitwiseCrcOnEveryByteAndRandomData) {
  for (int i = 0; i < 256; ++i) {
    std::vector<std::uint8_t> one{static_cast<std::uint8_t>(i)};
    crc_bytes c = modbus_crc(one.data(), 1);
    ASSERT_EQ(c.first | c.second << 8, sim::crc16(one.data(), 1)) << "byte " << i;
  }
  // The fixed seed makes a failure repeatable; the lengths run from 0 to 299, so empty input can
  // occur as well.
  std::mt19937 rng(7);
  for (int n = 0; n < 200; ++n) {
    std::vector<std::uint8_t> d(rng() % 300);
    for (auto& b : d) b = static_cast<std::uint8_t>(rng());
    crc_bytes c = modbus_crc(d.data(), static_cast<std::int32_t>(d.size()));
    ASSERT_EQ(c.first | c.second << 8, sim::crc16(d.data(), d.size()));
  }
}

TEST_F(PtyLink, ReadRequestFrameAsOnTheWire) {
  std::vector<std::int32_t> v(125, 77);
  pty.write({});
  // No one answers: the request is checked, the values stay.
  EXPECT_EQ(modbus_read_once(link, 1000, 125, v.data()), link_result::timeout);
  EXPECT_EQ(pty.read_all(), with_crc({0x01, 0x03, 0x03, 0xE8, 0x00, 0x7D}));
  EXPECT_EQ(v[0], 77);
}

TEST_F(PtyLink, WriteSendsTheLow16BitsOfEachValue) {
  const std::int32_t v[] = {-1, 65536 + 5, 32768, -32768};
  link.device_address = 0x11;
  EXPECT_EQ(modbus_write_once(link, 2048, 4, v), link_result::timeout);
  EXPECT_EQ(pty.read_all(), with_crc({0x11, 0x10, 0x08, 0x00, 0x00, 0x04, 0x08, 0xFF, 0xFF, 0x00,
                                      0x05, 0x80, 0x00, 0x80, 0x00}));
}

TEST_F(PtyLink, NegativeStartOrClosedPortReturns2AndSendsNothing) {
  std::int32_t v[2] = {5, 6};
  link.rx_pending = {0xEE};
  EXPECT_EQ(modbus_read_once(link, -1, 1, v), link_result::timeout);
  EXPECT_EQ(modbus_write_once(link, -1, 1, v), link_result::timeout);
  EXPECT_TRUE(pty.read_all(50).empty());
  EXPECT_EQ(link.rx_pending.size(), 1u) << "nothing was collected";
  close_port(link);
  EXPECT_EQ(modbus_read_once(link, 1000, 2, v), link_result::timeout);
  EXPECT_EQ(modbus_write_once(link, 1000, 2, v), link_result::timeout);
  EXPECT_EQ(v[0], 5);
}

TEST_F(PtyLink, PendingBytesFromBeforeThePurgeAreExaminedFirst) {
  // A whole reply already fetched from the driver survives the purge and answers the request.
  auto reply = with_crc({0x01, 0x03, 0x04, 0xFF, 0xFF, 0x80, 0x00});
  link.rx_pending.assign(reply.begin(), reply.end());
  std::int32_t v[2] = {0, 0};
  EXPECT_EQ(modbus_read_once(link, 1000, 2, v), link_result::ok);
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v[1], -32768);
  EXPECT_TRUE(link.rx_pending.empty());
}

TEST_F(SimLink, ReadStoresSignExtendedValues) {
  unit.set_reg(2010, 65535);
  unit.set_reg(2011, 32768);
  unit.set_reg(2012, 32767);
  std::int32_t v[3] = {};
  ASSERT_EQ(modbus_read_once(link, 2010, 3, v), link_result::ok);
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v[1], -32768);
  EXPECT_EQ(v[2], 32767);
  // The reply's first word, 65535 on the wire, as the frame of the exchange held it.
  const reply_frame frame{0x01, 0x03, 0x06, 0xFF, 0xFF};
  EXPECT_EQ(reply_reg(frame, 3), -1);
}

TEST_F(SimLink, WriteReachesTheUnitAndLongBlocksGoThrough) {
  std::vector<std::int32_t> out(123);
  for (int k = 0; k < 123; ++k) out[k] = 1000 + k * 3;
  out[0] = -2;
  ASSERT_EQ(modbus_write_once(link, 3000, 123, out.data()), link_result::ok);
  EXPECT_EQ(unit.reg(3000), 0xFFFE);
  EXPECT_EQ(unit.reg(3122), 1000 + 122 * 3);
  std::vector<std::int32_t> back(125, 0);
  ASSERT_EQ(modbus_read_once(link, 3000, 125, back.data()), link_result::ok);
  EXPECT_EQ(back[0], -2);
  EXPECT_EQ(back[122], out[122]);
}

TEST_F(SimLink, PacedReplyIsTakenInAFewChunksNotByteByByte) {
  // 255 bytes at 38400 baud, 0.29 ms apart: waking for each of them would cost a sleep each.
  ASSERT_TRUE(paced_at(38400));
  std::vector<std::int32_t> v(125, 0);
  rusage before{}, after{};
  getrusage(RUSAGE_THREAD, &before);
  ASSERT_EQ(modbus_read_once(link, 1000, 125, v.data()), link_result::ok);
  getrusage(RUSAGE_THREAD, &after);
  EXPECT_EQ(v[0], 555);
  EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 20);
}

TEST_F(SimLink, OtherAddressGetsNoReply) {
  std::int32_t v = 9;
  link.device_address = 2;
  EXPECT_EQ(modbus_read_once(link, 1000, 1, &v), link_result::timeout);
  EXPECT_EQ(v, 9);
}

// The expected code holds for a read and for a write hit by the same fault.
struct FaultCase {
  sim::Fault fault;
  link_result expected;
};

// GoogleTest finds this through the parameter's namespace and also builds the test names from it,
// so the fault names must be unique and limited to letters, digits and underscores.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << sim::fault_name(c.fault); }

class FaultTable : public SimLink, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTable, EachFaultEndsInItsCodeAndValuesStayUnlessGood) {
  const FaultCase& c = GetParam();
  // A twentieth of the real limits, the trickle's gaps a twentieth of 300 ms: each gap short, the
  // whole reply too late, as with the real ones.
  support::ScopedLimits twentieth{link, reply_gap_ms / 20, reply_whole_ms / 20,
                                  resync_quiet_ms / 20};
  const int trickle_gap_ms = 15;
  unit.add_fault({c.fault, 1, 0, -1, trickle_gap_ms});
  std::int32_t v[2] = {123, 456};
  EXPECT_EQ(modbus_read_once(link, 1000, 2, v), c.expected);
  if (c.expected == link_result::ok) {
    EXPECT_EQ(v[0], 555);
  } else {
    EXPECT_EQ(v[0], 123);
    EXPECT_EQ(v[1], 456);
  }
  // The fault was for one reply only: the line is usable again at once.
  EXPECT_EQ(modbus_read_once(link, 1000, 2, v), link_result::ok);
  EXPECT_EQ(v[0], 555);
  const std::int32_t w = 7;
  unit.add_fault({c.fault, 1, 16, -1, trickle_gap_ms});
  EXPECT_EQ(modbus_write_once(link, 2011, 1, &w), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTable,
    ::testing::Values(FaultCase{sim::Fault::none, link_result::ok},
                      FaultCase{sim::Fault::no_reply, link_result::timeout},
                      FaultCase{sim::Fault::bad_crc_first, link_result::crc_error},
                      FaultCase{sim::Fault::bad_crc_second, link_result::crc_error},
                      FaultCase{sim::Fault::noise_before, link_result::ok},
                      // A stray address byte not followed by the reply's header starts no frame.
                      FaultCase{sim::Fault::noise_address, link_result::ok},
                      FaultCase{sim::Fault::exception_reply, link_result::timeout},
                      FaultCase{sim::Fault::trickle, link_result::timeout},
                      FaultCase{sim::Fault::wrong_address, link_result::timeout}),
    ::testing::PrintToStringParamName());

// The far end plays its pieces at fixed times of a virtual clock on which every sleep of the link
// ends overrun_ms late, as on a busy machine: a wait for input ends at the first piece due inside
// it or at its end, a pause at its end, each overrun_ms later; what was due by then is in the
// driver when the link wakes.
class LateWakingFarEnd final : public support::InstalledClock {
 public:
  struct Piece {
    std::int64_t at_ms;
    std::vector<std::uint8_t> bytes;
  };
  LateWakingFarEnd(serial_if::link& link, sim::RawPty& pty, std::int64_t overrun_ms,
                   std::vector<Piece> pieces)
      : InstalledClock(link),
        pty_(pty),
        overrun_us_(overrun_ms * 1000),
        pieces_(std::move(pieces)) {}

  std::int64_t now_ms() override { return now_us_ / 1000; }
  int wait_input(int fd, int timeout_ms) override {
    std::int64_t end = now_us_ + std::int64_t{timeout_ms} * 1000;
    if (next_ < pieces_.size()) end = std::min(end, pieces_[next_].at_ms * 1000);
    wake_at(end + overrun_us_);
    return serial::wait_input(fd, 0);
  }
  void pause_us(std::int64_t us) override { wake_at(now_us_ + us + overrun_us_); }

 private:
  void wake_at(std::int64_t t_us) {
    for (; next_ < pieces_.size() && pieces_[next_].at_ms * 1000 <= t_us; ++next_) {
      const int held = serial::in_queue(link_.port_handle);
      const auto& bytes = pieces_[next_].bytes;
      pty_.write(bytes);
      for (int k = 0;
           k < 1000 && serial::in_queue(link_.port_handle) < held + static_cast<int>(bytes.size());
           ++k)
        serial::pause_us(1000);
    }
    now_us_ = std::max(now_us_, t_us);
  }

  sim::RawPty& pty_;
  std::int64_t overrun_us_;
  std::vector<Piece> pieces_;
  std::size_t next_ = 0;
  std::int64_t now_us_ = 0;
};

struct LateWakeCase {
  const char* name;
  std::int64_t first_ms, rest_ms, overrun_ms;
  bool rest_whole;  // false: the last byte never comes
  link_result expected;
};

void PrintTo(const LateWakeCase& c, std::ostream* os) { *os << c.name; }

class LateWake : public PtyLink, public ::testing::WithParamInterface<LateWakeCase> {};

TEST_P(LateWake, BytesInTheDriverAreTakenBeforeTheLimitsAreJudged) {
  const LateWakeCase& c = GetParam();
  // The reply to a read of 125 registers from 1000 at 9600 baud: 255 bytes, 290 ms on the line.
  std::vector<std::uint8_t> reply{0x01, 0x03, 250};
  for (int k = 0; k < 125; ++k) reply.insert(reply.end(), {0x02, static_cast<std::uint8_t>(k)});
  sim::append_crc(reply);
  std::vector<std::uint8_t> rest(reply.begin() + 1, reply.end() - (c.rest_whole ? 0 : 1));
  LateWakingFarEnd far_end(link, pty, c.overrun_ms, {{c.first_ms, {reply[0]}}, {c.rest_ms, rest}});
  std::vector<std::int32_t> v(125, -7);
  EXPECT_EQ(modbus_read_once(link, 1000, 125, v.data()), c.expected);
  EXPECT_EQ(v[124], c.expected == link_result::ok ? 0x0200 + 124 : -7);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, LateWake,
    ::testing::Values(
        // The rest is in 50 ms before the 1200 ms limit; the sleep through its wire time ends
        // 1 ms before the limit and overruns it.
        LateWakeCase{"RestInBeforeTheLimitWokenOnTime", 950, 1150, 0, true, link_result::ok},
        LateWakeCase{"RestInBeforeTheLimitWoken3msLate", 950, 1150, 3, true, link_result::ok},
        LateWakeCase{"RestInBeforeTheLimitWoken40msLate", 950, 1150, 40, true, link_result::ok},
        // The first byte 10 ms inside the 1000 ms limit, found 15 ms late.
        LateWakeCase{"FirstByteInBeforeItsLimitWoken15msLate", 990, 1150, 15, true,
                     link_result::ok},
        // What is not in by the limit still ends the exchange.
        LateWakeCase{"RestAfterTheLimit", 950, 1250, 0, true, link_result::timeout},
        LateWakeCase{"LastByteMissingWoken3msLate", 950, 1150, 3, false, link_result::timeout}),
    ::testing::PrintToStringParamName());

}  // namespace
