#pragma once
// The link's callers as a fresh program has them: the images on their defaults, the messages in
// English and the main window created (not shown), for the tests and benchmarks of the link.

namespace support {

// Empties the shared data, copies the parameter and calibration defaults into their images, fills
// the message table in English and creates the main window.
void main_on_defaults();

}  // namespace support
