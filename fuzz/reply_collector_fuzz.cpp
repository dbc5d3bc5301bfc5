// libFuzzer target for the reply collector: the fuzzer's bytes are the line, with the arrival time
// of each byte. A reply may count as good only when its CRC matches, a frame starts only at the
// header of the reply asked for, and the collector never writes past the frame it was given.
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DGRANIX_FUZZ=ON
//   cmake --build build-fuzz --target reply_collector_fuzz && build-fuzz/reply_collector_fuzz

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/serial_if/modbus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  serial_if::reply_collector c;
  c.slave = data[0];
  const int count = data[1] % 126;  // a function 3 reply of 0..125 registers
  c.length = 3 + 2 * count;
  c.expect_read(count);
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(c.length) + 2);
  c.frame = frame.data();
  std::int64_t now = 0;
  c.start(now);
  bool complete = false;
  // Pairs of (milliseconds since the last byte, byte).
  for (std::size_t i = 2; i + 1 < size && !complete; i += 2) {
    now += data[i] * 8;  // 0..2040 ms: gaps on both sides of the limits
    if (c.expired(now)) return 0;
    complete = c.take(data[i + 1], now);
    if (c.received > c.length + 2) std::abort();
  }
  if (!complete) return 0;
  if (frame[0] != c.slave || frame[1] != 3 || frame[2] != 2 * count) std::abort();
  serial_if::crc_bytes crc = serial_if::modbus_crc(frame.data(), c.length);
  bool crc_ok = frame[c.length] == crc.first && frame[c.length + 1] == crc.second;
  if ((c.crc_result() == serial_if::link_result::ok) != crc_ok) std::abort();
  if (c.crc_result() != serial_if::link_result::ok &&
      c.crc_result() != serial_if::link_result::crc_error)
    std::abort();
  return 0;
}
