/*
 * Keeps a screen's size and scale behind one mutex so that they change as a pair; the style goes
 * to state shared by the process, which that mutex does not guard.
 */
#include "platform/device/screen.h"

namespace platform {

Screen::Screen(Size bounds, double scale) : bounds_(bounds), scale_(scale) {}

const std::shared_ptr<Screen>& Screen::main() {
  // Never freed, so static destructors can still use the screen while the process exits.
  static const auto* screen =
      new std::shared_ptr<Screen>(std::make_shared<Screen>(Size{390, 844}, 3));
  return *screen;
}

Screen::Size Screen::bounds() const {
  std::lock_guard lock(mutex_);
  return bounds_;
}

double Screen::scale() const {
  std::lock_guard lock(mutex_);
  return scale_;
}

Screen::Size Screen::nativeBounds() const {
  // Calling bounds() or scale() under this lock would lock a non-recursive mutex twice.
  std::lock_guard lock(mutex_);
  return {bounds_.width * scale_, bounds_.height * scale_};
}

double Screen::nativeScale() const {
  return scale();
}

UserInterfaceStyle Screen::userInterfaceStyle() const {
  return currentUserInterfaceStyle();
}

void Screen::setBounds(Size bounds, double scale) {
  std::lock_guard lock(mutex_);
  bounds_ = bounds;
  scale_ = scale;
}

void Screen::setUserInterfaceStyle(UserInterfaceStyle style) {
  setCurrentUserInterfaceStyle(style);
}

}  // namespace platform
