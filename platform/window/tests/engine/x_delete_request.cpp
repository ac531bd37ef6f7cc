/*
 * Asks a window to close as a window manager would, by sending it a WM_DELETE_WINDOW client
 * message over a display connection of its own.
 */
#include "platform/window/tests/x_delete_request.h"

#include <X11/Xlib.h>

namespace platform::window::testing {

bool sendDeleteRequest(const std::string& xid) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(xid);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  // Closing the connection also flushes the queued event to the server.
  XCloseDisplay(display);
  return sent;
}

}  // namespace platform::window::testing
