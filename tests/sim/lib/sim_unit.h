#pragma once
// The simulated evaluation unit: a Modbus RTU slave on a pseudo-terminal.
//
// It serves the master end of a pty from its own thread; the configuration program (or a test)
// opens the slave end as its COM port. Pacing makes the replies take their wire time, since a
// pty delivers at once.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

enum class Fault {
  none,
  no_reply,
  bad_crc_first,    // first CRC byte damaged
  bad_crc_second,   // second CRC byte damaged
  noise_before,     // stray bytes (never the slave address) before the reply
  noise_address,    // a stray byte equal to the slave address before the reply
  exception_reply,  // address, function + 128, code 4
  trickle,          // bytes delay_ms (300 when 0) apart: each gap short, the whole reply too late
  wrong_address,    // the reply comes from address + 1
  late,             // the reply comes delay_ms after the request
  stall,  // for delay_ms the unit answers nothing; then all replies held meanwhile at once
  hold,   // the reply is kept back and goes out, paced, right before the next reply sent
};

// A fault for the next `count` replies (-1: until cleared) to requests of `function` (0: any)
// starting at register `start` (-1: any), once `after` such requests were answered normally.
struct FaultRule {
  Fault fault = Fault::none;
  int count = -1;
  int function = 0;
  int start = -1;
  int delay_ms = 0;  // late, stall, trickle
  int after = 0;
};

struct Request {
  int function;
  int start;
  int count;
  std::vector<std::uint16_t> values;  // function 16 only
};

// Firmware type that registers 1006..1008 of a unit with this sensor type hold.
int firmware_type_of(int sensor_type);
// Texts of the fault names, as the program's --fault option takes them.
bool fault_from_name(const std::string& name, Fault& f);
std::string fault_name(Fault f);

class Unit {
 public:
  struct Options {
    int address = 1;
    int sensor_type = 0;
    int fw_version = 630;
    int baud = 0;  // wire-time pacing of the replies; 0: none
  };

  Unit();
  explicit Unit(const Options& o);
  ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // Opens the pty and starts serving it.
  bool start();
  void stop();
  // The device goes away (its pty closes, the port's user sees a hang-up) and comes back on a new
  // pty under the same COM entry.
  void vanish() { stop(); }
  bool come_back();
  const std::string& slave_path() const { return slave_path_; }
  // Nothing to answer now: no request bytes unread or half taken, no reply going out or held
  // back by a stall. A request just written may take a moment to reach the unit.
  bool quiet() const;
  // Bytes taken from the line, all told.
  std::uint64_t bytes_in() const { return bytes_in_; }
  // Makes COM n of the port map in dir a link to this unit's pty.
  bool link_as_com(const std::string& dir, int com_number);

  // Register store (16-bit values as on the wire).
  std::uint16_t reg(int r) const;
  void set_reg(int r, std::uint16_t v);
  // Register 3192, the sensor mask 3005 left as it is, and the firmware types 1006..1008.
  void set_sensor_type(int t);
  void set_sensor_firmware(int id);
  void set_address(int a);
  void set_pacing(int baud);
  int address() const;

  void add_fault(const FaultRule& r);
  void clear_faults();

  std::vector<Request> requests() const;
  void clear_requests();
  int param_commits() const { return param_commits_; }
  int calib_commits() const { return calib_commits_; }

  // The reply to one request frame (CRC tested), without faults or pacing; empty when the frame
  // is not for this unit or not valid. Used by the serving thread and by tests.
  std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& frame);

 private:
  void seed(const Options& o);
  void serve();
  void send(std::vector<std::uint8_t> reply, Fault f, std::int64_t request_start_ns,
            std::size_t request_len, int delay_ms);
  bool pause_ns(std::int64_t ns);  // false when stopping
  void move_live_values();
  void command_written(int r);

  mutable std::mutex mu_;
  std::vector<std::uint16_t> regs_;
  int address_ = 1;
  std::atomic<int> baud_{0};
  std::vector<FaultRule> faults_;
  std::vector<Request> log_;
  std::atomic<int> param_commits_{0};
  std::atomic<int> calib_commits_{0};
  std::int64_t line_free_ns_ = 0;
  std::int64_t born_ns_ = 0;
  std::int64_t stall_until_ns_ = 0;  // serving thread only
  std::vector<std::uint8_t> held_;   // replies held back by a stall
  std::vector<std::uint8_t> owed_;   // replies kept back by hold, serving thread only
  std::string com_dir_;
  int com_number_ = 0;

  int master_ = -1;
  int slave_ = -1;  // held open so the master never sees a hang-up between clients
  int stop_fd_ = -1;
  std::string slave_path_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> busy_{false};
  std::atomic<std::uint64_t> bytes_in_{0};
};

}  // namespace sim
