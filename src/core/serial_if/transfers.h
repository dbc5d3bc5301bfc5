#pragma once
// Register transfers with three attempts, the identification of the unit and the block transfers.
// Every operation talks to the link's device address and returns false only after it has shown
// its one message.

#include <cstdint>
#include <functional>
#include <string>

#include "core/serial_if/link.h"
#include "core/vkd_messages/messages.h"

namespace serial_if {

// Largest register count of one write request; reads use the same chunks for the blocks.
inline constexpr std::int32_t block_chunk = 123;
inline constexpr std::int32_t fw_min_read = 600;  // register 1001, times 100
inline constexpr std::int32_t fw_min_write = 610;
inline constexpr std::int32_t calib_block_length = 341;

[[nodiscard]] bool modbus_read_regs(link& l, std::int32_t start, std::int32_t count,
                                    std::int32_t* values);
[[nodiscard]] bool modbus_write_regs(link& l, std::int32_t start, std::int32_t count,
                                     const std::int32_t* values);

// The register that tells the kind of sensor, and the firmware type it must hold for the
// configured sensor type and the first sensor in use.
struct sensor_id_check {
  std::int32_t reg;
  std::int32_t value;
};
sensor_id_check expected_sensor_id();

// Where a unit that has identified itself gets vkd_messages::firmware_text() shown: set by the
// window that shows it (owner), taken back by the same owner. Without one the text is shown
// nowhere.
void set_firmware_display(const void* owner, std::function<void(const std::string&)> show);
void clear_firmware_display(const void* owner);
[[nodiscard]] bool identify_for_read(link& l);
[[nodiscard]] bool identify_for_write(link& l);
[[nodiscard]] bool read_device(link& l);
[[nodiscard]] bool write_param_range(link& l, std::int32_t first, std::int32_t last);
// with_baud_address: registers 2048 and 2049 (the unit's baud index and address) are written too;
// without it the unit keeps its own.
[[nodiscard]] bool write_device(link& l, bool with_calibration, bool with_baud_address);

}  // namespace serial_if
