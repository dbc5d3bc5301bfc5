#include "core/serial_if/modbus.h"

#include <algorithm>

#include "core/serial_if/port.h"

namespace serial_if {

namespace {

// Reflected polynomial 0xA001; entry i is the CRC register after shifting byte i through it.
constexpr std::uint16_t crc_step(std::uint8_t i) {
  std::uint16_t c = i;
  for (int k = 0; k < 8; ++k)
    c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                : static_cast<std::uint16_t>(c >> 1);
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

// The line's rate; 9600 baud while none is set.
std::int32_t line_baud() { return serial_baud > 0 ? serial_baud : 9600; }

// Milliseconds that n characters of 11 bits take on the line, rounded up.
std::int64_t wire_ms(double chars) {
  return static_cast<std::int64_t>(chars * 11000.0 / line_baud()) + 1;
}

// Drops what was received and not used, in the program and in the driver, and keeps dropping
// until the line has been quiet for the guard, counted from the later of the failure and the end
// of the failed request on the wire. A line that never falls quiet is given up on after the guard
// and twice the whole-reply limit; the header test still keeps its bytes out of a reply.
void resync() {
  link_context& l = link_ctx;
  l.resync_due = false;
  rx_pending.clear();
  if (port_handle == -1) return;
  const std::int64_t guard = l.limits.quiet_ms + wire_ms(3.5);
  std::int64_t quiet_from = l.quiet_from;
  const std::int64_t give_up = l.clock->now_ms() + guard + 2 * l.limits.whole_ms;
  purge_port();
  for (;;) {
    std::int64_t now = l.clock->now_ms();
    std::int64_t left = std::max<std::int64_t>(quiet_from + guard - now, 0);
    int r = wait_line(static_cast<int>(left));
    if (r < 0) return;
    if (r > 0) {
      purge_port();
      quiet_from = l.clock->now_ms();
      if (quiet_from > give_up) return;
      continue;
    }
    if (left == 0) return;
  }
}

// One exchange from the request in tx_buffer to its checked reply. A lost port is reopened
// first; after a failure the next exchange resynchronises the line first, and so does the one
// after the first reply taken since: a unit that missed requests may answer them all late, back
// to back, and the replies it still owes look like the reply to a request of the same length.
link_result exchange(std::int32_t slave, std::int32_t request_length, std::int32_t reply_length) {
  reopen_if_lost();
  if (port_handle == -1) return link_timeout;
  link_context& l = link_ctx;
  if (l.resync_due) resync();
  purge_or_reopen();
  if (!write_port(tx_buffer.data(), request_length)) {
    rx_pending.clear();
    return link_timeout;
  }
  l.bytes_sent += static_cast<std::uint64_t>(request_length);
  const std::int64_t sent_at = l.clock->now_ms() + wire_ms(request_length);
  link_result r = await_reply(slave, reply_length);
  // Whatever came after the reply answers nothing that was asked.
  rx_pending.clear();
  if (r != link_ok) {
    l.resync_due = true;
    l.line_suspect = true;
    l.quiet_from = std::max(l.clock->now_ms(), sent_at);
  } else if (l.line_suspect) {
    l.resync_due = true;
    l.line_suspect = false;
    l.quiet_from = l.clock->now_ms();
  }
  return r;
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

void reply_collector::expect_read(std::int32_t count) {
  head = {fn_read_holding, static_cast<std::uint8_t>(2 * count)};
  head_length = 2;
}

void reply_collector::expect_write(std::int32_t start, std::int32_t count) {
  head = {fn_write_multiple, static_cast<std::uint8_t>(start >> 8),
          static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(count >> 8),
          static_cast<std::uint8_t>(count)};
  head_length = 5;
}

bool reply_collector::put(std::uint8_t b) {
  const bool in_head = received <= head_length;
  if (in_head && b != (received == 0 ? slave : head[static_cast<std::size_t>(received - 1)])) {
    if (received == 0) return false;
    // Not the header of this reply: the frame may start at any later byte taken so far.
    std::array<std::uint8_t, 6> again{};
    std::int32_t n = received - 1;
    for (std::int32_t k = 0; k < n; ++k) again[static_cast<std::size_t>(k)] = frame[k + 1];
    again[static_cast<std::size_t>(n)] = b;
    received = 0;
    for (std::int32_t k = 0; k <= n; ++k) put(again[static_cast<std::size_t>(k)]);
    return false;
  }
  frame[received++] = b;
  return received == length + 2;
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
  // The reply answers the request just sent from tx_buffer.
  const std::int32_t count = tx_buffer[4] << 8 | tx_buffer[5];
  if (tx_buffer[1] == fn_write_multiple)
    c.expect_write(tx_buffer[2] << 8 | tx_buffer[3], count);
  else
    c.expect_read(count);
  // Once a frame has begun, its rest cannot be in before its wire time: sleep through that,
  // then take what the driver holds. Otherwise, or when that sleep brought nothing, wait in the
  // driver until bytes come or the nearest limit has passed. What was fetched is taken before
  // the limits are judged: a sleep may end late on a busy machine, and bytes that were in by
  // then still count.
  const std::int64_t char_us = 11000000 / line_baud();
  bool may_sleep = true;
  link_clock& clock = *link_ctx.clock;
  c.start(clock.now_ms());
  for (;;) {
    std::int64_t now = clock.now_ms();
    while (!rx_pending.empty()) {
      std::uint8_t b = rx_pending.front();
      rx_pending.pop_front();
      if (c.take(b, now)) return c.crc_result();
    }
    if (c.expired(now)) return link_timeout;
    std::int64_t rest_us = std::min<std::int64_t>((c.length + 2 - c.received) * char_us,
                                                  (c.deadline() - now - 1) * 1000);
    if (c.received > 0 && may_sleep && rest_us > 0) {
      clock.pause_us(rest_us);
      if (fill_rx() < 0) return link_timeout;  // the port is gone
      may_sleep = !rx_pending.empty();
      continue;
    }
    int r = wait_rx(static_cast<int>(c.deadline() - now + 1));
    if (r < 0 || (r > 0 && fill_rx() < 0)) return link_timeout;
    may_sleep = true;
  }
}

link_result modbus_read_once(std::int32_t slave, std::int32_t start, std::int32_t count,
                             std::int32_t* values) {
  if (!port_in_use() || start < 0) return link_timeout;
  if (count < 0 || count > max_read_count) return link_timeout;
  put_header(slave, fn_read_holding, start, count);
  put_crc(6);
  link_result r = exchange(slave, 8, 3 + 2 * count);
  if (r == link_ok)
    for (std::int32_t k = 0; k < count; ++k) values[k] = reply_reg(3 + 2 * k);
  return r;
}

link_result modbus_write_once(std::int32_t slave, std::int32_t start, std::int32_t count,
                              const std::int32_t* values) {
  if (!port_in_use() || start < 0) return link_timeout;
  if (count < 0 || count > max_write_count) return link_timeout;
  put_header(slave, fn_write_multiple, start, count);
  tx_buffer[6] = static_cast<std::uint8_t>(2 * count);
  for (std::int32_t k = 0; k < count; ++k) {
    tx_buffer[7 + 2 * k] = static_cast<std::uint8_t>(values[k] >> 8);
    tx_buffer[8 + 2 * k] = static_cast<std::uint8_t>(values[k]);
  }
  put_crc(7 + 2 * count);
  return exchange(slave, 9 + 2 * count, 6);
}

}  // namespace serial_if
