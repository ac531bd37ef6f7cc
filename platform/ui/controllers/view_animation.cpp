#include "platform/ui/controllers/view_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controllers/application.h"

namespace platform::ui::controllers {
namespace {

thread_local detail::AnimationHold* currentHold = nullptr;

std::vector<RunningAnimation>& running() {
  static auto* list = new std::vector<RunningAnimation>();
  return *list;
}

std::uint64_t nextAnimationId = 1;

}  // namespace

std::chrono::nanoseconds animationDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

void animate(const AnimationOptions& options, const std::function<void()>& animations,
             std::function<void()> completion) {
  if (animations) animations();
  const std::uint64_t id = nextAnimationId++;
  running().push_back({id, options});
  auto end = [id, completion = std::move(completion)] {
    std::erase_if(running(),
                  [id](const RunningAnimation& animation) { return animation.id == id; });
    if (completion) completion();
  };
  const auto total = animationDuration(options.delay) + animationDuration(options.duration);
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

AnimationHold::AnimationHold() : outer_(currentHold) {
  currentHold = this;
}

AnimationHold::~AnimationHold() {
  currentHold = outer_;
}

AnimationHold* AnimationHold::current() {
  return currentHold;
}

}  // namespace detail

}  // namespace platform::ui::controllers
