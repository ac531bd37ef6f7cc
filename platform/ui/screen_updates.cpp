#include "platform/ui/screen_updates.h"

#include <utility>

namespace platform::ui {
namespace {
ScreenMark mark = ScreenMark::whole;
int runningAnimations = 0;

std::function<void()>& observer() {
  static std::function<void()> woken;
  return woken;
}

void raiseMark(ScreenMark raised) {
  const ScreenMark was = mark;
  if (raised > mark) mark = raised;
  if (was == ScreenMark::none && observer()) observer()();
}
}  // namespace

void setNeedsDisplay() {
  raiseMark(ScreenMark::whole);
}

void setFramesNeedDisplay() {
  raiseMark(ScreenMark::frames);
}

void setScreenMarkObserver(std::function<void()> woken) {
  observer() = std::move(woken);
}

ScreenMark takeScreenMark() {
  return std::exchange(mark, ScreenMark::none);
}

bool takeNeedsDisplay() {
  return takeScreenMark() != ScreenMark::none;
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
