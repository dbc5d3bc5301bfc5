#pragma once
// The one link to the unit, handed to every call of the layer: the port, the timing of its
// exchanges and the unit's Modbus address. Request and reply frames live in the exchange.

#include <cstdint>
#include <deque>
#include <string>

#include "core/serial_if/context.h"

namespace serial_if {

struct link {
  link() = default;
  link(const link&) = delete;
  link& operator=(const link&) = delete;
  // Closes the port if one is open.
  ~link();

  // ---- the port ----
  int port_handle = -1;                // -1: no port open
  std::int32_t serial_port_index = 0;  // the port opened is COM serial_port_index+1
  std::int32_t serial_baud = 9600;     // baud rate of the next open
  // The chosen port went away while open (hang-up, device gone) or could not be opened again; it
  // is reopened with the current settings before the next exchange. Set only on a port that
  // open_port or reopen_port chose, and cleared by close_port.
  bool port_lost = false;
  // The device COM serial_port_index+1 named when open_port chose it. A reopen goes there only:
  // the port map's entry may be gone or lead elsewhere by then (re-pointed, or the unit stopped),
  // and the program must not talk to, or program, another unit than the one chosen.
  std::string port_device;
  // Received bytes not yet consumed. Kept across requests: neither the purge before a request nor
  // a reopen empties it, so the next exchange examines these bytes first.
  std::deque<std::uint8_t> rx_pending;

  // ---- the exchanges ----
  link_context ctx;
  std::int32_t device_address = 1;  // the unit's Modbus slave address, 1..255
};

}  // namespace serial_if
