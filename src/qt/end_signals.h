#pragma once
// The program's end on SIGTERM, SIGINT and SIGHUP, through the Qt loop.

namespace qtui {

// When one of the signals comes, every loop running ends: the main loop, and the loops of modal
// windows, boxes and file dialogs in front of it. The program's main block then closes the main
// window as the user does. Call once, before the loop starts.
void end_on_signals();

}  // namespace qtui
