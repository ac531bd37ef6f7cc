/*
 * Turns two flags, focused and minimised, into a walk through the activation states. The setters
 * and close change a flag and call update, which posts a notification for each step between the
 * present state and the wanted one. Closing ends in the unattached state, where update does
 * nothing more.
 */
#include "platform/window/internal/life_cycle.h"

#include "platform/notifications/application_notifications.h"

namespace platform::window::detail {

void LifeCycle::setFocused(bool focused) {
  focused_ = focused;
  update();
}

void LifeCycle::setMinimised(bool minimised) {
  minimised_ = minimised;
  update();
}

void LifeCycle::update() {
  if (state_ == State::unattached) return;
  // Minimised outranks focused. Minimising an active window passes the first two steps below:
  // willResignActive, then didEnterBackground.
  const State wanted = minimised_ ? State::background
                       : focused_ ? State::foregroundActive
                                  : State::foregroundInactive;
  // Through the inactive state in both directions, as the platform does.
  if (state_ == State::foregroundActive && wanted != State::foregroundActive) {
    post_(ApplicationNotifications::willResignActive);
    state_ = State::foregroundInactive;
  }
  if (state_ == State::foregroundInactive && wanted == State::background) {
    post_(ApplicationNotifications::didEnterBackground);
    state_ = State::background;
  }
  if (state_ == State::background && wanted != State::background) {
    post_(ApplicationNotifications::willEnterForeground);
    state_ = State::foregroundInactive;
  }
  if (state_ == State::foregroundInactive && wanted == State::foregroundActive) {
    post_(ApplicationNotifications::didBecomeActive);
    state_ = State::foregroundActive;
  }
}

void LifeCycle::close(bool applicationEnds) {
  if (state_ == State::unattached) return;
  if (applicationEnds) {
    // Treated as minimised so that update goes down to the background before willTerminate is
    // posted.
    minimised_ = true;
    update();
    post_(ApplicationNotifications::willTerminate);
  } else {
    focused_ = false;
    update();
  }
  state_ = State::unattached;
}

}  // namespace platform::window::detail
