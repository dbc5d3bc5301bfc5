#include "core/dp_util/config_format.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/dp_util/container.h"
#include "core/image/shared.h"
#include "platform/rtl/numbers.h"

namespace dp_util {

using namespace image;

namespace {

// 2000..2084, 3000..3340, then 2085 and 2086.
constexpr int cfg_params_first = 85;

// Fields of the text: one a "|", and one more when the last has none.
long field_count(const std::string& text) {
  const long bars = std::count(text.begin(), text.end(), '|');
  return text.empty() || text.back() == '|' ? bars : bars + 1;
}

// Every word of a configuration is one 16-bit register, read from the unit signed or entered
// unsigned; a field beyond that is no unit's (fields past the last are ignored).
bool fields_fit_registers(const std::string& text) {
  std::string rest = text;
  for (long i = 0; i < cfg_field_count; ++i) {
    const std::optional<std::int64_t> v = rtl::parse_int_beyond32(next_field(rest));
    if (v && (*v < -32768 || *v > 65535)) return false;
  }
  return true;
}

}  // namespace

std::string config_to_text() {
  std::string text;
  auto put = [&](std::int32_t v) { text += std::to_string(v) + field_sep; };
  for (int i = 0; i < cfg_params_first; ++i) put(param_regs[i]);
  for (int i = 0; i < calib_count; ++i) put(calib_regs[i]);
  for (int i = cfg_params_first; i < param_count; ++i) put(param_regs[i]);
  return text;
}

void config_from_text(const std::string& text) {
  std::string rest = text;
  // Missing fields and fields that are no 32-bit integer give 0; fields past the last are ignored.
  auto take = [&] { return rtl::str_to_int_def(next_field(rest), 0); };
  for (int i = 0; i < cfg_params_first; ++i) param_regs[i] = take();
  for (int i = 0; i < calib_count; ++i) calib_regs[i] = take();
  for (int i = cfg_params_first; i < param_count; ++i) param_regs[i] = take();
}

bool is_config_text(const std::string& text) {
  return field_count(text) >= cfg_field_count && fields_fit_registers(text);
}

}  // namespace dp_util
