#include "core/serial_if/port.h"

#include <algorithm>

#include "platform/serial/serial.h"

namespace serial_if {

int port_handle = -1;
std::int32_t serial_port_index = 0;
std::int32_t serial_baud = 9600;
std::array<std::uint8_t, queue_size> rx_chunk{};
std::deque<std::uint8_t> rx_pending;
std::array<std::uint8_t, queue_size> tx_buffer{};

void serial_init() {
  rx_pending.clear();
  rx_chunk.fill(0);
  tx_buffer.fill(0);
  port_handle = -1;
}

bool open_port() {
  if (port_handle != -1) {
    serial::close_fd(port_handle);
    port_handle = -1;
  }
  serial::OpenResult r = serial::open_com(serial_port_index + 1, serial_baud);
  port_handle = r.fd;
  return r.fd != -1 && r.configured;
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
  if (length > tx_free(port_handle)) return false;
  return serial::write_all_now(port_handle, data, length);
}

std::int32_t read_port(std::uint8_t* buffer, std::int32_t max_length) {
  if (port_handle == -1) return 0;
  std::int32_t w = rx_waiting(port_handle);
  if (w <= 0) return 0;
  return serial::read_waiting(port_handle, buffer, std::min(max_length, w));
}

std::int32_t next_rx_byte() {
  if (rx_pending.empty()) {
    std::int32_t n = read_port(rx_chunk.data(), queue_size);
    if (n > 0) rx_pending.assign(rx_chunk.begin(), rx_chunk.begin() + n);
  }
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
  if (!purge_port()) open_port();
}

void close_port() {
  if (port_handle == -1) return;
  serial::close_fd(port_handle);
  port_handle = -1;
}

void wait_rx(int timeout_ms) {
  if (!rx_pending.empty() || port_handle == -1) return;
  serial::wait_input(port_handle, timeout_ms);
}

}  // namespace serial_if
