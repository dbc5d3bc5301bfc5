#pragma once
// Texts of the two calibration dialogs that follow the language: the capture dialog and the
// analog-output dialog, each handed in. 0 German, 1 English, 2 French; any other value sets no
// text.

#include <cstdint>

#include "platform/forms/forms.h"

namespace vkd_messages {

void set_lang_calib_full(forms::TForm& window, std::int32_t language);
void set_lang_calib_out(forms::TForm& window, std::int32_t language);

}  // namespace vkd_messages
