#pragma once
// The configuration file's text: one field a word of the register image, each followed by "|",
// in the order registers 2000..2084, 3000..3340, then 2085 and 2086. The file holds it in the
// checksummed container.

#include <cstddef>
#include <string>

#include "core/image/registers.h"

namespace dp_util {

// Fields of a configuration: parameter and calibration blocks.
inline constexpr long cfg_field_count = image::param_count + image::calib_count;
// The longest configuration text: every field "-2147483648|".
inline constexpr std::size_t cfg_max_text = cfg_field_count * 12;

// The text of the parameter and calibration images now.
std::string config_to_text();
// Stores the fields of text in the same order; every one of the 428 words is written.
void config_from_text(const std::string& text);

// The text is a unit's configuration: it has a field for every word, and none of them holds a
// value beyond a 16-bit register. A field that is no integer is no such value.
bool is_config_text(const std::string& text);

}  // namespace dp_util
