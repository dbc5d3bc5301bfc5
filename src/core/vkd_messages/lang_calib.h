#pragma once
// Texts of the two calibration dialogs that follow the language: the capture dialog and the
// analog-output dialog. 0 German, 1 English, 2 French; any other value sets no text.

#include <cstdint>

namespace vkd_messages {

void set_lang_calib_full(std::int32_t language);
void set_lang_calib_out(std::int32_t language);

}  // namespace vkd_messages
