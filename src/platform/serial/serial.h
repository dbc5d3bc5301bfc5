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
// Device path of COM n, n >= 1.
std::string device_path(int com_number);

struct OpenResult {
  int fd = -1;              // -1: the device does not exist or is held by another program
  bool configured = false;  // line settings applied; false leaves fd open but unconfigured
};

// Opens COM n for reading and writing, non-blocking and exclusive (TIOCEXCL and flock), raw,
// 8 data bits, even parity, one stop bit, no flow control, at the given baud rate.
OpenResult open_com(int com_number, int baud);
// Applies the line settings to an open device. Pseudo-terminals keep 8 bits without parity;
// a read-back that differs only there counts as applied.
bool configure(int fd, int baud);
void close_fd(int fd);

// Bytes waiting in the driver's input and output queues; -1 on error.
int in_queue(int fd);
int out_queue(int fd);
// Hands bytes to the driver without waiting; true when all of them were taken.
bool write_all_now(int fd, const std::uint8_t* data, int len);
// Reads at most max bytes of those already waiting; 0 when none.
int read_waiting(int fd, std::uint8_t* buf, int max);
// Drops what both driver queues hold.
bool purge(int fd);
// Sleeps until input arrives or timeout_ms passes. A device that is ready but has nothing to
// read (a hung-up line, a non-terminal such as /dev/null) sleeps the whole time instead.
void wait_input(int fd, int timeout_ms);

}  // namespace serial
