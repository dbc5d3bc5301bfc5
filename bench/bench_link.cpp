// Device link timing against the simulated unit paced at the line's wire time.
//
// For read_device and write_device with calibration: measured time divided by the wire time of
// the frames exchanged (11 bits a character, 3.5 characters of silence before each frame).
// Side by side, a libmodbus client sends the same requests to the same unit in the same run:
// wall and CPU time of the calling thread per operation, and the ratios of the two.
// Then the process's CPU time while an exchange waits out its 1.2 s without a reply, and what a
// failing operation and a recovered failure in a read cost.
//
//   bench_link [--side-by-side]                 only the side by side
//   bench_link --syscalls project|libmodbus      one full read at 9600 baud between two marks
//                                                written to stderr, for strace -ff

#include <modbus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/serial_if/port.h"
#include "core/serial_if/transfers.h"
#include "raw_pty.h"
#include "sim_unit.h"
#include "support/headless.h"
#include "support/main_on_defaults.h"

namespace {

double seconds(clockid_t c) {
  timespec ts{};
  clock_gettime(c, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Wire time of the requests in the log and their replies.
double wire_seconds(const std::vector<sim::Request>& log, int baud) {
  double chars = 0;
  for (const auto& r : log) {
    int request = r.function == 3 ? 8 : 9 + 2 * r.count;
    int reply = r.function == 3 ? 5 + 2 * r.count : 8;
    chars += request + reply + 2 * 3.5;
  }
  return chars * 11.0 / baud;
}

struct Figure {
  double measured = 0, wire = 0;
};

template <class Op>
Figure run(sim::Unit& unit, int baud, int rounds, Op op) {
  Figure f;
  for (int k = 0; k < rounds; ++k) {
    unit.clear_requests();
    double t0 = seconds(CLOCK_MONOTONIC);
    if (!op()) {
      std::fprintf(stderr, "operation failed at %d baud\n", baud);
      return f;
    }
    f.measured += seconds(CLOCK_MONOTONIC) - t0;
    f.wire += wire_seconds(unit.requests(), baud);
  }
  return f;
}

// The project's link on COM1 at the given rate.
bool open_project(serial_if::link& link, int baud) {
  serial_if::close_port(link);
  serial_if::serial_init(link);
  link.serial_port_index = 0;
  link.serial_baud = baud;
  return serial_if::open_port(link);
}

// The same requests as read_device and write_device with calibration, without the baud rate and
// address registers, from a libmodbus client.
struct Libmodbus {
  modbus_t* ctx = nullptr;
  Libmodbus(const std::string& path, int baud) {
    ctx = modbus_new_rtu(path.c_str(), baud, 'E', 8, 1);
    if (!ctx) return;
    modbus_set_slave(ctx, 1);
    modbus_set_response_timeout(ctx, 1, 0);
    modbus_set_byte_timeout(ctx, 1, 0);
    if (modbus_connect(ctx) != 0) {
      modbus_free(ctx);
      ctx = nullptr;
    }
  }
  ~Libmodbus() {
    if (!ctx) return;
    modbus_close(ctx);
    modbus_free(ctx);
  }
  bool read_all() {
    std::uint16_t v[125];
    return modbus_read_registers(ctx, 1000, 125, v) == 125 &&
           modbus_read_registers(ctx, 2000, 87, v) == 87 &&
           modbus_read_registers(ctx, 3000, 123, v) == 123 &&
           modbus_read_registers(ctx, 3123, 123, v) == 123 &&
           modbus_read_registers(ctx, 3246, 95, v) == 95;
  }
  bool program_all() {
    std::uint16_t v[125];
    if (modbus_read_registers(ctx, 1000, 9, v) != 9) return false;
    for (int k = 0; k < 87; ++k)
      v[k] = static_cast<std::uint16_t>(image::param_regs[static_cast<std::size_t>(k)]);
    if (modbus_write_registers(ctx, 2000, 48, v) != 48 ||
        modbus_write_registers(ctx, 2050, 37, v + 50) != 37)
      return false;
    std::uint16_t one = 1;
    if (modbus_write_registers(ctx, 1003, 1, &one) != 1) return false;
    for (int base = 0; base < 341; base += 123) {
      int n = std::min(123, 341 - base);
      for (int k = 0; k < n; ++k)
        v[k] = static_cast<std::uint16_t>(image::calib_regs[static_cast<std::size_t>(base + k)]);
      if (modbus_write_registers(ctx, 3000 + base, n, v) != n) return false;
    }
    return modbus_write_registers(ctx, 1004, 1, &one) == 1;
  }
};

struct Cost {
  double wall = 0, cpu = 0;
  int n = 0;
};

template <class Op>
bool timed(Cost& c, Op op) {
  double w = seconds(CLOCK_MONOTONIC), t = seconds(CLOCK_THREAD_CPUTIME_ID);
  bool ok = op();
  c.wall += seconds(CLOCK_MONOTONIC) - w;
  c.cpu += seconds(CLOCK_THREAD_CPUTIME_ID) - t;
  ++c.n;
  return ok;
}

// One full read between two marks on stderr, for counting system calls with strace -ff.
int syscalls_of(serial_if::link& link, sim::Unit& unit, const std::string& who) {
  unit.set_pacing(9600);
  const char begin[] = "begin full read\n", end[] = "end full read\n";
  bool ok;
  if (who == "libmodbus") {
    Libmodbus lm(unit.slave_path(), 9600);
    if (!lm.ctx) return 1;
    if (write(2, begin, std::strlen(begin)) < 0) return 1;
    ok = lm.read_all();
  } else {
    if (!open_project(link, 9600)) return 1;
    if (write(2, begin, std::strlen(begin)) < 0) return 1;
    ok = serial_if::read_device(link);
  }
  if (write(2, end, std::strlen(end)) < 0) return 1;
  serial_if::close_port(link);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  headless::HeadlessApp app;
  sim::PortMapDir ports;
  support::image_on_defaults();
  serial_if::link link;

  sim::Unit unit;
  if (!unit.start() || !unit.link_as_com(ports.path(), 1)) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  const bool side_only = argc == 2 && std::string(argv[1]) == "--side-by-side";
  if (argc == 3 && std::string(argv[1]) == "--syscalls") {
    return syscalls_of(link, unit, argv[2]);
  }
  bool all_ok = true;

  // Side by side: the project and libmodbus, turn about, on the same paced unit.
  std::printf("%-8s %6s %11s %11s %7s %11s %11s %7s\n", "per op", "baud", "wall proj", "wall lmb",
              "ratio", "CPU proj", "CPU lmb", "ratio");
  for (int baud : {9600, 38400}) {
    unit.set_pacing(baud);
    int rounds = baud == 9600 ? 3 : 8;
    Cost pr, pw, lr, lw;
    for (int k = 0; k < 2 * rounds; ++k) {
      bool ok;
      // Turn about, so that neither always runs first.
      if ((k & 1) == (k / 2 & 1)) {
        if (!open_project(link, baud)) {
          std::fprintf(stderr, "cannot open COM1\n");
          return 1;
        }
        ok = timed(pr, [&] { return serial_if::read_device(link); }) &&
             timed(pw, [&] { return serial_if::write_device(link, true, false); });
        serial_if::close_port(link);
      } else {
        Libmodbus lm(unit.slave_path(), baud);
        ok = lm.ctx && timed(lr, [&] { return lm.read_all(); }) &&
             timed(lw, [&] { return lm.program_all(); });
      }
      if (!ok) {
        std::fprintf(stderr, "side by side: an operation failed at %d baud\n", baud);
        return 1;
      }
    }
    for (auto [name, p, l] : {std::tuple{"read", pr, lr}, std::tuple{"program", pw, lw}}) {
      double wr = p.wall / l.wall, cr = p.cpu / l.cpu;
      std::printf("%-8s %6d %10.4fs %10.4fs %7.4f %10.5fs %10.5fs %7.3f\n", name, baud,
                  p.wall / p.n, l.wall / l.n, wr, p.cpu / p.n, l.cpu / l.n, cr);
      all_ok = all_ok && wr <= 1.01 && cr <= 1.0;
    }
  }
  std::printf("\n");
  if (side_only) {
    serial_if::close_port(link);
    std::printf("%s\n", all_ok ? "targets met" : "TARGETS MISSED");
    return all_ok ? 0 : 1;
  }

  std::printf("%-28s %6s %10s %10s %7s\n", "operation", "baud", "measured", "wire", "ratio");
  for (int baud : {9600, 38400}) {
    unit.set_pacing(baud);
    if (!open_project(link, baud)) {
      std::fprintf(stderr, "cannot open COM1\n");
      return 1;
    }
    int rounds = baud == 9600 ? 3 : 8;
    Figure rd = run(unit, baud, rounds, [&] { return serial_if::read_device(link); });
    Figure wr = run(unit, baud, rounds, [&] { return serial_if::write_device(link, true, false); });
    for (auto [name, f] :
         {std::pair{"read_device", rd}, std::pair{"write_device (calibration)", wr}}) {
      double ratio = f.wire > 0 ? f.measured / f.wire : 0;
      std::printf("%-28s %6d %9.3fs %9.3fs %7.4f\n", name, baud, f.measured / rounds,
                  f.wire / rounds, ratio);
      all_ok = all_ok && ratio > 0 && ratio <= 1.05;
    }
  }

  // What a recovered failure costs a transfer: read_device at 9600 baud with the first attempt
  // of the first calibration request unanswered, answered 1100 ms late (past the no-reply limit)
  // or with a damaged CRC, against the same read without it.
  unit.set_pacing(9600);
  if (!open_project(link, 9600)) {
    std::fprintf(stderr, "cannot open COM1\n");
    return 1;
  }
  for (auto [name, fault, delay] : {std::tuple{"no reply", sim::Fault::no_reply, 0},
                                    std::tuple{"late reply", sim::Fault::late, 1100},
                                    std::tuple{"CRC error", sim::Fault::bad_crc_first, 0}}) {
    Cost clean, recovered;
    for (int k = 0; k < 2; ++k) {
      usleep(1500000);  // nothing owed from the round before
      bool a = timed(clean, [&] { return serial_if::read_device(link); });
      unit.add_fault({fault, 1, 3, 3000, delay});
      bool b = timed(recovered, [&] { return serial_if::read_device(link); });
      all_ok = all_ok && a && b;
    }
    std::printf(
        "read_device 9600, one failed attempt (%s) %.3fs, without %.3fs: the failure costs "
        "%.3fs\n",
        name, recovered.wall / recovered.n, clean.wall / clean.n,
        (recovered.wall - clean.wall) / recovered.n);
  }

  unit.set_pacing(0);
  std::int32_t v[2];
  // What a failure costs: the line must be quiet for the guard before each further attempt.
  // Each measure starts on a line quiet for longer than the guard, as after a message box.
  for (auto [name, fault] : {std::pair{"no reply", sim::Fault::no_reply},
                             std::pair{"CRC error", sim::Fault::bad_crc_first}}) {
    usleep(700000);
    unit.add_fault({fault, 3, 0, -1});
    double f0 = seconds(CLOCK_MONOTONIC);
    bool failed = !serial_if::modbus_read_regs(link, 1000, 2, v);
    double all3 = seconds(CLOCK_MONOTONIC) - f0;
    usleep(700000);  // the user reads the message meanwhile
    unit.add_fault({fault, 1, 0, -1});
    f0 = seconds(CLOCK_MONOTONIC);
    bool retried = serial_if::modbus_read_regs(link, 1000, 2, v);
    double one = seconds(CLOCK_MONOTONIC) - f0;
    std::printf("%-9s: three failed attempts %.3fs, one failed attempt and a good one %.3fs\n",
                name, all3, one);
    all_ok = all_ok && failed && retried;
  }

  // One exchange that gets no reply: the wait ends at the 1000 ms no-first-byte limit (after the
  // guard that the recovered attempt above has left, here spent before the clock starts).
  usleep(700000);
  unit.add_fault({sim::Fault::no_reply, 1, 0, -1});
  double w0 = seconds(CLOCK_MONOTONIC), c0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
  serial_if::link_result r = serial_if::modbus_read_once(link, 1000, 2, v);
  double wait = seconds(CLOCK_MONOTONIC) - w0, cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
  // A reply that trickles in: bytes 300 ms apart, the 1200 ms limit ends the wait (after the
  // guard that the failure above has left, here spent before the clock starts).
  usleep(700000);
  unit.add_fault({sim::Fault::trickle, 1, 0, -1});
  double w1 = seconds(CLOCK_MONOTONIC), c1 = seconds(CLOCK_PROCESS_CPUTIME_ID);
  serial_if::link_result r2 = serial_if::modbus_read_once(link, 1000, 2, v);
  double wait2 = seconds(CLOCK_MONOTONIC) - w1, cpu2 = seconds(CLOCK_PROCESS_CPUTIME_ID) - c1;
  std::printf("no reply:  result %d after %.3fs, process CPU %.4fs = %.3f %% of the wait\n",
              serial_if::result_code(r), wait, cpu, 100 * cpu / wait);
  std::printf("trickling: result %d after %.3fs, process CPU %.4fs = %.3f %% of the wait\n",
              serial_if::result_code(r2), wait2, cpu2, 100 * cpu2 / wait2);
  all_ok = all_ok && r == serial_if::link_result::timeout &&
           r2 == serial_if::link_result::timeout && cpu <= 0.02 * wait && cpu2 <= 0.02 * wait2;

  serial_if::close_port(link);
  std::printf("%s\n", all_ok ? "targets met" : "TARGETS MISSED");
  return all_ok ? 0 : 1;
}
