#include "platform/ui/input/event_dispatch.h"

namespace platform::ui {

// Stand-ins until hit testing lands.
bool sendPointerEvent(controllers::Window&, const PointerEvent&) {
  return false;
}
bool sendScrollEvent(controllers::Window&, const ScrollEvent&) {
  return false;
}
bool sendTextInputEvent(controllers::Window&, const TextInputEvent&) {
  return false;
}
bool hasKeyboardFocus(const controllers::Window&) {
  return false;
}

}  // namespace platform::ui
