#pragma once
// Image indices of the registers the program addresses by meaning. Register 2014 is element 14
// of param_regs, register 3192 element 192 of calib_regs, register 1001 element 1 of live_regs.

#include <cstdint>

namespace dp_util {

// Identification, status and live values (live_regs, base 1000).
inline constexpr int live_signature = 0;         // 1000: a compatible unit holds 555
inline constexpr int live_fw_version = 1;        // 1001: firmware version times 100
inline constexpr int live_params_done = 3;       // 1003: 1 after the parameter block was written
inline constexpr int live_calib_done = 4;        // 1004: 1 after the calibration block was written
inline constexpr int live_sensor_ok = 5;         // 1005: bit n-1 set = sensor n OK
inline constexpr int live_sensor_fw_type = 6;    // 1006..1008: firmware type of S1..S3
inline constexpr int live_ac_state = 27;         // 1027: auto-calibration state 0..4
inline constexpr int live_flow = 33;             // 1033: measured value (flow decimals)
inline constexpr int live_dac_calib_on = 35;     // 1035: 1 while outputs are calibrated
inline constexpr int live_dac_out1 = 36;         // 1036, 1037: DAC value of outputs 1 and 2
inline constexpr int live_totalizer = 49;        // 1049..1050: pair
inline constexpr int live_capture_time = 70;     // 1070: averaging time of a point capture
inline constexpr int live_capture_sensor = 71;   // 1071: 0..2, -1 for the sensors in use
inline constexpr int live_capture_start = 72;    // 1072
inline constexpr int live_dac_out3 = 73;         // 1073: DAC value of output 3
inline constexpr int live_adjust_command = 84;   // 1084: sensor-adjust command code
inline constexpr int live_capture_raw = 85;      // 1085..1086: float
inline constexpr int live_totalizer_reset = 87;  // 1087: totalizer reset command
inline constexpr int live_current_raw = 88;      // 1088: raw reading of the current input
inline constexpr int live_raw_density = 137;     // 1137..1138: float

inline constexpr std::int32_t unit_signature = 555;

// The 16-bit value the live windows' "R" button writes to register 1087 to reset the unit's
// totalizer.
inline constexpr std::int32_t totalizer_reset_command = 1;

// Parameter block (param_regs, base 2000).
inline constexpr int param_unit_p = 0;             // 2000..2001: flow unit, 4 characters
inline constexpr int param_tag = 2;                // 2002..2006: tag number, 10 characters
inline constexpr int param_flow_decimals = 14;     // 2014: bits 0-1
inline constexpr int param_range_start = 15;       // 2015
inline constexpr int param_range_end = 16;         // 2016
inline constexpr int param_unit_l = 18;            // 2018..2020: flow unit, 6 characters
inline constexpr int param_alarm_type = 28;        // 2028: read and 7
inline constexpr int param_init_screen = 34;       // 2034: not 0 = set
inline constexpr int param_time_unit = 41;         // 2041
inline constexpr int param_unit_baud = 48;         // 2048: the unit's own baud index
inline constexpr int param_unit_address = 49;      // 2049: the unit's own address
inline constexpr int param_ac_factor = 54;         // 2054: auto-calibration factor
inline constexpr int param_roping_factor = 56;     // 2056: u16
inline constexpr int param_velocity_start = 63;    // 2063..2064: pair
inline constexpr int param_velocity_end = 65;      // 2065..2066: pair

// Calibration block (calib_regs, base 3000).
inline constexpr int calib_kc = 0;                 // 3000: u16
inline constexpr int calib_kd = 1;                 // 3001: u16
inline constexpr int calib_point_count = 2;        // 3002: 2..5
inline constexpr int calib_filter = 3;             // 3003
inline constexpr int calib_sensor_mask = 5;        // 3005: bit n-1 = sensor n in use
inline constexpr int calib_point_values = 6;       // 3006, 3026, 3046: 20 slots per sensor
inline constexpr int calib_point_raw = 66;         // 3066, 3106, 3146: 20 floats per sensor
inline constexpr int calib_current_4ma = 189;      // 3189
inline constexpr int calib_current_20ma = 190;     // 3190
inline constexpr int calib_mode = 191;             // 3191
inline constexpr int calib_sensor_type = 192;      // 3192
inline constexpr int calib_method = 193;           // 3193
inline constexpr int calib_mp_count = 194;         // 3194: multi-point points 1..5
inline constexpr int calib_ref_sensor = 196;       // 3196: bit 0
inline constexpr int calib_fall_height = 200;      // 3200: mm
inline constexpr int calib_raw_density_full = 276; // 3276..3277: float
inline constexpr int calib_expert_density = 288;   // 3288..3292
inline constexpr int calib_expert_density_raw = 303;  // 3303..3312: floats
inline constexpr int calib_dac_4ma = 335;          // 3335..3337
inline constexpr int calib_dac_20ma = 338;         // 3338..3340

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

}  // namespace dp_util
