// Our read and program paths against a Modbus RTU slave built on libmodbus: the frames are
// checked by code that nobody here wrote.

#include <gtest/gtest.h>
#include <modbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/serial_if/port.h"
#include "core/serial_if/transfers.h"
#include "raw_pty.h"
#include "support/headless.h"
#include "support/link_timing.h"
#include "support/main_on_defaults.h"

namespace {

using namespace serial_if;
using image::calib_regs;
using image::param_regs;

// Two pseudo-terminals joined back to back: libmodbus opens one slave end by its path, the
// program opens the other one through the port map.
class Bridge {
 public:
  Bridge() {
    ok_ = sim::open_pty(m1_, s1_, p1_) && sim::open_pty(m2_, s2_, p2_);
    // run() polls without a time-out, so the destructor needs a descriptor of its own to wake the
    // thread; a write to this eventfd does it.
    stop_ = eventfd(0, EFD_CLOEXEC);
    if (ok_) thread_ = std::thread([this] { run(); });
  }
  ~Bridge() {
    std::uint64_t one = 1;
    if (write(stop_, &one, sizeof one) < 0) {
    }
    // The thread has to be gone before the descriptors are closed: it polls them until it sees
    // stop_, and a closed number could be taken over by another open.
    if (thread_.joinable()) thread_.join();
    for (int fd : {m1_, s1_, m2_, s2_, stop_})
      if (fd >= 0) close(fd);
  }
  bool ok() const { return ok_; }
  const std::string& peer_path() const { return p1_; }
  const std::string& program_path() const { return p2_; }

 private:
  void run() {
    std::uint8_t buf[512];
    for (;;) {
      pollfd p[3] = {{m1_, POLLIN, 0}, {m2_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(p, 3, -1) < 0 && errno != EINTR) return;
      if (p[2].revents) return;
      for (int k = 0; k < 2; ++k) {
        if (!(p[k].revents & POLLIN)) continue;
        ssize_t n = read(p[k].fd, buf, sizeof buf);
        // What one master receives goes out through the other, so 1 - k swaps the two. Bytes pass
        // in chunks of up to 512, without regard to where a frame ends.
        if (n > 0 && write(p[1 - k].fd, buf, static_cast<size_t>(n)) < 0) return;
      }
    }
  }
  bool ok_ = false;
  int m1_ = -1, s1_ = -1, m2_ = -1, s2_ = -1, stop_ = -1;
  std::string p1_, p2_;
  std::thread thread_;
};

constexpr int slave_id = 17;

// A slave that libmodbus serves from a thread of its own. running_ is set last, just before that
// thread starts, so each early return in the constructor leaves ok() false, and the destructor
// still frees what was made.
class Peer {
 public:
  explicit Peer(const std::string& path) {
    ctx_ = modbus_new_rtu(path.c_str(), 9600, 'E', 8, 1);
    map_ = modbus_mapping_new_start_address(0, 0, 0, 0, 0, 3400, 0, 0);
    if (!ctx_ || !map_) return;
    modbus_set_slave(ctx_, slave_id);
    if (modbus_connect(ctx_) != 0) return;
    // Without a request modbus_receive() gives up after 100 ms, which lets serve() look at
    // running_ again; an unlimited wait would block the join in the destructor.
    modbus_set_indication_timeout(ctx_, 0, 100000);
    std::uint16_t* r = map_->tab_registers;
    r[1000] = 555;
    r[1001] = 630;
    r[1006] = r[1007] = r[1008] = 50;
    // The values 40000 to 40946 lie above 32767, so a signed 16-bit reader sees them as negative:
    // 40000 becomes -25536.
    for (int i = 0; i < 87; ++i) r[2000 + i] = static_cast<std::uint16_t>(40000 + 11 * i);
    for (int i = 0; i < 341; ++i) r[3000 + i] = static_cast<std::uint16_t>(3 * i + 1);
    r[3192] = 0;
    r[3005] = 1;
    running_ = true;
    thread_ = std::thread([this] { serve(); });
  }
  ~Peer() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    if (ctx_) {
      modbus_close(ctx_);
      modbus_free(ctx_);
    }
    if (map_) modbus_mapping_free(map_);
  }
  bool ok() const { return running_; }
  int replies() const { return replies_; }
  std::uint16_t reg(int r) {
    std::lock_guard l(mu_);
    return map_->tab_registers[r];
  }
  int writes_to(int r) {
    std::lock_guard l(mu_);
    return static_cast<int>(std::count(written_.begin(), written_.end(), r));
  }

 private:
  void serve() {
    std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (running_) {
      int n = modbus_receive(ctx_, query);
      if (n <= 0) continue;
      std::lock_guard l(mu_);
      // Function 16 writes several registers; bytes 2 and 3 hold the first address, high byte
      // first: 0x03 0xEC is 1004. A block that starts lower and merely runs across a register does
      // not count for it in writes_to().
      if (query[1] == 16) written_.push_back(query[2] << 8 | query[3]);
      modbus_reply(ctx_, query, n, map_);
      // Counted after modbus_reply() has returned, so a test that sees the number rise knows the
      // answer has been handed to the line.
      ++replies_;
    }
  }
  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  std::atomic<bool> running_{false};
  std::atomic<int> replies_{0};
  std::thread thread_;
  std::mutex mu_;
  std::vector<int> written_;
};

class LibmodbusPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bridge.ok());
    ASSERT_TRUE(sim::link_com(ports.path(), 3, bridge.program_path()));
    peer = std::make_unique<Peer>(bridge.peer_path());
    ASSERT_TRUE(peer->ok()) << "libmodbus could not open " << bridge.peer_path();
    support::image_on_defaults();
    serial_init(link);
    link.serial_port_index = 2;
    link.serial_baud = 9600;
    link.device_address = slave_id;
    ASSERT_TRUE(open_port(link));
  }
  void TearDown() override { close_port(link); }

  headless::HeadlessApp app;
  sim::PortMapDir ports;
  Bridge bridge;
  std::unique_ptr<Peer> peer;
  serial_if::link link;
};

TEST_F(LibmodbusPeer, ReadDeviceTakesEveryBlock) {
  ASSERT_TRUE(read_device(link));
  EXPECT_TRUE(app.backend.boxes.empty());
  EXPECT_EQ(image::live_regs[0], 555);
  for (int i = 0; i < 87; ++i)
    ASSERT_EQ(param_regs[i], static_cast<std::int16_t>(40000 + 11 * i)) << i;
  for (int i = 0; i < 341; ++i)
    ASSERT_EQ(calib_regs[i], static_cast<std::int16_t>(peer->reg(3000 + i))) << i;
  EXPECT_EQ(calib_regs[340], 3 * 340 + 1);
}

TEST_F(LibmodbusPeer, WriteDeviceProgramsParametersAndCalibration) {
  for (int i = 0; i < 87; ++i) param_regs[i] = -i;
  for (int i = 0; i < 341; ++i) calib_regs[i] = 65535 - i;
  calib_regs[5] = 1;
  calib_regs[192] = 0;
  ASSERT_TRUE(write_device(link, true, false));
  EXPECT_TRUE(app.backend.boxes.empty());
  for (int i = 0; i < 87; ++i) {
    if (i == 48 || i == 49) continue;
    ASSERT_EQ(peer->reg(2000 + i), static_cast<std::uint16_t>(-i)) << i;
  }
  EXPECT_EQ(peer->reg(2048), 40000 + 11 * 48) << "the unit's baud index is left alone";
  EXPECT_EQ(peer->reg(2049), 40000 + 11 * 49) << "the unit's address is left alone";
  for (int i = 0; i < 341; ++i)
    ASSERT_EQ(peer->reg(3000 + i), static_cast<std::uint16_t>(calib_regs[i])) << i;
  EXPECT_EQ(peer->reg(1003), 1);
  EXPECT_EQ(peer->reg(1004), 1);
  EXPECT_EQ(peer->writes_to(1004), 1);
}

TEST_F(LibmodbusPeer, ExceptionReplyEndsAsTimeout) {
  // Beyond the peer's mapping: libmodbus answers with an illegal-data-address exception. Once it
  // has, nothing more comes: the time-out passes at once.
  support::SkippingClock clock{link, [this] { return peer->replies() >= 1; }};
  std::int32_t v[4] = {1, 2, 3, 4};
  EXPECT_EQ(modbus_read_once(link, 3398, 4, v), link_result::timeout);
  EXPECT_EQ(v[0], 1);
}

}  // namespace
