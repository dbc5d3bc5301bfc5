#include "core/serial_if/modbus.h"

#include "core/serial_if/port.h"
#include "platform/rtl/tick.h"

namespace serial_if {

namespace {

// Reflected polynomial 0xA001; entry i is the CRC register after shifting byte i through it.
constexpr std::uint16_t crc_step(std::uint8_t i) {
  std::uint16_t c = i;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
  return c;
}

constexpr std::array<std::uint8_t, 256> make_table(bool high) {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    std::uint16_t c = crc_step(static_cast<std::uint8_t>(i));
    t[i] = static_cast<std::uint8_t>(high ? (c & 0xFF) : (c >> 8));
  }
  return t;
}

// Longest frames the buffers take: 5 + 2n reply bytes of a read, 9 + 2n request bytes of a write.
constexpr std::int32_t max_read_count = (1028 - 5) / 2;
constexpr std::int32_t max_write_count = (queue_size - 9) / 2;

void put_header(std::int32_t slave, std::uint8_t function, std::int32_t start, std::int32_t count) {
  tx_buffer[0] = static_cast<std::uint8_t>(slave);
  tx_buffer[1] = function;
  tx_buffer[2] = static_cast<std::uint8_t>(start >> 8);
  tx_buffer[3] = static_cast<std::uint8_t>(start);
  tx_buffer[4] = static_cast<std::uint8_t>(count >> 8);
  tx_buffer[5] = static_cast<std::uint8_t>(count);
}

void put_crc(std::int32_t length) {
  crc_bytes c = modbus_crc(tx_buffer.data(), length);
  tx_buffer[length] = c.first;
  tx_buffer[length + 1] = c.second;
}

}  // namespace

std::array<std::uint8_t, 1028> rx_frame{};
// Named as in the serial-line description of the protocol: the "hi" table feeds the byte that is
// sent first.
const std::array<std::uint8_t, 256> crc_hi_table = make_table(true);
const std::array<std::uint8_t, 256> crc_lo_table = make_table(false);

crc_bytes modbus_crc(const std::uint8_t* data, std::int32_t length) {
  std::uint8_t first = 0xFF;
  std::uint8_t second = 0xFF;
  for (std::int32_t k = 0; k < length; ++k) {
    std::uint8_t i = first ^ data[k];
    first = second ^ crc_hi_table[i];
    second = crc_lo_table[i];
  }
  return {first, second};
}

link_result reply_collector::crc_result() const {
  crc_bytes c = modbus_crc(frame, length);
  return frame[length] == c.first && frame[length + 1] == c.second ? link_ok : link_crc_error;
}

std::int32_t reply_reg(std::int32_t p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(rx_frame[p] << 8 | rx_frame[p + 1]));
}

link_result await_reply(std::int32_t slave, std::int32_t length) {
  reply_collector c;
  c.slave = static_cast<std::uint8_t>(slave);
  c.length = length;
  c.frame = rx_frame.data();
  c.start(rtl::get_tick_count());
  for (;;) {
    std::int64_t now = rtl::get_tick_count();
    if (c.expired(now)) return link_timeout;
    std::int32_t b = next_rx_byte();
    if (b < 0) {
      // Sleep in the driver until a byte comes or the nearest limit has passed.
      wait_rx(static_cast<int>(c.deadline() - now + 1));
      continue;
    }
    if (c.take(static_cast<std::uint8_t>(b), now)) break;
  }
  return c.crc_result();
}

link_result modbus_read_once(std::int32_t slave, std::int32_t start, std::int32_t count,
                             std::int32_t* values) {
  if (port_handle == -1 || start < 0) return link_timeout;
  if (count < 0 || count > max_read_count) return link_timeout;
  purge_or_reopen();
  put_header(slave, 3, start, count);
  put_crc(6);
  if (!write_port(tx_buffer.data(), 8)) return link_timeout;
  link_result r = await_reply(slave, 3 + 2 * count);
  if (r == link_ok)
    for (std::int32_t k = 0; k < count; ++k) values[k] = reply_reg(3 + 2 * k);
  return r;
}

link_result modbus_write_once(std::int32_t slave, std::int32_t start, std::int32_t count,
                              const std::int32_t* values) {
  if (port_handle == -1 || start < 0) return link_timeout;
  if (count < 0 || count > max_write_count) return link_timeout;
  purge_or_reopen();
  put_header(slave, 16, start, count);
  tx_buffer[6] = static_cast<std::uint8_t>(2 * count);
  for (std::int32_t k = 0; k < count; ++k) {
    tx_buffer[7 + 2 * k] = static_cast<std::uint8_t>(values[k] >> 8);
    tx_buffer[8 + 2 * k] = static_cast<std::uint8_t>(values[k]);
  }
  put_crc(7 + 2 * count);
  if (!write_port(tx_buffer.data(), 9 + 2 * count)) return link_timeout;
  return await_reply(slave, 6);
}

}  // namespace serial_if
