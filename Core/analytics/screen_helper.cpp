/*
 * Reads the orientation through the main queue and the other screen values directly on the calling
 * thread.
 */
#include "Core/analytics/screen_helper.h"

#include "Core/analytics/current_orientation.h"
#include "platform/dispatch/main_queue.h"

namespace core {

eventline::Screen::Orientation ScreenHelper::orientation() const {
  // Checked before the main queue is involved, so a caller without an application never waits for
  // it.
  if (application == nullptr) return eventline::Screen::Orientation::portrait;
  // The application's scenes are the main thread's.
  return platform::mainQueue()->sync([this] { return currentOrientation(*application); });
}

platform::Screen::Size ScreenHelper::size() const {
  return screen->bounds();
}

double ScreenHelper::scale() const {
  return screen->scale();
}

platform::UserInterfaceStyle ScreenHelper::userInterfaceStyle() const {
  return screen->userInterfaceStyle();
}

}  // namespace core
