#include "core/serial_if/transfers.h"

#include <algorithm>
#include <utility>

#include "core/dp_util/boxes.h"
#include "core/image/encodings.h"
#include "core/image/registers.h"
#include "core/image/shared.h"
#include "core/serial_if/modbus.h"
#include "core/vkd_messages/messages.h"

namespace serial_if {

using image::calib_regs;
using image::live_regs;
using image::param_regs;
using vkd_messages::msg_table;

namespace {

constexpr int attempts = 3;

void show_link_error(link_result r) {
  dp_util::show_error_box(r == link_result::crc_error ? msg_table.msg_crc_error
                                                      : msg_table.msg_timeout);
}

// Image words first..last of a block at base, in requests of at most 123 registers.
bool transfer_block(link& l, std::int32_t base, image::reg_image& image, std::int32_t first,
                    std::int32_t last, bool write) {
  while (first <= last) {
    std::int32_t n = std::min(last - first + 1, block_chunk);
    bool ok = write ? modbus_write_regs(l, base + first, n, &image[static_cast<std::size_t>(first)])
                    : modbus_read_regs(l, base + first, n, &image[static_cast<std::size_t>(first)]);
    if (!ok) return false;
    first += n;
  }
  return true;
}

struct firmware_display {
  const void* owner = nullptr;
  std::function<void(const std::string&)> show;
};
firmware_display display;

void show_firmware() {
  if (display.show) display.show(vkd_messages::firmware_text());
}

}  // namespace

bool modbus_read_regs(link& l, std::int32_t start, std::int32_t count, std::int32_t* values) {
  link_result r = link_result::timeout;
  for (int k = 0; k < attempts; ++k)
    if ((r = modbus_read_once(l, start, count, values)) == link_result::ok) return true;
  show_link_error(r);
  return false;
}

bool modbus_write_regs(link& l, std::int32_t start, std::int32_t count,
                       const std::int32_t* values) {
  link_result r = link_result::timeout;
  for (int k = 0; k < attempts; ++k)
    if ((r = modbus_write_once(l, start, count, values)) == link_result::ok) return true;
  show_link_error(r);
  return false;
}

sensor_id_check expected_sensor_id() {
  std::int32_t mask = image::sensor_mask();
  std::int32_t c = (mask & 1) ? 0 : (mask & 2) ? 1 : 2;
  switch (image::sensor_type()) {
    case 0: return {1006 + c, 50};
    case 1:
    case 2: return {1006 + c, 31};
    case 3: return {1006, 40};
    case 4: return {1006, 50};
    case 5:
    case 6: return {1006, 60};
    case 7: return {1006, 50};
    case 8:
    case 9:
    case 10: return {1006 + c, 18};
    default: return {1006, 50};
  }
}

void set_firmware_display(const void* owner, std::function<void(const std::string&)> show) {
  display = {owner, std::move(show)};
}

void clear_firmware_display(const void* owner) {
  // A window that closes after another has registered must not remove the newer one's callback,
  // hence the owner test.
  if (display.owner == owner) display = {};
}

bool identify_for_read(link& l) {
  if (!modbus_read_regs(l, image::live_base, 125, &live_regs[0])) return false;
  if (image::L(1000) != image::unit_signature) {
    dp_util::show_error_box(msg_table.msg_incompatible);
    return false;
  }
  if (image::fw_version() < fw_min_read) {
    dp_util::show_error_box(msg_table.msg_fw_unsupported);
    return false;
  }
  show_firmware();
  image::calib_length = calib_block_length;
  return true;
}

bool identify_for_write(link& l) {
  // Registers 1000..1008: signature, firmware and the sensors' firmware types.
  if (!modbus_read_regs(l, image::live_base, 9, &live_regs[0])) return false;
  if (image::L(1000) != image::unit_signature) {
    dp_util::show_error_box(msg_table.msg_incompatible);
    return false;
  }
  if (image::fw_version() < fw_min_write) {
    dp_util::show_error_box(msg_table.msg_fw_unsupported);
    return false;
  }
  sensor_id_check want = expected_sensor_id();
  if (live_regs[static_cast<std::size_t>(want.reg - image::live_base)] != want.value &&
      !dp_util::confirm_box(msg_table.msg_sensor_mismatch))
    return false;
  show_firmware();
  image::calib_length = calib_block_length;
  return true;
}

bool read_device(link& l) {
  if (!identify_for_read(l)) return false;
  // Both blocks come in whole or not at all: the pages show the images as they were until the
  // next refresh, so programming after a failed read sends what they show.
  image::reg_image params = param_regs;
  image::reg_image calib = calib_regs;
  if (!transfer_block(l, image::param_base, params, 0, image::param_count - 1, false)) return false;
  if (!transfer_block(l, image::calib_base, calib, 0, image::calib_length - 1, false)) return false;
  param_regs = params;
  calib_regs = calib;
  image::params_valid = true;
  return true;
}

bool write_param_range(link& l, std::int32_t first, std::int32_t last) {
  return transfer_block(l, image::param_base, param_regs, first, last, true);
}

bool write_device(link& l, bool with_calibration, bool with_baud_address) {
  if (!identify_for_write(l)) return false;
  bool ok;
  if (with_baud_address) {
    ok = write_param_range(l, 0, 86);
  } else {
    // Registers 2048 and 2049, the unit's own baud rate and address, stay as the unit has them.
    ok = write_param_range(l, 0, 47) && write_param_range(l, 50, 86);
  }
  if (!ok) return false;
  // 1003 := 1: the unit stores the parameter block.
  live_regs[3] = 1;
  if (!modbus_write_regs(l, 1003, 1, &live_regs[3])) return false;
  if (!with_calibration) return true;
  if (!transfer_block(l, image::calib_base, calib_regs, 0, image::calib_length - 1, true))
    return false;
  // 1004 := 1: the unit stores the calibration block.
  live_regs[4] = 1;
  return modbus_write_regs(l, 1004, 1, &live_regs[4]);
}

}  // namespace serial_if
