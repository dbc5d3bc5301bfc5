#include "core/serial_if/port.h"

#include <algorithm>
#include <array>

#include "platform/serial/serial.h"

namespace serial_if {

link::~link() { close_port(*this); }

void serial_init(link& l) {
  // A port still open from before is given back, its lock file with it, not forgotten.
  close_port(l);
  l.rx_pending.clear();
  l.port_device.clear();
}

bool open_port(link& l) {
  l.port_device = serial::device_path(l.serial_port_index + 1);
  return reopen_port(l);
}

bool reopen_port(link& l) {
  if (l.port_handle != -1) {
    serial::close_fd(l.port_handle);
    l.port_handle = -1;
  }
  serial::OpenResult r;
  if (!l.port_device.empty()) r = serial::open_device(l.port_device, l.serial_baud);
  l.port_handle = r.fd;
  l.port_lost = r.fd == -1;
  return r.fd != -1 && r.configured;
}

bool port_in_use(const link& l) { return l.port_handle != -1 || l.port_lost; }

void reopen_if_lost(link& l) {
  // A failed reopen leaves the port lost: the exchange then fails as on a missing port.
  if (l.port_lost) (void)reopen_port(l);
}

std::int32_t rx_waiting(int handle) {
  if (handle == -1) return -1;
  return std::max(serial::in_queue(handle), 0);
}

std::int32_t tx_free(int handle) {
  if (handle == -1) return -1;
  return queue_size - std::max(serial::out_queue(handle), 0);
}

bool write_port(link& l, const std::uint8_t* data, std::int32_t length) {
  if (l.port_handle == -1) return false;
  std::int32_t out = serial::out_queue(l.port_handle);
  if (out < 0 && serial::gone(l.port_handle)) l.port_lost = true;
  if (length > queue_size - std::max(out, 0)) return false;
  if (serial::write_all_now(l.port_handle, data, length)) return true;
  if (serial::gone(l.port_handle)) l.port_lost = true;
  return false;
}

std::int32_t read_port(link& l, std::uint8_t* buffer, std::int32_t max_length) {
  if (l.port_handle == -1) return 0;
  int n = serial::read_waiting(l.port_handle, buffer, max_length);
  if (n < 0) {
    l.port_lost = true;
    return 0;
  }
  return n;
}

std::int32_t fill_rx(link& l) {
  if (l.port_handle == -1) return -1;
  std::array<std::uint8_t, queue_size> rx_chunk;
  std::int32_t n = read_port(l, rx_chunk.data(), queue_size);
  if (l.port_lost) return -1;
  l.rx_pending.insert(l.rx_pending.end(), rx_chunk.begin(), rx_chunk.begin() + n);
  return n;
}

std::int32_t next_rx_byte(link& l) {
  if (l.rx_pending.empty()) fill_rx(l);
  if (l.rx_pending.empty()) return -1;
  std::uint8_t b = l.rx_pending.front();
  l.rx_pending.pop_front();
  return b;
}

bool purge_port(link& l) {
  if (l.port_handle == -1) return true;
  return serial::purge(l.port_handle);
}

void purge_or_reopen(link& l) {
  // A failed reopen leaves the port closed or lost: the request then fails at its write.
  if (!purge_port(l)) (void)reopen_port(l);
}

void close_port(link& l) {
  l.port_lost = false;
  if (l.port_handle == -1) return;
  serial::close_fd(l.port_handle);
  l.port_handle = -1;
}

int wait_line(link& l, int timeout_ms) {
  if (l.port_handle == -1) return -1;
  int r = l.ctx.clock->wait_input(l.port_handle, timeout_ms);
  if (r < 0) l.port_lost = true;
  return r;
}

int wait_rx(link& l, int timeout_ms) {
  if (!l.rx_pending.empty()) return 1;
  return wait_line(l, timeout_ms);
}

}  // namespace serial_if
