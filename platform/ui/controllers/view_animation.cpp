/*
 * Runs blocks of view changes with a timing attached and arranges for their ends. While a block
 * runs, currentBlock points at its timing, and View::animateChange() passes that to the view's
 * tracks along with the old and new values. The end of the animation goes to the innermost
 * AnimationHold if one is in place, otherwise to the application clock. The presentation getters
 * read the tracks and fall back to the model values.
 */
#include "platform/ui/controllers/view_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/deadline.h"
#include "platform/ui/animation_tracks.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui::controllers {
namespace {

// Both point at objects owned elsewhere, so whoever sets one must put the former value back before
// its object dies.
thread_local detail::AnimationHold* currentHold = nullptr;
thread_local const Animation* currentBlock = nullptr;

Animation asAnimation(const AnimationOptions& options) {
  Animation animation;
  animation.duration = animationDuration(options.duration);
  animation.delay = animationDuration(options.delay);
  // A spring takes the place of the curve, which is then ignored.
  if (options.spring) {
    animation.curve = Animation::Curve::spring;
    animation.damping = options.spring->damping;
    animation.initialVelocity =
        std::isfinite(options.spring->initialVelocity) ? options.spring->initialVelocity : 0;
    return animation;
  }
  switch (options.curve) {
    case AnimationCurve::easeInOut:
      animation.curve = Animation::Curve::easeInOut;
      break;
    case AnimationCurve::easeIn:
      animation.curve = Animation::Curve::easeIn;
      break;
    case AnimationCurve::easeOut:
      animation.curve = Animation::Curve::easeOut;
      break;
    case AnimationCurve::linear:
      animation.curve = Animation::Curve::linear;
      break;
  }
  return animation;
}

std::vector<RunningAnimation>& running() {
  // Allocated and not destroyed, so the list stays usable while other statics are torn down at
  // exit.
  static auto* list = new std::vector<RunningAnimation>();
  return *list;
}

std::uint64_t nextAnimationId = 1;

}  // namespace

std::chrono::nanoseconds animationDuration(double seconds) {
  // An infinite time counts as zero too, not as the longest one.
  if (!std::isfinite(seconds) || seconds <= 0) return std::chrono::nanoseconds(0);
  // Longer than the clock can count: as long as it can.
  if (seconds * 1e9 >= 9.2e18) return std::chrono::nanoseconds::max();
  // The check above keeps the product within 64 bits: 0.25 seconds give 250000000, while 1e10
  // seconds already returned the maximum.
  return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

void animate(const AnimationOptions& options, const std::function<void()>& animations,
             std::function<void()> completion) {
  if (animations) {
    const Animation animation = asAnimation(options);
    // Blocks nest: changes in an inner block take its timing, and the destructor brings the outer
    // one back even when the block throws.
    const Animation* outer = currentBlock;
    currentBlock = &animation;
    struct Restore {
      const Animation* outer;
      ~Restore() { currentBlock = outer; }
    } restore{outer};
    animations();
  }
  // Numbered after the block has run, so a nested animation is listed before the one around it.
  const std::uint64_t id = nextAnimationId++;
  running().push_back({id, options});
  auto end = [id, completion = std::move(completion)] {
    // Removed before the completion runs, so the completion no longer finds its own animation
    // listed.
    std::erase_if(running(),
                  [id](const RunningAnimation& animation) { return animation.id == id; });
    if (completion) completion();
  };
  // Saturating, because either part may already be the largest duration.
  const auto total =
      saturatingAdd(animationDuration(options.delay), animationDuration(options.duration));
  if (auto* hold = detail::AnimationHold::current()) {
    hold->add({total, std::move(end)});
    return;
  }
  Application::shared().clock()->schedule(total, std::move(end));
}

std::vector<RunningAnimation> runningAnimations() {
  return running();
}

namespace detail {

std::optional<Animation> currentViewAnimation() {
  if (currentBlock == nullptr) return std::nullopt;
  return *currentBlock;
}

std::shared_ptr<AnimationDriver> currentViewAnimationDriver() {
  if (currentBlock == nullptr || currentHold == nullptr) return nullptr;
  return currentHold->driver();
}

AnimationHold::AnimationHold() : outer_(currentHold) {
  currentHold = this;
}

AnimationHold::~AnimationHold() {
  // Holds must end in the reverse order of their making, as each restores the one it found.
  currentHold = outer_;
}

AnimationHold* AnimationHold::current() {
  return currentHold;
}

}  // namespace detail

// What a view paints while its changes animate.

std::vector<double> View::frameValues(const Rect& frame) {
  return trackValues(frame);
}

void View::animateChange(int property, std::vector<double> before, std::vector<double> after) {
  ui::animateChange(tracks_, animationPlace(), property, std::move(before), std::move(after),
                    detail::currentViewAnimation(), Application::shared().clock(),
                    detail::currentViewAnimationDriver());
}

Rect View::presentationFrame() const {
  if (tracks_) {
    if (auto values = tracks_->current(kFrameProperty)) return trackRect(*values);
  }
  return frame_;
}

double View::presentationAlpha() const {
  if (tracks_) {
    // Alpha is a single number. It is clamped because a curve that overshoots would leave the
    // range.
    if (auto values = tracks_->current(kAlphaProperty); values && values->size() == 1)
      return std::clamp((*values)[0], 0.0, 1.0);
  }
  return alpha_;
}

}  // namespace platform::ui::controllers
