#pragma once
// Validated entry of the numeric fields: each routine parses the field's text, checks it against
// the register's range, stores it or refuses it with an error box, and returns the text the
// field shows afterwards: the value now stored, in its canonical form.

#include <cstdint>
#include <string>

namespace dp_util {

// A scaled integer in element index of param_regs (to_param) or calib_regs. min and max are raw
// register values, implied decimals included.
std::string enter_scaled(const std::string& text, int index, int decimals, std::int32_t min,
                         std::int32_t max, bool to_param);
// A second name of enter_scaled, the one the roping factor field uses.
inline constexpr auto& enter_scaled_copy = enter_scaled;
// A register pair at index (low) and index+1 (high).
std::string enter_scaled32(const std::string& text, int index, int decimals, std::int32_t min,
                           std::int32_t max, bool to_param);
// A single-precision float pair in calib_regs.
std::string enter_float(const std::string& text, int index);

// Key filter of the numeric fields (mode 1): control characters, "-" and digits pass; the
// decimal separator passes once when allow_sep; every other key becomes 0.
void filter_key(char32_t& key, int mode, bool allow_sep, const std::string& text);

// Called after the whole register image was replaced; nothing depends on it yet.
void image_changed_hook();

}  // namespace dp_util
