#pragma once
// A bare pseudo-terminal for tests that play the far end of the line by hand.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Bitwise CRC-16/MODBUS, kept apart from the program's table-driven one on purpose: the far end
// of the line and the tests check the program's frames with it.
std::uint16_t crc16(const std::uint8_t* d, std::size_t n);
// Appends the two CRC bytes, low byte first.
void append_crc(std::vector<std::uint8_t>& f);

// Opens a pty pair: the master non-blocking, the slave held open in raw mode so that the master
// never sees a hang-up between two clients of the slave.
bool open_pty(int& master, int& slave, std::string& slave_path);
// Makes dir/COMn a link to path.
bool link_com(const std::string& dir, int com_number, const std::string& path);

class RawPty {
 public:
  RawPty();
  ~RawPty();
  RawPty(const RawPty&) = delete;
  RawPty& operator=(const RawPty&) = delete;

  bool ok() const { return master_ >= 0; }
  const std::string& slave_path() const { return slave_path_; }
  bool link_as_com(const std::string& dir, int com_number);
  // What the program sent, as far as it is there now (waits up to wait_ms for the first byte).
  std::vector<std::uint8_t> read_all(int wait_ms = 0);
  void write(const std::vector<std::uint8_t>& bytes);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

// An environment variable as it was when the object was made: its value comes back, or the
// variable goes again, when the object ends.
class SavedEnv {
 public:
  explicit SavedEnv(const char* name);
  ~SavedEnv();
  SavedEnv(const SavedEnv&) = delete;
  SavedEnv& operator=(const SavedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// A UUCP lock file's text as the program writes it: the PID in ten characters and a newline.
std::string lock_text(long pid);

// A temporary port-map folder named by GRANIXCFG_PORTS for the life of the object, with a lock
// folder of its own named by GRANIXCFG_LOCK_DIR.
class PortMapDir {
 public:
  PortMapDir();
  ~PortMapDir();
  const std::string& path() const { return path_; }
  std::string lock_dir() const { return path_ + "/lock"; }

 private:
  SavedEnv ports_{"GRANIXCFG_PORTS"};
  SavedEnv locks_{"GRANIXCFG_LOCK_DIR"};
  std::string path_;
};

}  // namespace sim
