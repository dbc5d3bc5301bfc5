// vkd-sim: a simulated VKD 500 unit on a pseudo-terminal, linked into the port map as COM n.
//
//   vkd-sim [--com N] [--address A] [--sensor-type T] [--fw V] [--pace BAUD] [--fault NAME[:MS]]
//           [--fault-at K] [--fault-count N]
//
// late:MS answers MS after each request (late:MS,MS,... the first faulted request after the first
// MS, the next after the second, and so on, the last for the rest), stall:MS answers nothing for MS
// and then every held reply at once, hold keeps each reply back and sends it, paced, right before
// the next reply it gives; --fault-at K applies the fault from the K-th request on, to one request
// or to N.
//
// Serves until SIGINT or SIGTERM, then removes its port-map entry.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/serial/serial.h"
#include "sim_unit.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vkd-sim [--com N] [--address A] [--sensor-type T] [--fw V] [--pace BAUD]"
               " [--fault NAME[:MS]] [--fault-at K] [--fault-count N]\n"
               "faults: no_reply bad_crc_first bad_crc_second noise_before noise_address\n"
               "        exception_reply trickle wrong_address late:MS[,MS...] stall:MS hold\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int com = 1;
  sim::Unit::Options o;
  sim::Fault fault = sim::Fault::none;
  std::vector<int> delays_ms;
  int fault_at = 0;
  int fault_count = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    std::string v = argv[++i];
    if (a == "--com")
      com = std::atoi(v.c_str());
    else if (a == "--address")
      o.address = std::atoi(v.c_str());
    else if (a == "--sensor-type")
      o.sensor_type = std::atoi(v.c_str());
    else if (a == "--fw")
      o.fw_version = std::atoi(v.c_str());
    else if (a == "--pace")
      o.baud = std::atoi(v.c_str());
    else if (a == "--fault") {
      std::size_t colon = v.find(':');
      delays_ms.clear();
      for (std::size_t at = colon; at != std::string::npos; at = v.find(',', at + 1))
        delays_ms.push_back(std::atoi(v.c_str() + at + 1));
      if (!sim::fault_from_name(v.substr(0, colon), fault)) return usage();
    } else if (a == "--fault-at")
      fault_at = std::atoi(v.c_str());
    else if (a == "--fault-count")
      fault_count = std::atoi(v.c_str());
    else
      return usage();
  }
  if (com < 1 || o.address < 1 || o.address > 255 || fault_count < 0) return usage();
  if (delays_ms.empty()) delays_ms.push_back(0);
  // Every request, unless a first one or a number of them is given; from a first one on, one
  // request a delay.
  if (fault_count == 0) fault_count = fault_at > 0 ? static_cast<int>(delays_ms.size()) : -1;

  // Block the stop signals before the serving thread starts, so only sigwait takes them.
  sigset_t stop_set;
  sigemptyset(&stop_set);
  sigaddset(&stop_set, SIGINT);
  sigaddset(&stop_set, SIGTERM);
  sigaddset(&stop_set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stop_set, nullptr);

  sim::Unit unit(o);
  // One rule a delay: each takes one request in turn, the last all that are left.
  const int after = fault_at > 0 ? fault_at - 1 : 0;
  for (std::size_t k = 0; fault != sim::Fault::none && k < delays_ms.size() && fault_count != 0;
       ++k) {
    const bool last = k + 1 == delays_ms.size();
    const int count = last ? fault_count : 1;
    unit.add_fault({fault, count, 0, -1, delays_ms[k], after});
    if (fault_count > 0) --fault_count;
  }
  if (!unit.start()) {
    std::perror("vkd-sim: pseudo-terminal");
    return 1;
  }
  std::string dir = serial::port_map_dir();
  std::string entry = dir + "/COM" + std::to_string(com);
  if (!unit.link_as_com(dir, com)) {
    std::fprintf(stderr, "vkd-sim: cannot link %s\n", entry.c_str());
    return 1;
  }
  std::printf("vkd-sim: COM%d -> %s, address %d, sensor type %d, firmware %d\n", com,
              unit.slave_path().c_str(), o.address, o.sensor_type, o.fw_version);
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stop_set, &sig);
  unit.stop();
  // Remove the entry only while it still points to this unit.
  std::error_code ec;
  if (std::filesystem::read_symlink(entry, ec) == unit.slave_path())
    std::filesystem::remove(entry, ec);
  return 0;
}
