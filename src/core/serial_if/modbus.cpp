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

void put_header(request_frame& tx_buffer, std::int32_t slave, std::uint8_t function,
                std::int32_t start, std::int32_t count) {
  tx_buffer[0] = static_cast<std::uint8_t>(slave);
  tx_buffer[1] = function;
  tx_buffer[2] = static_cast<std::uint8_t>(start >> 8);
  tx_buffer[3] = static_cast<std::uint8_t>(start);
  tx_buffer[4] = static_cast<std::uint8_t>(count >> 8);
  tx_buffer[5] = static_cast<std::uint8_t>(count);
}

void put_crc(request_frame& tx_buffer, std::int32_t length) {
  crc_bytes c = modbus_crc(tx_buffer.data(), length);
  tx_buffer[length] = c.first;
  tx_buffer[length + 1] = c.second;
}

// The line's rate; 9600 baud while none is set.
std::int32_t line_baud(const link& l) { return l.serial_baud > 0 ? l.serial_baud : 9600; }

// Milliseconds that n characters of 11 bits take on the line, rounded up.
std::int64_t wire_ms(const link& l, double chars) {
  return static_cast<std::int64_t>(chars * 11000.0 / line_baud(l)) + 1;
}

// Drops what was received and not used, in the program and in the driver, and keeps dropping
// until the line has been quiet for the guard, counted from the later of the failure and the end
// of the failed request on the wire. A line that never falls quiet is given up on after the guard
// and twice the whole-reply limit; the header test still keeps its bytes out of a reply.
void resync(link& lk) {
  link_context& l = lk.ctx;
  l.resync_due = false;
  lk.rx_pending.clear();
  if (lk.port_handle == -1) return;
  const std::int64_t guard = l.limits.quiet_ms + wire_ms(lk, 3.5);
  std::int64_t quiet_from = l.quiet_from;
  const std::int64_t give_up = l.clock->now_ms() + guard + 2 * l.limits.whole_ms;
  (void)purge_port(lk);
  for (;;) {
    std::int64_t now = l.clock->now_ms();
    std::int64_t left = std::max<std::int64_t>(quiet_from + guard - now, 0);
    int r = wait_line(lk, static_cast<int>(left));
    if (r < 0) return;
    if (r > 0) {
      (void)purge_port(lk);
      quiet_from = l.clock->now_ms();
      if (quiet_from > give_up) return;
      continue;
    }
    if (left == 0) return;
  }
}

// The header after the slave address that a reply to the request must carry.
reply_collector expecting(const std::uint8_t* request) {
  reply_collector c;
  c.slave = request[0];
  const std::int32_t count = request[4] << 8 | request[5];
  if (request[1] == fn_write_multiple)
    c.expect_write(request[2] << 8 | request[3], count);
  else
    c.expect_read(count);
  return c;
}

// A reply to one request can be taken for a reply to the other.
bool same_reply(const std::vector<std::uint8_t>& owed, const std::uint8_t* request) {
  reply_collector a = expecting(owed.data()), b = expecting(request);
  return a.slave == b.slave && a.head_length == b.head_length && a.head == b.head;
}

bool same_request(const std::vector<std::uint8_t>& owed, const std::uint8_t* request,
                  std::int32_t length) {
  return owed.size() == static_cast<std::size_t>(length) &&
         std::equal(owed.begin(), owed.end(), request);
}

// A reply the unit still owes to another request would pass for the reply to this one. One owed
// to the same request would not harm: it carries the same registers, or the same write done.
bool confusable(const link_context& l, const std::uint8_t* request, std::int32_t length) {
  return std::any_of(l.owed.begin(), l.owed.end(), [&](const auto& o) {
    return same_reply(o, request) && !same_request(o, request, length);
  });
}

// A unit that takes requests faster than it answers them falls this far behind at most; older
// owed replies are taken to be lost.
constexpr std::size_t max_owed = 64;

void reply_owed(link_context& l, const std::uint8_t* request, std::int32_t length) {
  l.owed.emplace_back(request, request + length);
  if (l.owed.size() > max_owed) l.owed.erase(l.owed.begin());
}

// A unit answers in order, so the reply taken answers the oldest owed request it could pass for,
// or one sent after it: every request before that one has had its reply, that one too. The
// request just sent may then still be answered. With none it could pass for, the reply is its
// own and the line is in step.
void reply_came(link_context& l, const std::uint8_t* request, std::int32_t length) {
  auto first = std::find_if(l.owed.begin(), l.owed.end(),
                            [&](const auto& o) { return same_reply(o, request); });
  if (first == l.owed.end()) {
    l.owed.clear();
    return;
  }
  l.owed.erase(l.owed.begin(), first + 1);
  reply_owed(l, request, length);
}

// One request sent and its reply collected and checked. After a failure the next exchange
// resynchronises the line first.
link_result send_and_collect(link& lk, const request_frame& request, std::int32_t request_length,
                             reply_frame& rx_frame, std::int32_t reply_length) {
  link_context& l = lk.ctx;
  if (l.resync_due) resync(lk);
  purge_or_reopen(lk);
  if (!write_port(lk, request.data(), request_length)) {
    lk.rx_pending.clear();
    return link_result::timeout;
  }
  l.bytes_sent += static_cast<std::uint64_t>(request_length);
  const std::int64_t sent_at = l.clock->now_ms() + wire_ms(lk, request_length);
  link_result r = await_reply(lk, request, rx_frame, reply_length);
  // Whatever came after the reply answers nothing that was asked.
  lk.rx_pending.clear();
  // A frame with a bad CRC tells nothing: it may have begun inside another reply, where the bytes
  // of this reply's header stood, and this request's own reply may still come.
  if (r == link_result::ok) {
    reply_came(l, request.data(), request_length);
  } else {
    reply_owed(l, request.data(), request_length);
    l.resync_due = true;
    l.quiet_from = std::max(l.clock->now_ms(), sent_at);
  }
  return r;
}

// The unit's signature, the first identification register: reading it changes nothing.
constexpr std::int32_t signature_register = 1000;

// Brings the line in step while the unit may owe replies that would pass for the reply to the
// next request: a read of the first identification registers, as few as no owed reply passes for
// its reply (the max_owed owed leave one of the first max_owed + 1 counts). Its reply comes
// after all the unit owes.
link_result prove_in_step(link& lk) {
  request_frame probe;
  std::int32_t count = 1;
  for (;; ++count) {
    put_header(probe, lk.device_address, fn_read_holding, signature_register, count);
    put_crc(probe, 6);
    if (!confusable(lk.ctx, probe.data(), 8)) break;
  }
  reply_frame rx_frame;
  return send_and_collect(lk, probe, 8, rx_frame, 3 + 2 * count);
}

// One exchange from the request to its checked reply. A lost port is reopened first. While the
// unit may owe a reply that would pass for this request's, the line is first brought in step;
// when that fails, so does the exchange, and the request is not sent.
link_result exchange(link& lk, const request_frame& request, std::int32_t request_length,
                     reply_frame& rx_frame, std::int32_t reply_length) {
  reopen_if_lost(lk);
  if (lk.port_handle == -1) return link_result::timeout;
  if (confusable(lk.ctx, request.data(), request_length)) {
    link_result r = prove_in_step(lk);
    if (r != link_result::ok) return r;
    if (confusable(lk.ctx, request.data(), request_length)) return link_result::timeout;
  }
  return send_and_collect(lk, request, request_length, rx_frame, reply_length);
}

}  // namespace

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
  return frame[length] == c.first && frame[length + 1] == c.second ? link_result::ok
                                                                   : link_result::crc_error;
}

std::int32_t reply_reg(const reply_frame& rx_frame, std::int32_t p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(rx_frame[p] << 8 | rx_frame[p + 1]));
}

link_result await_reply(link& l, const request_frame& request, reply_frame& rx_frame,
                        std::int32_t length) {
  // The reply answers the request just sent.
  reply_collector c = expecting(request.data());
  c.length = length;
  c.frame = rx_frame.data();
  c.gap_ms = l.ctx.limits.gap_ms;
  c.whole_ms = l.ctx.limits.whole_ms;
  // Once a frame has begun, its rest cannot be in before its wire time: sleep through that,
  // then take what the driver holds. Otherwise, or when that sleep brought nothing, wait in the
  // driver until bytes come or the nearest limit has passed. What was fetched is taken before
  // the limits are judged: a sleep may end late on a busy machine, and bytes that were in by
  // then still count.
  const std::int64_t char_us = 11000000 / line_baud(l);
  bool may_sleep = true;
  link_clock& clock = *l.ctx.clock;
  c.start(clock.now_ms());
  for (;;) {
    std::int64_t now = clock.now_ms();
    while (!l.rx_pending.empty()) {
      std::uint8_t b = l.rx_pending.front();
      l.rx_pending.pop_front();
      if (c.take(b, now)) return c.crc_result();
    }
    if (c.expired(now)) return link_result::timeout;
    std::int64_t rest_us = std::min<std::int64_t>((c.length + 2 - c.received) * char_us,
                                                  (c.deadline() - now - 1) * 1000);
    if (c.received > 0 && may_sleep && rest_us > 0) {
      clock.pause_us(rest_us);
      if (fill_rx(l) < 0) return link_result::timeout;  // the port is gone
      may_sleep = !l.rx_pending.empty();
      continue;
    }
    int r = wait_rx(l, static_cast<int>(c.deadline() - now + 1));
    if (r < 0 || (r > 0 && fill_rx(l) < 0)) return link_result::timeout;
    may_sleep = true;
  }
}

link_result modbus_read_once(link& l, std::int32_t start, std::int32_t count,
                             std::int32_t* values) {
  if (!port_in_use(l) || start < 0) return link_result::timeout;
  if (count < 0 || count > max_read_count) return link_result::timeout;
  request_frame tx_buffer;
  put_header(tx_buffer, l.device_address, fn_read_holding, start, count);
  put_crc(tx_buffer, 6);
  reply_frame rx_frame;
  link_result r = exchange(l, tx_buffer, 8, rx_frame, 3 + 2 * count);
  if (r == link_result::ok)
    for (std::int32_t k = 0; k < count; ++k) values[k] = reply_reg(rx_frame, 3 + 2 * k);
  return r;
}

link_result modbus_write_once(link& l, std::int32_t start, std::int32_t count,
                              const std::int32_t* values) {
  if (!port_in_use(l) || start < 0) return link_result::timeout;
  if (count < 0 || count > max_write_count) return link_result::timeout;
  request_frame tx_buffer;
  put_header(tx_buffer, l.device_address, fn_write_multiple, start, count);
  tx_buffer[6] = static_cast<std::uint8_t>(2 * count);
  for (std::int32_t k = 0; k < count; ++k) {
    tx_buffer[7 + 2 * k] = static_cast<std::uint8_t>(values[k] >> 8);
    tx_buffer[8 + 2 * k] = static_cast<std::uint8_t>(values[k]);
  }
  put_crc(tx_buffer, 7 + 2 * count);
  reply_frame rx_frame;
  return exchange(l, tx_buffer, 9 + 2 * count, rx_frame, 6);
}

}  // namespace serial_if
