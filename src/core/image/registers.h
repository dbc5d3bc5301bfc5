#pragma once
// The register images of the connected unit and the one way the program names a register: by its
// address. L(1005) is element 5 of live_regs, P(2034) element 34 of param_regs, C(3192) element
// 192 of calib_regs. The link's block transfers and the text and pair routines of encodings.h take
// element indices.

#include <array>
#include <cstddef>
#include <cstdint>

namespace image {

// Holding registers base+i of the unit; 16-bit values stored sign-extended.
using reg_image = std::array<std::int32_t, 1001>;

inline constexpr int live_base = 1000;
inline constexpr int param_base = 2000;
inline constexpr int calib_base = 3000;
inline constexpr int param_count = 87;   // 2000..2086
inline constexpr int calib_count = 341;  // 3000..3340

extern reg_image live_regs;   // 1000..: identification, status, live values, command words
extern reg_image param_regs;  // 2000..2086
extern reg_image calib_regs;  // 3000..3340
extern reg_image raw_regs;    // 0..799: sensor memory; 18, 19: one reference reading

inline std::int32_t& L(int reg) { return live_regs[static_cast<std::size_t>(reg - live_base)]; }
inline std::int32_t& P(int reg) { return param_regs[static_cast<std::size_t>(reg - param_base)]; }
inline std::int32_t& C(int reg) { return calib_regs[static_cast<std::size_t>(reg - calib_base)]; }

// Register 1001: firmware version times 100.
inline std::int32_t& fw_version() { return L(1001); }
// Register 3192: the sensor type code.
inline std::int32_t& sensor_type() { return C(3192); }
// Register 3005: which sensors are in use, bit n-1 for sensor n.
inline std::int32_t& sensor_mask() { return C(3005); }
// Register 2014 bits 0-1: decimals of every flow value.
inline int flow_decimals() { return P(2014) & 3; }

// Register 1000 of a compatible unit.
inline constexpr std::int32_t unit_signature = 555;

// The 16-bit value the live windows' "R" button writes to register 1087 to reset the unit's
// totalizer.
inline constexpr std::int32_t totalizer_reset_command = 1;

// Sensor types (register 3192).
inline constexpr int sensor_granix = 0;
inline constexpr int sensor_minaro = 1;
inline constexpr int sensor_tevrin = 2;
inline constexpr int sensor_velkor = 3;
inline constexpr int sensor_rizmo = 4;
inline constexpr int sensor_brontil = 5;
inline constexpr int sensor_dolvar = 6;
inline constexpr int sensor_pavrel = 7;
inline constexpr int sensor_quorin3 = 8;
inline constexpr int sensor_quorin_wr = 9;
inline constexpr int sensor_quorin2 = 10;

}  // namespace image
