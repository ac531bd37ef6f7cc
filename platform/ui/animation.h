#pragma once
// Animations: a curve, a duration and a repeat. Changes made inside
// withAnimation, or below an `.animation(_, value)` whose value changed, are
// recorded with their animation; the views take their final values at once
// (the model), what is painted moves there on the UI clock (the presentation,
// see Node::presentationFrame) and the animation completes when the clock
// passes its end.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

struct Animation {
  enum class Curve { linear, easeIn, easeOut, easeInOut, spring };

  Curve curve = Curve::easeInOut;
  std::chrono::nanoseconds duration = std::chrono::milliseconds(350);
  // How often the animation runs; absent: forever.
  std::optional<int> repeatCount = 1;
  bool autoreverses = false;
  std::chrono::nanoseconds delay{0};
  // Springs: the damping ratio (1 and above: no overshoot; below: it
  // overshoots and swings back) and the speed at the start, in lengths of
  // the change per second. A spring settles within its duration.
  double damping = 1;
  double initialVelocity = 0;

  static Animation linear(double seconds) { return make(Curve::linear, seconds); }
  static Animation easeIn(double seconds) { return make(Curve::easeIn, seconds); }
  static Animation easeOut(double seconds) { return make(Curve::easeOut, seconds); }
  static Animation easeInOut(double seconds) { return make(Curve::easeInOut, seconds); }
  static Animation spring(double seconds = 0.5, double damping = 0.825,
                          double initialVelocity = 0) {
    Animation animation = make(Curve::spring, seconds);
    animation.damping = damping;
    animation.initialVelocity = initialVelocity;
    return animation;
  }
  static Animation defaultAnimation() { return easeInOut(0.35); }

  Animation repeatForever(bool reverses = true) const {
    Animation copy = *this;
    copy.repeatCount.reset();
    copy.autoreverses = reverses;
    return copy;
  }
  Animation repeated(int count, bool reverses = true) const {
    Animation copy = *this;
    copy.repeatCount = count < 1 ? 1 : count;
    copy.autoreverses = reverses;
    return copy;
  }
  Animation delayed(double seconds) const {
    Animation copy = *this;
    copy.delay = toDuration(seconds);
    return copy;
  }
  // From the start to the end of the last repeat; absent when it repeats forever.
  std::optional<std::chrono::nanoseconds> totalDuration() const;
  // How far the change has come `elapsed` after the animation started: 0
  // until the delay has passed, then along the curve to 1 (springs overshoot
  // on the way), forth and back for reversing repeats; 1 once it is over.
  double progress(std::chrono::nanoseconds elapsed) const;
  bool isOver(std::chrono::nanoseconds elapsed) const;
  bool operator==(const Animation&) const = default;

 private:
  static std::chrono::nanoseconds toDuration(double seconds);
  static Animation make(Curve curve, double seconds) {
    Animation animation;
    animation.curve = curve;
    animation.duration = toDuration(seconds);
    return animation;
  }
};

// Runs body; state it changes is animated with the animation. The completion
// runs on the main thread when the animation ends on the UI clock (at once
// when nothing changed).
void withAnimation(const Animation& animation, const std::function<void()>& body,
                   std::function<void()> completion = {});

// The animation of the change being made, if any (inside withAnimation).
std::optional<Animation> currentTransactionAnimation();

namespace detail {
// The change being made inside withAnimation; its completion runs once, when
// the animation of the first update it caused ends.
struct Transaction {
  Animation animation;
  std::shared_ptr<std::function<void()>> completion;
  bool used = false;
};
Transaction* currentTransaction();
}  // namespace detail

}  // namespace platform::ui
