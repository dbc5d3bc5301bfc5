#pragma once

#include "core/serial_if/link.h"

namespace granix_cfg {

// The program's main block: creates every window once, in order, and runs the loop until the main
// window is closed; a loop ended otherwise closes the main window after it.
void program_main();

// Creates the program's windows in their fixed order (the first part of program_main) and hands
// each window that talks to the unit the one link.
void create_windows(serial_if::link& link);

// The first of them alone: the main window on the link, its creation handler run.
void create_main_window(serial_if::link& link);

}  // namespace granix_cfg
