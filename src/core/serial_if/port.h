#pragma once
// The one COM port to the unit, held by the link. Nothing here blocks or shows a message;
// failures are results.

#include <cstdint>

#include "core/serial_if/link.h"

namespace serial_if {

inline constexpr int queue_size = 1024;

// Closes a port still open with its lock, empties the link's received bytes and forgets the device
// it was chosen on.
void serial_init(link& l);
// Chooses the port: closes any open port, then opens and configures the device that COM
// serial_port_index+1 names now at serial_baud. False with port_handle -1 when the port is
// missing or held elsewhere; false with the handle kept when the line settings could not be
// applied.
[[nodiscard]] bool open_port(link& l);
// The same on the device the port was chosen on, whatever the port map names now; a device that
// is gone fails as a missing one.
[[nodiscard]] bool reopen_port(link& l);
// True while a port is open or one that was chosen is to be opened again.
bool port_in_use(const link& l);
// Opens the chosen port's device again when the port was lost.
void reopen_if_lost(link& l);
// Bytes in the driver's input queue; -1 when handle is -1.
std::int32_t rx_waiting(int handle);
// Free space of the 1024-byte output queue; -1 when handle is -1.
std::int32_t tx_free(int handle);
[[nodiscard]] bool write_port(link& l, const std::uint8_t* data, std::int32_t length);
// Reads what the driver holds, at most max_length bytes, in one call.
std::int32_t read_port(link& l, std::uint8_t* buffer, std::int32_t max_length);
// Appends one read of the driver to rx_pending: the count, or -1 when the port is gone.
std::int32_t fill_rx(link& l);
// The next received byte 0..255, or -1 when none is there.
std::int32_t next_rx_byte(link& l);
[[nodiscard]] bool purge_port(link& l);
void purge_or_reopen(link& l);
void close_port(link& l);
// Sleeps until a byte may be in or timeout_ms passed; returns at once when rx_pending holds bytes.
// 1: bytes to read, 0: none, -1: the port is gone (port_lost is set).
int wait_rx(link& l, int timeout_ms);
// The same for the driver alone, whatever rx_pending holds.
int wait_line(link& l, int timeout_ms);

}  // namespace serial_if
