#include "platform/ui/screen_updates.h"

#include <utility>

namespace platform::ui {
namespace {
bool needsDisplay = true;
int runningAnimations = 0;

std::function<void()>& observer() {
  static std::function<void()> woken;
  return woken;
}
}  // namespace

void setNeedsDisplay() {
  const bool wasMarked = std::exchange(needsDisplay, true);
  if (!wasMarked && observer()) observer()();
}

void setScreenMarkObserver(std::function<void()> woken) {
  observer() = std::move(woken);
}

bool takeNeedsDisplay() {
  bool marked = needsDisplay;
  needsDisplay = false;
  return marked;
}

AnimationActivity::AnimationActivity() {
  ++runningAnimations;
  setNeedsDisplay();
}

AnimationActivity::~AnimationActivity() {
  --runningAnimations;
  setNeedsDisplay();
}

bool isAnimating() {
  return runningAnimations > 0;
}

}  // namespace platform::ui
