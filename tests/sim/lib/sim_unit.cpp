/*
 * Plays a Modbus RTU slave on the master end of a pseudo-terminal, from a serving thread that
 * start() launches and stop() joins. serve() gathers bytes, cuts them into CRC-checked frames,
 * gets each reply from answer() and looks for a matching fault rule. It then parks the reply in
 * held_ or owed_, or passes it to send(), which damages, delays and paces it. Registers, address,
 * request log and fault rules are shared with the callers' threads under mu_; the stall, hold and
 * line-timing state has no lock, so stop() resets it only after the join.
 */
#include "sim_unit.h"

#include "core/image/defaults.h"
#include "raw_pty.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

std::int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Takes an absolute time on the clock of now_ns(), so an interrupted sleep can simply be repeated
// with the same deadline; a time already past returns at once.
void sleep_until_ns(std::int64_t t) {
  timespec ts{static_cast<time_t>(t / 1000000000), static_cast<long>(t % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// Example: 1234.5 has the bits 0x449A5000, so regs[r] becomes 0x5000 and regs[r + 1] becomes
// 0x449A. Both indices must lie inside the vector.
void put_float(std::vector<std::uint16_t>& regs, int r, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  regs[r] = static_cast<std::uint16_t>(bits & 0xFFFF);  // low word at the lower register
  regs[r + 1] = static_cast<std::uint16_t>(bits >> 16);
}

// Silent interval before a frame, in characters.
constexpr double silence_chars = 3.5;
constexpr int bits_per_char = 11;
constexpr int trickle_gap_ms = 300;  // unless the rule gives its own

}  // namespace

int firmware_type_of(int sensor_type) {
  switch (sensor_type) {
    case 1:
    case 2: return 31;
    case 3: return 40;
    case 5:
    case 6: return 60;
    case 8:
    case 9:
    case 10: return 18;
    default: return 50;
  }
}

namespace {

// Read in both directions by the two functions below. A fault without a line here cannot be chosen
// by name and prints as "?".
const std::pair<const char*, Fault> fault_names[] = {
    {"none", Fault::none},
    {"no_reply", Fault::no_reply},
    {"bad_crc_first", Fault::bad_crc_first},
    {"bad_crc_second", Fault::bad_crc_second},
    {"noise_before", Fault::noise_before},
    {"noise_address", Fault::noise_address},
    {"exception_reply", Fault::exception_reply},
    {"trickle", Fault::trickle},
    {"wrong_address", Fault::wrong_address},
    {"late", Fault::late},
    {"stall", Fault::stall},
    {"hold", Fault::hold},
};

}  // namespace

// Leaves f untouched when the name is unknown.
bool fault_from_name(const std::string& n, Fault& f) {
  for (const auto& [name, fault] : fault_names)
    if (n == name) {
      f = fault;
      return true;
    }
  return false;
}

std::string fault_name(Fault f) {
  for (const auto& [name, fault] : fault_names)
    if (fault == f) return name;
  return "?";
}

Unit::Unit() : Unit(Options{}) {}

// 65536 registers cover every 16-bit address, so answer() only has to test where a request ends.
// born_ns_ is time zero for the moving values.
Unit::Unit(const Options& o)
    : regs_(65536, 0), address_(o.address), baud_(o.baud), born_ns_(now_ns()) {
  seed(o);
}

Unit::~Unit() { stop(); }

void Unit::seed(const Options& o) {
  regs_[1000] = image::unit_signature;
  regs_[1001] = static_cast<std::uint16_t>(o.fw_version);
  regs_[1005] = 1;
  for (int s = 0; s < 3; ++s) {
    regs_[1006 + s] = static_cast<std::uint16_t>(firmware_type_of(o.sensor_type));
    regs_[1015 + s] = 215;                                        // 21.5 degrees
    regs_[1018 + s] = 120;                                        // sensor firmware 1.20
    // Each number takes two registers, low word first; the high word stays 0 from the constructor.
    regs_[1042 + 2 * s] = static_cast<std::uint16_t>(41000 + s);  // serial numbers
    regs_[1058 + s] = 0x4131;                                     // revision "1A"
  }
  // Parameter and calibration blocks: the program's start-up tables, as a unit fresh from the
  // factory holds them, with this unit's address and sensor type.
  for (int i = 0; i < image::param_count; ++i)
    regs_[static_cast<std::size_t>(2000 + i)] =
        static_cast<std::uint16_t>(image::param_defaults[static_cast<std::size_t>(i)]);
  for (int i = 0; i < image::calib_count; ++i)
    regs_[static_cast<std::size_t>(3000 + i)] =
        static_cast<std::uint16_t>(image::calib_defaults[static_cast<std::size_t>(i)]);
  // Set after the block copies, which could otherwise overwrite these registers with table values.
  regs_[2034] = 0;
  regs_[2049] = static_cast<std::uint16_t>(o.address);
  regs_[3192] = static_cast<std::uint16_t>(o.sensor_type);
  // Sensor memory: a recognisable pattern.
  for (int r = 0; r < 800; ++r) regs_[r] = static_cast<std::uint16_t>(r * 7 + 3);
}

bool Unit::start() {
  if (running_) return true;
  if (!open_pty(master_, slave_, slave_path_)) return false;
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  // Must be true before the thread exists, since serve() leaves its loop as soon as it reads
  // false.
  running_ = true;
  thread_ = std::thread([this] { serve(); });
  return true;
}

// A stopped unit counts as quiet, a failed ioctl does not. Replies waiting in owed_ are not looked
// at, as nothing sends them until a later reply goes out.
bool Unit::quiet() const {
  if (!running_) return true;
  int unread = 0;
  return !busy_ && ioctl(master_, FIONREAD, &unread) == 0 && unread == 0;
}

void Unit::stop() {
  if (!running_) return;
  running_ = false;
  std::uint64_t one = 1;
  // Wakes a poll() that may be waiting without a time limit. Nobody reads the eventfd, so it stays
  // readable and each later poll on it returns at once too.
  if (write(stop_fd_, &one, sizeof one) < 0) {
  }
  // The thread uses all three descriptors, so they are closed only after it has ended. A sleep in
  // send(), such as a long late delay, is not cut short and the join waits for it.
  if (thread_.joinable()) thread_.join();
  ::close(stop_fd_);
  if (slave_ >= 0) ::close(slave_);
  ::close(master_);
  stop_fd_ = slave_ = master_ = -1;
  // Only unsent replies and timing are dropped. Registers, log, fault rules and counters survive,
  // so come_back() continues with the same unit.
  held_.clear();
  owed_.clear();
  stall_until_ns_ = 0;
  line_free_ns_ = 0;
}

bool Unit::link_as_com(const std::string& dir, int com_number) {
  com_dir_ = dir;
  com_number_ = com_number;
  return link_com(dir, com_number, slave_path_);
}

// start() may yield another slave path, so the link has to be made anew. Number 0 means that
// link_as_com() was never called, and there is nothing to renew.
bool Unit::come_back() {
  if (!start()) return false;
  return com_number_ == 0 || link_com(com_dir_, com_number_, slave_path_);
}

// at() throws std::out_of_range outside 0..65535; a negative r turns into a huge index and throws
// as well.
std::uint16_t Unit::reg(int r) const {
  std::lock_guard l(mu_);
  return regs_.at(static_cast<std::size_t>(r));
}

void Unit::set_reg(int r, std::uint16_t v) {
  std::lock_guard l(mu_);
  regs_.at(static_cast<std::size_t>(r)) = v;
}

void Unit::set_sensor_type(int t) {
  std::lock_guard l(mu_);
  regs_[3192] = static_cast<std::uint16_t>(t);
  for (int s = 0; s < 3; ++s) regs_[1006 + s] = static_cast<std::uint16_t>(firmware_type_of(t));
}

void Unit::set_sensor_firmware(int id) {
  std::lock_guard l(mu_);
  for (int s = 0; s < 3; ++s) regs_[1006 + s] = static_cast<std::uint16_t>(id);
}

// Changes only the address that answer() compares; register 2049 keeps its value.
void Unit::set_address(int a) {
  std::lock_guard l(mu_);
  address_ = a;
}

int Unit::address() const {
  std::lock_guard l(mu_);
  return address_;
}

// Needs no lock, as baud_ is atomic. send() reads it once per reply, so a reply already under way
// keeps its pace.
void Unit::set_pacing(int baud) { baud_ = baud; }

// Order matters: serve() applies the first rule that fits, so an earlier rule hides a later one
// until it is used up.
void Unit::add_fault(const FaultRule& r) {
  std::lock_guard l(mu_);
  faults_.push_back(r);
}

void Unit::clear_faults() {
  std::lock_guard l(mu_);
  faults_.clear();
}

std::vector<Request> Unit::requests() const {
  std::lock_guard l(mu_);
  return log_;
}

void Unit::clear_requests() {
  std::lock_guard l(mu_);
  log_.clear();
}

// The caller holds mu_. Sines of the seconds since construction move the values, register 1033
// between 380 and 620 for example; adding s shifts the phase, so the three sensors differ.
void Unit::move_live_values() {
  double t = static_cast<double>(now_ns() - born_ns_) / 1e9;
  regs_[1033] = static_cast<std::uint16_t>(500 + std::lround(120 * std::sin(t / 5)));
  for (int s = 0; s < 3; ++s) {
    regs_[1015 + s] = static_cast<std::uint16_t>(215 + std::lround(5 * std::sin(t / 30 + s)));
    put_float(regs_, 1021 + 2 * s, 2000.0f + 150.0f * static_cast<float>(std::sin(t / 5 + s)));
    put_float(regs_, 1051 + 2 * s, 2000.0f + 100.0f * static_cast<float>(std::sin(t / 5 + s)));
  }
  put_float(regs_, 1028, 2000.0f + 120.0f * static_cast<float>(std::sin(t / 5)));
  // The total lives in the registers alone, so a reset through 1087 or a set_reg() takes effect
  // here. It grows by one per call, not with time: from 0xFFFF, register 1049 goes to 0 and 1050
  // to 1.
  std::uint32_t total =
      static_cast<std::uint32_t>(regs_[1049]) | static_cast<std::uint32_t>(regs_[1050]) << 16;
  total += 1;
  regs_[1049] = static_cast<std::uint16_t>(total & 0xFFFF);
  regs_[1050] = static_cast<std::uint16_t>(total >> 16);
  regs_[1005] = regs_[3005] & 7;
}

// What the unit does with its command registers.
void Unit::command_written(int r) {
  // The caller holds mu_ and has already stored the value. A command register set back to 0 below
  // shows the client that the command was taken.
  std::uint16_t v = regs_[r];
  switch (r) {
    case 1003:
      // 1: store the parameter block; 32768: the sensor-adjust command is taken.
      if (v == 1) ++param_commits_;
      regs_[1003] = 0;
      break;
    case 1004:
      if (v == 1) ++calib_commits_;
      regs_[1004] = 0;
      break;
    case 1072:
      if (v == 1) {
        // With 500 in register 1033, registers 1085 and 1086 receive 2500.0. Unlike the other
        // commands, 1072 keeps its value.
        float raw = 2000.0f + static_cast<float>(regs_[1033]);
        put_float(regs_, 1085, raw);
      }
      break;
    case 1084:
      if (v == 5) put_float(regs_, 18, 1234.5f);  // raw density at 100 %
      if (v == 5 || v == 1280) put_float(regs_, 1137, 1234.5f);
      regs_[1084] = 0;
      break;
    case 1087:
      if (v != 0) {
        regs_[1049] = 0;
        regs_[1050] = 0;
        regs_[1087] = 0;
      }
      break;
    default: break;
  }
}

std::vector<std::uint8_t> Unit::answer(const std::vector<std::uint8_t>& f) {
  std::vector<std::uint8_t> reply;
  // Address, function and two CRC bytes are the least a frame can have; the size also keeps the
  // subtractions below from wrapping.
  if (f.size() < 4) return reply;
  if (crc16(f.data(), f.size() - 2) != (f[f.size() - 2] | f[f.size() - 1] << 8)) return reply;
  std::lock_guard l(mu_);
  if (f[0] != address_) return reply;
  int fn = f[1];
  auto exception = [&](std::uint8_t code) {
    reply = {f[0], static_cast<std::uint8_t>(fn | 0x80), code};
    append_crc(reply);
    return reply;
  };
  // serve() passes on functions 3 and 16 only, so this exception arises just for direct callers.
  if (fn != 3 && fn != 16) return exception(1);
  if (f.size() < 8) return exception(3);
  int start = f[2] << 8 | f[3];
  int count = f[4] << 8 | f[5];
  Request rq{fn, start, count, {}};
  if (fn == 3) {
    // Reads are logged before their range is tested, so refused ones appear in the log. Writes are
    // logged only once every test has passed.
    log_.push_back(rq);
    if (count < 1 || count > 125) return exception(3);
    if (start + count > 65536) return exception(2);
    // True when the read touches 1000..1124: ten registers from 990 stop just short, eleven reach
    // 1000.
    if (start < 1125 && start + count > 1000) move_live_values();
    reply = {f[0], 3, static_cast<std::uint8_t>(2 * count)};
    for (int k = 0; k < count; ++k) {
      std::uint16_t v = regs_[static_cast<std::size_t>(start + k)];
      reply.push_back(static_cast<std::uint8_t>(v >> 8));
      reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
  } else {
    // Seven bytes come before the data and two CRC bytes after it, so writing 2 registers takes 13
    // bytes with a byte count of 4.
    if (f.size() != static_cast<std::size_t>(9 + 2 * count) || f[6] != 2 * count)
      return exception(3);
    if (count < 1 || count > 123) return exception(3);
    if (start + count > 65536) return exception(2);
    for (int k = 0; k < count; ++k)
      rq.values.push_back(static_cast<std::uint16_t>(f[7 + 2 * k] << 8 | f[8 + 2 * k]));
    log_.push_back(rq);
    for (int k = 0; k < count; ++k)
      regs_[static_cast<std::size_t>(start + k)] = rq.values[static_cast<std::size_t>(k)];
    // Runs after the whole block is stored, so a command sees values written to higher registers
    // by the same frame.
    for (int k = 0; k < count; ++k) command_written(start + k);
    reply.assign(f.begin(), f.begin() + 6);
  }
  append_crc(reply);
  return reply;
}

// Waits up to ns and returns true only when the time ran out. Rounding up keeps a wait under 1 ms
// from becoming none.
bool Unit::pause_ns(std::int64_t ns) {
  pollfd p{stop_fd_, POLLIN, 0};
  int ms = static_cast<int>((ns + 999999) / 1000000);
  return poll(&p, 1, ms) == 0 && running_;
}

void Unit::send(std::vector<std::uint8_t> reply, Fault f, std::int64_t request_start_ns,
                std::size_t request_len, int delay_ms) {
  std::uint8_t addr = reply.empty() ? 0 : reply[0];
  std::int64_t late_ns = f == Fault::late ? static_cast<std::int64_t>(delay_ms) * 1000000 : 0;
  switch (f) {
    case Fault::no_reply: return;
    case Fault::bad_crc_first: reply[reply.size() - 2] ^= 0x5A; break;
    case Fault::bad_crc_second: reply[reply.size() - 1] ^= 0x5A; break;
    case Fault::noise_before: {
      std::vector<std::uint8_t> noise;
      for (std::uint8_t b : {0x00, 0xFF, 0x55, 0xAA, 0x13})
        if (b != addr) noise.push_back(b);
      reply.insert(reply.begin(), noise.begin(), noise.end());
      break;
    }
    case Fault::noise_address: reply.insert(reply.begin(), {addr, 0x00}); break;
    case Fault::exception_reply:
      reply = {addr, static_cast<std::uint8_t>(reply[1] | 0x80), 4};
      append_crc(reply);
      break;
    case Fault::wrong_address:
      // Address 255 goes to 1 instead of wrapping to 0. The CRC is then made anew, so only the
      // address is wrong.
      reply[0] = static_cast<std::uint8_t>(addr == 255 ? 1 : addr + 1);
      reply.resize(reply.size() - 2);
      append_crc(reply);
      break;
    default: break;
  }
  // The replies kept back go out first, back to back with this one, as the unit owes them.
  reply.insert(reply.begin(), owed_.begin(), owed_.end());
  // A no_reply fault has returned before this point, so it leaves the owed replies waiting.
  owed_.clear();
  if (f == Fault::trickle) {
    // A new request on the line ends the reply that is still trickling out.
    for (std::size_t k = 0; k < reply.size(); ++k) {
      if (k > 0) {
        pollfd p[2] = {{master_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        // Anything but a timeout ends the reply: request bytes, a hang-up or stop().
        if (poll(p, 2, delay_ms > 0 ? delay_ms : trickle_gap_ms) != 0) return;
      }
      if (write(master_, &reply[k], 1) < 0) return;
    }
    return;
  }
  int baud = baud_;
  if (baud <= 0) {
    if (late_ns > 0) sleep_until_ns(request_start_ns + late_ns);
    if (write(master_, reply.data(), reply.size()) < 0) return;
    return;
  }
  // The line: the request takes its wire time from when it could start, then the unit keeps the
  // silent interval and sends its reply character by character.
  double char_ns = 1e9 * bits_per_char / baud;
  // A pty may deliver a request while the line would still be carrying the previous reply; such a
  // request counts from when the line is free.
  std::int64_t req_start = std::max(request_start_ns, line_free_ns_);
  std::int64_t t =
      req_start + late_ns +
      static_cast<std::int64_t>(char_ns * (static_cast<double>(request_len) + silence_chars));
  for (std::size_t k = 0; k < reply.size(); ++k) {
    // Each byte is due at a time reckoned from t, not from the byte before, so small delays do not
    // add up.
    std::int64_t due = t + static_cast<std::int64_t>(char_ns * static_cast<double>(k + 1));
    sleep_until_ns(due);
    if (write(master_, &reply[k], 1) < 0) return;
    if (!running_) return;
  }
  line_free_ns_ =
      t + static_cast<std::int64_t>(char_ns * (static_cast<double>(reply.size()) + silence_chars));
}

void Unit::serve() {
  std::vector<std::uint8_t> buf;
  std::int64_t first_seen = 0;
  std::uint8_t chunk[512];
  while (running_) {
    // The end of a stall: everything held back goes out in one piece.
    if (!held_.empty() && now_ns() >= stall_until_ns_) {
      if (write(master_, held_.data(), held_.size()) < 0) {
      }
      held_.clear();
    }
    // Tells quiet() that a partial request or stalled replies remain.
    busy_ = !buf.empty() || !held_.empty();
    pollfd p[2] = {{master_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    // A half request that stays alone for 50 ms is dropped.
    int timeout = buf.empty() ? -1 : 50;
    if (!held_.empty()) {
      // The added 1 rounds up: with 0.4 ms left the wait is 1 ms, where 0 would make the loop
      // spin.
      int left = static_cast<int>((stall_until_ns_ - now_ns()) / 1000000) + 1;
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    int rc = poll(p, 2, timeout);
    if (rc < 0 && errno != EINTR) break;
    if (p[1].revents) break;
    if (rc == 0) {
      buf.clear();
      continue;
    }
    if (p[0].revents & POLLIN) {
      // Raised before the read; otherwise the bytes could be gone from the line while busy_ was
      // still false.
      busy_ = true;
      ssize_t n = read(master_, chunk, sizeof chunk);
      if (n > 0) {
        bytes_in_ += static_cast<std::uint64_t>(n);
        if (buf.empty()) first_seen = now_ns();
        buf.insert(buf.end(), chunk, chunk + n);
      }
    } else if (p[0].revents) {
      // No client at the other end; wait for one without spinning.
      if (!pause_ns(20'000'000)) break;
      continue;
    }
    // Take every complete frame at the front; resynchronise byte by byte on garbage.
    while (buf.size() >= 2) {
      std::size_t need = 0;
      // A read request always has 8 bytes. The length of a write is known once its byte count, the
      // seventh byte, has arrived; until then need stays 0.
      if (buf[1] == 3)
        need = 8;
      else if (buf[1] == 16)
        need = buf.size() >= 7 ? 9u + buf[6] : 0;
      else {
        buf.erase(buf.begin());
        continue;
      }
      if (need == 0 || buf.size() < need) break;
      std::vector<std::uint8_t> frame(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(need));
      if (crc16(frame.data(), need - 2) != (frame[need - 2] | frame[need - 1] << 8)) {
        // Drops one byte, not the whole stretch, because a good frame may begin inside it.
        buf.erase(buf.begin());
        continue;
      }
      buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(need));
      std::vector<std::uint8_t> reply = answer(frame);
      if (reply.empty()) continue;
      Fault f = Fault::none;
      int delay_ms = 0;
      {
        // The lock covers only the choice of a rule. send() may sleep for long, and callers must
        // be able to reach the unit meanwhile.
        std::lock_guard l(mu_);
        int start = frame[2] << 8 | frame[3];
        for (auto& r : faults_) {
          if (r.count == 0) continue;
          if (r.function != 0 && r.function != frame[1]) continue;
          if (r.start != -1 && r.start != start) continue;
          // A rule still counting down lets later rules see the request. Two rules with after 2
          // and count 1 both count requests 1 and 2; the first then takes request 3, the second
          // request 4.
          if (r.after > 0) {
            --r.after;
            continue;
          }
          f = r.fault;
          delay_ms = r.delay_ms;
          if (r.count > 0) --r.count;
          break;
        }
      }
      // With a delay above 0, the reply that starts the stall is itself held below. Held replies
      // bypass send(), so any damage chosen for them is not applied.
      if (f == Fault::stall)
        stall_until_ns_ = now_ns() + static_cast<std::int64_t>(delay_ms) * 1000000;
      if (f == Fault::hold) {
        owed_.insert(owed_.end(), reply.begin(), reply.end());
        first_seen = now_ns();
        continue;
      }
      if (now_ns() < stall_until_ns_) {
        held_.insert(held_.end(), reply.begin(), reply.end());
        first_seen = now_ns();
        continue;
      }
      send(std::move(reply), f, first_seen, need, delay_ms);
      // Bytes left in buf belong to the next request, which is timed from now.
      first_seen = now_ns();
    }
  }
}

}  // namespace sim
