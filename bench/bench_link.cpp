// Device link timing against the simulated unit paced at the line's wire time.
//
// For read_device and write_device with calibration: measured time divided by the wire time of
// the frames exchanged (11 bits a character, 3.5 characters of silence before each frame).
// Then the process's CPU time while an exchange waits out its 1.2 s without a reply.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/dp_util/defaults.h"
#include "core/dp_util/shared.h"
#include "app/main_form/main_form.h"
#include "core/serial_if/modbus.h"
#include "core/serial_if/port.h"
#include "core/serial_if/transfers.h"
#include "core/vkd_messages/messages.h"
#include "raw_pty.h"
#include "sim_unit.h"
#include "support/headless.h"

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

}  // namespace

int main() {
  headless::HeadlessApp app;
  sim::PortMapDir ports;
  dp_util::reset_shared_data();
  std::copy(dp_util::param_defaults.begin(), dp_util::param_defaults.end(), dp_util::param_regs.begin());
  std::copy(dp_util::calib_defaults.begin(), dp_util::calib_defaults.end(), dp_util::calib_regs.begin());
  vkd_messages::fill_msg_table(1);
  forms::Application().create_form(main_form::Main_Form, false);

  sim::Unit unit;
  if (!unit.start() || !unit.link_as_com(ports.path(), 1)) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  bool all_ok = true;
  std::printf("%-28s %6s %10s %10s %7s\n", "operation", "baud", "measured", "wire", "ratio");
  for (int baud : {9600, 38400}) {
    unit.set_pacing(baud);
    serial_if::close_port();
    serial_if::serial_init();
    serial_if::serial_port_index = 0;
    serial_if::serial_baud = baud;
    if (!serial_if::open_port()) {
      std::fprintf(stderr, "cannot open COM1\n");
      return 1;
    }
    int rounds = baud == 9600 ? 3 : 8;
    Figure rd = run(unit, baud, rounds, [] { return serial_if::read_device(1); });
    Figure wr = run(unit, baud, rounds, [] { return serial_if::write_device(1, true); });
    for (auto [name, f] : {std::pair{"read_device", rd}, std::pair{"write_device (calibration)", wr}}) {
      double ratio = f.wire > 0 ? f.measured / f.wire : 0;
      std::printf("%-28s %6d %9.3fs %9.3fs %7.4f\n", name, baud, f.measured / rounds, f.wire / rounds, ratio);
      all_ok = all_ok && ratio > 0 && ratio <= 1.05;
    }
  }

  // One exchange that gets no reply: the wait ends at the 1000 ms no-first-byte limit.
  unit.set_pacing(0);
  unit.add_fault({sim::Fault::no_reply, 1, 0, -1});
  std::int32_t v[2];
  double w0 = seconds(CLOCK_MONOTONIC), c0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
  serial_if::link_result r = serial_if::modbus_read_once(1, 1000, 2, v);
  double wait = seconds(CLOCK_MONOTONIC) - w0, cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
  // A reply that trickles in: bytes 300 ms apart, the 1200 ms limit ends the wait.
  unit.add_fault({sim::Fault::trickle, 1, 0, -1});
  double w1 = seconds(CLOCK_MONOTONIC), c1 = seconds(CLOCK_PROCESS_CPUTIME_ID);
  serial_if::link_result r2 = serial_if::modbus_read_once(1, 1000, 2, v);
  double wait2 = seconds(CLOCK_MONOTONIC) - w1, cpu2 = seconds(CLOCK_PROCESS_CPUTIME_ID) - c1;
  std::printf("no reply:  result %d after %.3fs, process CPU %.4fs = %.3f %% of the wait\n", r, wait, cpu,
              100 * cpu / wait);
  std::printf("trickling: result %d after %.3fs, process CPU %.4fs = %.3f %% of the wait\n", r2, wait2, cpu2,
              100 * cpu2 / wait2);
  all_ok = all_ok && r == serial_if::link_timeout && r2 == serial_if::link_timeout && cpu <= 0.02 * wait &&
           cpu2 <= 0.02 * wait2;
  serial_if::close_port();
  main_form::Main_Form = nullptr;
  std::printf("%s\n", all_ok ? "targets met" : "TARGETS MISSED");
  return all_ok ? 0 : 1;
}
