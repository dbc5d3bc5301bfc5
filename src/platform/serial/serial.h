#pragma once
// Serial ports on POSIX termios, addressed as "COM n" through the port map.
//
// The port map is a folder of entries named COMn, each a symbolic link to a device (as Wine's
// dosdevices are): $GRANIXCFG_PORTS, else $XDG_CONFIG_HOME/granixcfg/ports, else
// ~/.config/granixcfg/ports. Without an entry, COM n is /dev/ttyS<n-1>.

#include <cstdint>
#include <string>

namespace serial {

std::string port_map_dir();
// The folder of the UUCP lock files that terminal programs honour: $GRANIXCFG_LOCK_DIR, else
// /run/lock, else /var/lock.
std::string lock_dir();
// The lock file of a device: LCK.. and the device's own name, as LCK..ttyUSB0.
std::string lock_path(const std::string& device);
// The device COM n names now, n >= 1: the target of its port-map entry (a relative one taken
// from the map's folder), the entry itself when it is not a link, else /dev/ttyS<n-1>.
std::string device_path(int com_number);

struct OpenResult {
  int fd = -1;              // -1: the device does not exist or is held by another program
  bool configured = false;  // line settings applied; false leaves fd open but unconfigured
};

// Opens a device for reading and writing, non-blocking and exclusive (the UUCP lock file with this
// process's PID, flock and TIOCEXCL), raw, 8 data bits, even parity, one stop bit, no flow
// control, at the given baud rate. A lock file of a running process refuses the port, and so does
// one that cannot be read; one of a process that has ended (or is a zombie) is taken over; where
// no lock file can be made, such locks are still judged, and where something other than a file
// has its name, the flock and TIOCEXCL alone hold.
OpenResult open_device(const std::string& device, int baud);
// Applies the line settings to an open device. Pseudo-terminals keep 8 bits without parity;
// a read-back that differs only there counts as applied.
bool configure(int fd, int baud);
// Closes the port and removes its lock file.
void close_fd(int fd);

// Bytes waiting in the driver's input and output queues; -1 on error.
int in_queue(int fd);
int out_queue(int fd);
// Hands bytes to the driver without waiting; true when all of them were taken.
bool write_all_now(int fd, const std::uint8_t* data, int len);
// Reads at most max bytes of those already waiting, in one call; 0 when none, -1 when the
// device reports an error (it is gone).
int read_waiting(int fd, std::uint8_t* buf, int max);
// Drops what both driver queues hold.
bool purge(int fd);
// After a failed call: whether errno says the device is gone.
bool gone(int fd);
// Sleeps until input arrives or timeout_ms passes: 1 input, 0 none, -1 hang-up or error of the
// device. A non-terminal such as /dev/null is always ready and sleeps the whole time instead.
int wait_input(int fd, int timeout_ms);
// Sleeps us microseconds.
void pause_us(std::int64_t us);

}  // namespace serial
