#pragma once
// Texts of the two live windows in one language: 0 German, 1 English, 2 French. The opening
// command calls the window's routine with the window just before showing it, so it opens in the
// language in force.

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace vkd_messages {

// Any other language value sets no text; the state labels of each sensor column are still moved
// onto the place of its sensor-error label.
void set_lang_vkd_online3(forms::TForm& window, std::int32_t language);
// Any other language value sets no text.
void set_lang_brontf_online(forms::TForm& window, std::int32_t language);

// The unit's auto-calibration state (register 1027), the same in every language. The state is
// taken as unsigned: negative values are "Undefined".
std::string ac_status_text(std::int32_t state);

}  // namespace vkd_messages
