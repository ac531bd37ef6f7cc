#pragma once
// Asks an X window to close as a window manager does when its close button
// is pressed. Xlib stays in its own source file: its macros (None, Status,
// True, ...) would clash with the tests' names.

#include <string>

namespace platform::window::testing {

// Sends WM_DELETE_WINDOW to the window with that id (decimal, as xdotool
// prints it); false when the X server cannot be reached.
bool sendDeleteRequest(const std::string& xid);

}  // namespace platform::window::testing
