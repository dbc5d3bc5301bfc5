// Random byte streams into the reply collector: only a frame whose CRC matches is accepted, and
// only an accepted frame reaches the register image.

#include <algorithm>
#include <random>

#include "core/serial_if/modbus.h"
#include "link_fixture.h"
#include "platform/rtl/tick.h"
#include "platform/serial/serial.h"
#include "support/link_timing.h"

namespace {

using link_test::PtyLink;
using namespace serial_if;

struct Gen {
  std::mt19937 rng;
  explicit Gen(unsigned seed) : rng(seed) {}
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  std::uint8_t byte() { return static_cast<std::uint8_t>(rng()); }

  std::vector<std::uint8_t> frame(std::uint8_t addr, int count) {
    std::vector<std::uint8_t> f{addr, 3, static_cast<std::uint8_t>(2 * count)};
    for (int k = 0; k < 2 * count; ++k) f.push_back(byte());
    sim::append_crc(f);
    return f;
  }

  // Noise, frames for this and other addresses, half frames and damaged frames, in any order.
  std::vector<std::uint8_t> stream(std::uint8_t slave, int count) {
    std::vector<std::uint8_t> s;
    int pieces = 1 + pick(5);
    for (int p = 0; p < pieces; ++p) {
      std::vector<std::uint8_t> piece;
      switch (pick(6)) {
        case 0:
          for (int n = pick(8); n > 0; --n) piece.push_back(byte());
          break;
        case 1: piece = frame(slave, count); break;
        case 2: piece = frame(static_cast<std::uint8_t>(slave ^ (1 + pick(254))), count); break;
        case 3:
          piece = frame(slave, count);
          piece.resize(static_cast<std::size_t>(1 + pick(static_cast<int>(piece.size()) - 1)));
          break;
        case 4:
          piece = frame(slave, count);
          piece[static_cast<std::size_t>(pick(static_cast<int>(piece.size())))] ^=
              static_cast<std::uint8_t>(1 + pick(255));
          break;
        default: piece = frame(slave, pick(4)); break;
      }
      s.insert(s.end(), piece.begin(), piece.end());
    }
    return s;
  }
};

// The first place where the header of a read reply (slave address, 3, byte count) stands in s,
// or s.size().
std::size_t header_at(const std::vector<std::uint8_t>& s, std::uint8_t slave, int length) {
  const std::uint8_t head[] = {slave, 3, static_cast<std::uint8_t>(length - 3)};
  std::size_t i = 0;
  while (i + 3 <= s.size() &&
         !std::equal(head, head + 3, s.begin() + static_cast<std::ptrdiff_t>(i)))
    ++i;
  return i + 3 <= s.size() ? i : s.size();
}

// What the collector must give for this stream: the window from the first header on, if it is
// complete, tested with an independent CRC.
link_result expected_for(const std::vector<std::uint8_t>& s, const std::vector<std::int64_t>& at,
                         std::uint8_t slave, int length) {
  std::size_t i = header_at(s, slave, length);
  std::size_t end = i + static_cast<std::size_t>(length) + 2;
  if (end > s.size()) return link_result::timeout;
  std::int64_t prev = 0;
  for (std::size_t j = 0; j < end; ++j) {
    if (at[j] - prev > reply_gap_ms) return link_result::timeout;
    prev = at[j];
  }
  if (at[end - 1] > reply_whole_ms) return link_result::timeout;
  std::uint16_t c = sim::crc16(&s[i], static_cast<std::size_t>(length));
  return s[i + length] == (c & 0xFF) && s[i + length + 1] == (c >> 8) ? link_result::ok
                                                                      : link_result::crc_error;
}

TEST(ReplyCollectorFuzz, AcceptsExactlyTheFramesWhoseCrcMatchesWithinTheLimits) {
  Gen g(20240611);
  int accepted = 0, crc_errors = 0, timeouts = 0;
  for (int round = 0; round < 20000; ++round) {
    std::uint8_t slave = static_cast<std::uint8_t>(1 + g.pick(255));
    int count = 1 + g.pick(4);
    int length = 3 + 2 * count;
    std::vector<std::uint8_t> s = g.stream(slave, count);
    // Arrival times: mostly back to back, some gaps near and over the limits.
    std::vector<std::int64_t> at;
    std::int64_t t = g.pick(3) == 0 ? g.pick(1100) : g.pick(5);
    for (std::size_t k = 0; k < s.size(); ++k) {
      at.push_back(t);
      int kind = g.pick(40);
      t += kind == 0 ? 990 + g.pick(20) : kind == 1 ? g.pick(400) : g.pick(3);
    }
    std::array<std::uint8_t, 1028> frame{};
    reply_collector c;
    c.slave = slave;
    c.length = length;
    c.frame = frame.data();
    c.expect_read(count);
    c.start(0);
    // The collection loop of the exchange, on a virtual clock that jumps to each arrival.
    link_result got = link_result::timeout;
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (c.expired(at[k])) break;
      if (c.take(s[k], at[k])) {
        got = c.crc_result();
        break;
      }
    }
    link_result want = expected_for(s, at, slave, length);
    ASSERT_EQ(got, want) << "round " << round;
    if (got == link_result::ok) {
      ASSERT_EQ(frame[0], slave);
      std::uint16_t crc = sim::crc16(frame.data(), static_cast<std::size_t>(length));
      ASSERT_EQ(frame[static_cast<std::size_t>(length)] |
                    frame[static_cast<std::size_t>(length) + 1] << 8,
                crc);
    }
    accepted += got == link_result::ok;
    crc_errors += got == link_result::crc_error;
    timeouts += got == link_result::timeout;
  }
  // The generator must reach every outcome, or the check above proves little.
  EXPECT_GT(accepted, 1000);
  EXPECT_GT(crc_errors, 1000);
  EXPECT_GT(timeouts, 1000);
}

// The other end of the pty, played inside the link's waits: the first wait after the round's
// request takes the request, writes the round's stream in one piece and waits until it is in the
// driver. Every other wait passes at once, as if its time had passed: nothing more comes.
class FarEnd final : public support::InstalledClock {
 public:
  FarEnd(serial_if::link& link, sim::RawPty& pty) : InstalledClock(link), pty_(pty) {}
  void answer_next(std::vector<std::uint8_t> s) {
    stream_ = std::move(s);
    sent_before_ = link_.ctx.bytes_sent;
    due_ = true;
  }
  std::int64_t now_ms() override { return rtl::get_tick_count() + skipped_ms_; }
  int wait_input(int fd, int timeout_ms) override {
    if (due_ && link_.ctx.bytes_sent > sent_before_) {
      due_ = false;
      pty_.read_all(1000);
      pty_.write(stream_);
      return serial::wait_input(fd, 1000);
    }
    skipped_ms_ += timeout_ms;
    return serial::wait_input(fd, 0);
  }
  void pause_us(std::int64_t us) override { skipped_ms_ += us / 1000; }

 private:
  sim::RawPty& pty_;
  std::vector<std::uint8_t> stream_;
  std::uint64_t sent_before_ = 0;
  bool due_ = false;
  std::int64_t skipped_ms_ = 0;
};

TEST_F(PtyLink, RandomStreamsReachTheImageOnlyAsAMatchingFrame) {
  Gen g(99);
  const std::uint8_t slave = 7;
  const int count = 3;
  const int length = 3 + 2 * count;
  int accepted = 0, rejected = 0;
  // Every rejected stream makes the next exchange wait for a quiet line first, from the end of the
  // request on the wire on; keep both short.
  support::ScopedLimits quick{link, reply_gap_ms, reply_whole_ms, 0};
  link.serial_baud = 115200;
  link.device_address = slave;
  ASSERT_TRUE(open_port(link));
  FarEnd far_end(link, pty);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> s = g.stream(slave, count);
    // Pad so that every stream completes at once; incomplete ones are covered on the virtual clock.
    if (header_at(s, slave, length) == s.size())
      s.insert(s.end(), {slave, 3, static_cast<std::uint8_t>(2 * count)});
    for (int k = 0; k < length + 2; ++k) s.push_back(g.byte());
    std::vector<std::int64_t> at(s.size(), 0);
    link_result want = expected_for(s, at, slave, length);
    far_end.answer_next(s);
    std::int32_t image[count] = {-7, -7, -7};
    link_result got = modbus_read_once(link, 2000, count, image);
    ASSERT_EQ(got, want) << "round " << round;
    std::size_t i = header_at(s, slave, length);
    for (int k = 0; k < count; ++k) {
      std::int32_t v = static_cast<std::int16_t>(s[i + 3 + 2 * k] << 8 | s[i + 4 + 2 * k]);
      if (got == link_result::ok)
        ASSERT_EQ(image[k], v);
      else
        ASSERT_EQ(image[k], -7);
    }
    accepted += got == link_result::ok;
    rejected += got != link_result::ok;
  }
  EXPECT_GT(accepted, 40);
  EXPECT_GT(rejected, 40);
}

}  // namespace
