#pragma once
// Tap and pan recognisers. They recognise nothing themselves: the desktop
// window (and tests) feed them what the user did, and they call their action
// with their state, location, translation and velocity.

#include <functional>
#include <memory>

#include "platform/ui/geometry.h"

namespace platform::ui::controllers {

class View;

class GestureRecognizer {
 public:
  enum class State { possible, began, changed, ended, cancelled, failed };

  virtual ~GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  State state() const { return state_; }
  // A disabled recogniser ignores what it is fed.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The view it is attached to, if any.
  std::shared_ptr<View> view() const { return view_.lock(); }
  // Where the touch is, in the coordinates of `view` (nullptr: the topmost
  // view's).
  Point location(const View* view) const;

 protected:
  GestureRecognizer() = default;
  // Enabled and attached to a view.
  bool accepts() const;
  // Moves to the state and calls the action.
  void enter(State state);
  void setLocation(Point locationInView) { location_ = locationInView; }
  virtual void act() = 0;

 private:
  friend class View;

  State state_ = State::possible;
  bool enabled_ = true;
  std::weak_ptr<View> view_;
  // In the recogniser's view.
  Point location_;
};

class TapGestureRecognizer final : public GestureRecognizer {
 public:
  explicit TapGestureRecognizer(std::function<void(TapGestureRecognizer&)> action)
      : action_(std::move(action)) {}

  // A tap at the point, in the recogniser's view: the state becomes ended and
  // the action runs. False when the recogniser is disabled or detached.
  bool tap(Point location);

 private:
  void act() override;
  std::function<void(TapGestureRecognizer&)> action_;
};

class PanGestureRecognizer final : public GestureRecognizer {
 public:
  explicit PanGestureRecognizer(std::function<void(PanGestureRecognizer&)> action)
      : action_(std::move(action)) {}

  // A translation is a distance, the same in every view (views here are not
  // scaled or rotated); velocity is in points per second.
  Point translation() const { return translation_; }
  Point velocity() const { return velocity_; }

  // What the window feeds: a drag begins at a point of the recogniser's
  // view, moves (translation from where it began, and velocity), and ends or
  // is cancelled. Each step calls the action; a step out of order (a move
  // before a beginning) is ignored and returns false.
  bool begin(Point location);
  bool move(Point translation, Point velocity);
  bool end(Point velocity);
  bool cancel();

 private:
  bool dragging() const { return state() == State::began || state() == State::changed; }
  void act() override;
  std::function<void(PanGestureRecognizer&)> action_;
  Point start_;
  Point translation_;
  Point velocity_;
};

}  // namespace platform::ui::controllers
