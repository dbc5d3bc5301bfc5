#include "core/serial_if/port.h"

#include <algorithm>
#include <string>

#include "core/serial_if/context.h"
#include "platform/serial/serial.h"

namespace serial_if {

int port_handle = -1;
std::int32_t serial_port_index = 0;
std::int32_t serial_baud = 9600;
std::array<std::uint8_t, queue_size> rx_chunk{};
std::deque<std::uint8_t> rx_pending;
std::array<std::uint8_t, queue_size> tx_buffer{};
bool port_lost = false;

namespace {
bool port_chosen = false;  // opened by open_port or reopen_port and not closed by close_port since
// The device COM serial_port_index+1 named when open_port chose it. A reopen goes there only: the
// port map's entry may be gone or lead elsewhere by then (re-pointed, or the unit stopped), and the
// program must not talk to, or program, another unit than the one chosen.
std::string port_device;
}  // namespace

void serial_init() {
  rx_pending.clear();
  rx_chunk.fill(0);
  tx_buffer.fill(0);
  port_handle = -1;
  port_chosen = false;
  port_lost = false;
  port_device.clear();
}

bool open_port() {
  port_device = serial::device_path(serial_port_index + 1);
  return reopen_port();
}

bool reopen_port() {
  if (port_handle != -1) {
    serial::close_fd(port_handle);
    port_handle = -1;
  }
  serial::OpenResult r;
  if (!port_device.empty()) r = serial::open_device(port_device, serial_baud);
  port_handle = r.fd;
  port_chosen = true;
  port_lost = r.fd == -1;
  return r.fd != -1 && r.configured;
}

bool port_in_use() { return port_handle != -1 || (port_chosen && port_lost); }

void reopen_if_lost() {
  if (port_chosen && port_lost) reopen_port();
}

std::int32_t rx_waiting(int handle) {
  if (handle == -1) return -1;
  return std::max(serial::in_queue(handle), 0);
}

std::int32_t tx_free(int handle) {
  if (handle == -1) return -1;
  return queue_size - std::max(serial::out_queue(handle), 0);
}

bool write_port(const std::uint8_t* data, std::int32_t length) {
  if (port_handle == -1) return false;
  std::int32_t out = serial::out_queue(port_handle);
  if (out < 0 && serial::gone(port_handle)) port_lost = true;
  if (length > queue_size - std::max(out, 0)) return false;
  if (serial::write_all_now(port_handle, data, length)) return true;
  if (serial::gone(port_handle)) port_lost = true;
  return false;
}

std::int32_t read_port(std::uint8_t* buffer, std::int32_t max_length) {
  if (port_handle == -1) return 0;
  int n = serial::read_waiting(port_handle, buffer, max_length);
  if (n < 0) {
    port_lost = true;
    return 0;
  }
  return n;
}

std::int32_t fill_rx() {
  if (port_handle == -1) return -1;
  std::int32_t n = read_port(rx_chunk.data(), queue_size);
  if (port_lost) return -1;
  rx_pending.insert(rx_pending.end(), rx_chunk.begin(), rx_chunk.begin() + n);
  return n;
}

std::int32_t next_rx_byte() {
  if (rx_pending.empty()) fill_rx();
  if (rx_pending.empty()) return -1;
  std::uint8_t b = rx_pending.front();
  rx_pending.pop_front();
  return b;
}

bool purge_port() {
  if (port_handle == -1) return true;
  return serial::purge(port_handle);
}

void purge_or_reopen() {
  if (!purge_port()) reopen_port();
}

void close_port() {
  port_chosen = false;
  port_lost = false;
  if (port_handle == -1) return;
  serial::close_fd(port_handle);
  port_handle = -1;
}

int wait_line(int timeout_ms) {
  if (port_handle == -1) return -1;
  int r = link_ctx.clock->wait_input(port_handle, timeout_ms);
  if (r < 0) port_lost = true;
  return r;
}

int wait_rx(int timeout_ms) {
  if (!rx_pending.empty()) return 1;
  return wait_line(timeout_ms);
}

}  // namespace serial_if
