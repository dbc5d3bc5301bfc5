#pragma once
// The one COM port to the unit. Nothing here blocks or shows a message; failures are results.

#include <array>
#include <cstdint>
#include <deque>

namespace serial_if {

inline constexpr int queue_size = 1024;

extern int port_handle;                 // -1: no port open
extern std::int32_t serial_port_index;  // the port opened is COM serial_port_index+1
extern std::int32_t serial_baud;        // baud rate of the next open
extern std::array<std::uint8_t, queue_size> rx_chunk;
// Received bytes not yet consumed. Kept across requests: neither the purge before a request nor
// a reopen empties it, so the next exchange examines these bytes first.
extern std::deque<std::uint8_t> rx_pending;
extern std::array<std::uint8_t, queue_size> tx_buffer;
// The chosen port went away while open (hang-up, device gone) or could not be opened again; it is
// reopened with the current settings before the next exchange.
extern bool port_lost;

void serial_init();
// Chooses the port: closes any open port, then opens and configures the device that COM
// serial_port_index+1 names now at serial_baud. False with port_handle -1 when the port is
// missing or held elsewhere; false with the handle kept when the line settings could not be
// applied.
bool open_port();
// The same on the device the port was chosen on, whatever the port map names now; a device that
// is gone fails as a missing one.
bool reopen_port();
// True while a port is open or one that was chosen is to be opened again.
bool port_in_use();
// Opens the chosen port's device again when the port was lost.
void reopen_if_lost();
// Bytes in the driver's input queue; -1 when handle is -1.
std::int32_t rx_waiting(int handle);
// Free space of the 1024-byte output queue; -1 when handle is -1.
std::int32_t tx_free(int handle);
bool write_port(const std::uint8_t* data, std::int32_t length);
// Reads what the driver holds, at most max_length bytes, in one call.
std::int32_t read_port(std::uint8_t* buffer, std::int32_t max_length);
// Appends one read of the driver to rx_pending: the count, or -1 when the port is gone.
std::int32_t fill_rx();
// The next received byte 0..255, or -1 when none is there.
std::int32_t next_rx_byte();
bool purge_port();
void purge_or_reopen();
void close_port();
// Sleeps until a byte may be in or timeout_ms passed; returns at once when rx_pending holds bytes.
// 1: bytes to read, 0: none, -1: the port is gone (port_lost is set).
int wait_rx(int timeout_ms);
// The same for the driver alone, whatever rx_pending holds.
int wait_line(int timeout_ms);

}  // namespace serial_if
