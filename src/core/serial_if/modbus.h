#pragma once
// Modbus RTU master: one request of function 3 or 16, its reply within the time limits, the CRC.

#include <array>
#include <cstdint>

#include "core/serial_if/context.h"
#include "core/serial_if/link.h"

namespace serial_if {

// ok: a complete reply with a matching CRC; timeout: no port, bad start, request refused or no
// complete reply in time (exception replies included); crc_error: a complete reply with a bad
// CRC. Shown and logged as the numbers 0, 2 and 3 (result_code).
enum class link_result : std::int32_t { ok = 0, timeout = 2, crc_error = 3 };
constexpr std::int32_t result_code(link_result r) { return static_cast<std::int32_t>(r); }

// Function codes of the requests.
inline constexpr std::uint8_t fn_read_holding = 3;     // read holding registers
inline constexpr std::uint8_t fn_write_multiple = 16;  // write multiple registers

// A request as it goes on the wire, and a reply from the slave address on; both live in the
// exchange.
using request_frame = std::array<std::uint8_t, 1024>;
using reply_frame = std::array<std::uint8_t, 1028>;

// Table-driven CRC-16/MODBUS: the register's low byte and high byte after each step.
extern const std::array<std::uint8_t, 256> crc_hi_table;
extern const std::array<std::uint8_t, 256> crc_lo_table;

struct crc_bytes {
  std::uint8_t first;   // low byte, sent first
  std::uint8_t second;  // high byte
};
crc_bytes modbus_crc(const std::uint8_t* data, std::int32_t length);

// One attempt at the link's device address. Reads count registers from start into
// values[0..count-1], sign-extended; values untouched unless the result is ok.
[[nodiscard]] link_result modbus_read_once(link& l, std::int32_t start, std::int32_t count,
                                           std::int32_t* values);
// Writes the low 16 bits of values[0..count-1] to registers start.. .
[[nodiscard]] link_result modbus_write_once(link& l, std::int32_t start, std::int32_t count,
                                            const std::int32_t* values);
// Collects the reply to request, which was just sent, of length bytes plus CRC into rx_frame and
// tests its CRC.
[[nodiscard]] link_result await_reply(link& l, const request_frame& request, reply_frame& rx_frame,
                                      std::int32_t length);
// The 16-bit big-endian word at rx_frame[p], rx_frame[p+1], sign-extended.
std::int32_t reply_reg(const reply_frame& rx_frame, std::int32_t p);

// The collection rules of await_reply on their own, driven by the caller's clock: every byte
// counts for the gap, a frame starts only where the header of the reply to the request just sent
// stands (slave address, function, byte count or echoed start and count), the frame ends by its
// length.
struct reply_collector {
  std::uint8_t slave = 0;
  std::int32_t length = 0;  // bytes before the CRC
  std::uint8_t* frame = nullptr;
  // Header bytes after the address that the reply must carry.
  std::array<std::uint8_t, 5> head{};
  std::int32_t head_length = 0;
  std::int64_t gap_ms = reply_gap_ms;
  std::int64_t whole_ms = reply_whole_ms;
  std::int64_t t0 = 0;
  std::int64_t last = 0;
  std::int32_t received = 0;

  void start(std::int64_t now) {
    t0 = now;
    last = now;
    received = 0;
  }
  // The header of the reply to a read of count registers or a write of count from start.
  void expect_read(std::int32_t count);
  void expect_write(std::int32_t start, std::int32_t count);
  bool expired(std::int64_t now) const { return now > t0 + whole_ms || now > last + gap_ms; }
  // The last tick at which the collection may still go on.
  std::int64_t deadline() const {
    return t0 + whole_ms < last + gap_ms ? t0 + whole_ms : last + gap_ms;
  }
  // Takes one received byte; true when the frame is complete.
  bool take(std::uint8_t b, std::int64_t now) {
    last = now;
    return put(b);
  }
  [[nodiscard]] link_result crc_result() const;

 private:
  bool put(std::uint8_t b);
};

}  // namespace serial_if
