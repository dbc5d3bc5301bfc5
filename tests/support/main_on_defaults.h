#pragma once
// The link's callers as a fresh program has them: the images on their defaults, the messages in
// English and, for the tests that want it, the main window created (not shown).

namespace support {

// Copies the parameter and calibration defaults into their images; nothing else changes.
void defaults_into_images();
// Empties the shared data, copies the parameter and calibration defaults into their images and
// fills the message table in English.
void image_on_defaults();
// The same, and creates the main window.
void main_on_defaults();

}  // namespace support
