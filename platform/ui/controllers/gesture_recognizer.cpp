/*
 * Keeps the state of tap and pan gestures and runs their action on each accepted step. The methods
 * that are fed check accepts() first and call enter() last, because the action runs inside it and
 * must find the new location, translation and velocity in place.
 */
#include "platform/ui/controllers/gesture_recognizer.h"

#include "platform/ui/controllers/view.h"

namespace platform::ui::controllers {

Point GestureRecognizer::location(const View* view) const {
  auto own = view_.lock();
  return own ? own->convert(location_, view) : location_;
}

bool GestureRecognizer::accepts() const {
  return enabled_ && !view_.expired();
}

void GestureRecognizer::enter(State state) {
  state_ = state;
  act();
}

bool TapGestureRecognizer::tap(Point location) {
  if (!accepts()) return false;
  setLocation(location);
  enter(State::ended);
  return true;
}

void TapGestureRecognizer::act() {
  if (action_) action_(*this);
}

bool PanGestureRecognizer::begin(Point location) {
  // After an end or a cancel dragging() is false, so the next drag can begin without a return to
  // possible.
  if (!accepts() || dragging()) return false;
  start_ = location;
  setLocation(location);
  translation_ = {};
  velocity_ = {};
  enter(State::began);
  return true;
}

bool PanGestureRecognizer::move(Point translation, Point velocity) {
  if (!accepts() || !dragging()) return false;
  translation_ = translation;
  velocity_ = velocity;
  // Counted from the start, not from the last move: start (10, 10) and translation (5, 0) give
  // (15, 10).
  setLocation({start_.x + translation.x, start_.y + translation.y});
  enter(State::changed);
  return true;
}

bool PanGestureRecognizer::end(Point velocity) {
  if (!accepts() || !dragging()) return false;
  velocity_ = velocity;
  enter(State::ended);
  return true;
}

bool PanGestureRecognizer::cancel() {
  if (!accepts() || !dragging()) return false;
  velocity_ = {};
  enter(State::cancelled);
  return true;
}

void PanGestureRecognizer::act() {
  if (action_) action_(*this);
}

}  // namespace platform::ui::controllers
