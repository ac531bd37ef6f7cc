#pragma once
// Animations of views. The block runs at once, so views take their final
// values (the model); a frame or alpha it changes is painted on its way there
// on the application clock (View::presentationFrame, presentationAlpha), and
// the completion runs when the clock passes the animation's delay plus
// duration. While it runs the animation is listed, so that tests see its
// curve, timing and spring.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/animation_tracks.h"

namespace platform::ui::controllers {

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

struct SpringParameters {
  double damping = 1;
  double initialVelocity = 0;
  bool operator==(const SpringParameters&) const = default;
};

// In seconds; negative or undefined times count as zero.
struct AnimationOptions {
  double duration = 0.2;
  double delay = 0;
  AnimationCurve curve = AnimationCurve::easeInOut;
  std::optional<SpringParameters> spring = {};
  bool operator==(const AnimationOptions&) const = default;
};

struct RunningAnimation {
  std::uint64_t id;
  AnimationOptions options;
};

void animate(const AnimationOptions& options, const std::function<void()>& animations,
             std::function<void()> completion = {});

// The animations that have not completed yet, oldest first.
std::vector<RunningAnimation> runningAnimations();

// Seconds as the clock's duration; negative or undefined gives zero.
std::chrono::nanoseconds animationDuration(double seconds);

namespace detail {
// The animation of the animate() block running now, if any, and the driver
// that moves it instead of the clock while a hold takes the animations.
std::optional<Animation> currentViewAnimation();
std::shared_ptr<AnimationDriver> currentViewAnimationDriver();

// While a hold is in place on the main thread, animations started hand their
// ends to it instead of the clock: an interactive transition decides when
// they end. Holds nest; the innermost takes them.
class AnimationHold {
 public:
  struct Held {
    std::chrono::nanoseconds duration;
    std::function<void()> end;
  };

  AnimationHold();
  ~AnimationHold();
  AnimationHold(const AnimationHold&) = delete;
  AnimationHold& operator=(const AnimationHold&) = delete;

  static AnimationHold* current();
  // Moves the held animations' values: the interaction sets how far they
  // are, then releases them.
  const std::shared_ptr<AnimationDriver>& driver() const { return driver_; }
  void add(Held held) { held_.push_back(std::move(held)); }
  std::vector<Held> take() { return std::move(held_); }

 private:
  AnimationHold* outer_;
  std::vector<Held> held_;
  std::shared_ptr<AnimationDriver> driver_ = std::make_shared<AnimationDriver>();
};
}  // namespace detail

}  // namespace platform::ui::controllers
