#pragma once
// The main window's texts in one language: 0 German, 1 English, 2 French. The item numbers in the
// captions follow what the layout left visible, so the layout is adapted before these run. The
// window is handed in; its controls are found by name.

#include <cstdint>

#include "platform/forms/forms.h"

namespace vkd_messages {

// Fills the message table, sets the application title and the window caption (with the sensor
// suffix), every caption and item list of the main window and the language and firmware panels
// of the status bar. Any other language value sets only the firmware panel. Item lists that are
// rebuilt lose their selection; the caller sets the selections afterwards.
void set_lang_main(forms::TForm& window, std::int32_t language);

// Captions of the roping-compensation group: item 2.5 while the averaged-calibration page has its
// tab, else 2.7 (after the three sensor pages). Any other language value sets nothing.
void set_lang_rop_comp(forms::TForm& window, std::int32_t language);

}  // namespace vkd_messages
