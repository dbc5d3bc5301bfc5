#pragma once
// Text forms of register values: scaled integers, register pairs, floats, device texts, error
// codes, and a few small helpers of the pages.

#include <cstdint>
#include <string>

namespace forms {
class TComboBox;
}

namespace image {

// A value with d implied decimals, written with decimal_sep: (12345, 2) "123,45"; (-5, 2) "-0,05".
std::string format_scaled(std::int32_t value, int decimals);
// The same with "." and the minus sign counted among the digits: (630, 2) "6.30".
std::string format_scaled_dot(std::int32_t value, int decimals);
// The inverse of format_scaled; surplus decimals are cut, a text that is no number gives 0.
std::int32_t parse_scaled(const std::string& text, int decimals);

// Register pairs: low word in element index, high word in index+1.
std::int32_t get_param32(int index);
std::int32_t get_calib32(int index);
std::int32_t get_live32(int index);
// Stores both halves sign-extended from 16 bits.
void set_calib32(int index, std::int32_t value);

// Image codes of get_float_reg and format_float_reg.
inline constexpr int image_param = 1;
inline constexpr int image_calib = 2;
inline constexpr int image_live = 0;  // any other value

// The single-precision number whose pattern is the pair at index of the chosen image.
float get_float_reg(int index, int image);
// Six decimals up to 9.999999, one fewer per decade, one decimal from 100000 on.
std::string magnitude_format(float x);
std::string format_float_reg(int index, int image);

// Device texts in param_regs: two characters a register, the first in the low byte.
std::string regs_to_text(int index, int words);
void regs_from_text(int index, int words, const std::string& text);
// One character code between the unit's character set and Windows-1252.
int dev_to_win_char(int code);
int win_to_dev_char(int code);

// A 16-bit status word as four upper-case hex digits.
std::string hex4(std::int32_t value);
// "DISC", "ID", "E 234", "P 1234", "UT", "OT", "UT K", "OT K" or empty.
std::string error_code_text(int kind, int value, int width);
// Free-fall speed in m/s from the fall height in register 3200 (mm), three decimals.
std::string fall_speed_text();

// Text right-aligned in width characters, followed by one blank.
std::string right_align(const std::string& text, int width);
int clamp_int(std::int64_t value, int min, int max);
// Selects item i, limited to the list; raises no event.
void set_combo_index(forms::TComboBox* combo, std::int64_t index);

}  // namespace image
