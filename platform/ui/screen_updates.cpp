/*
 * Keeps a single pending mark and a list of the running animations. The mark can only rise until a
 * take resets it to none, and the observer hears only of the step up from none, so it is not
 * called again before the mark is taken. Activities join the list on construction, leave it on
 * destruction and mark the whole screen both times.
 */
#include "platform/ui/screen_updates.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {
ScreenMark mark = ScreenMark::whole;

std::vector<const AnimationActivity*>& activities() {
  static auto* running = new std::vector<const AnimationActivity*>();
  return *running;
}

std::function<void()>& observer() {
  static std::function<void()> woken;
  return woken;
}

void raiseMark(ScreenMark raised) {
  // The old mark is read before raising, and the observer is called last, so it already finds the
  // new mark if it takes it at once.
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

AnimationActivity::AnimationActivity(AnimationPlace place) : place_(std::move(place)) {
  activities().push_back(this);
  setNeedsDisplay();
}

AnimationActivity::~AnimationActivity() {
  std::erase(activities(), this);
  setNeedsDisplay();
}

bool isAnimating() {
  return !activities().empty();
}

bool isAnimating(const void* window) {
  if (window == nullptr) return false;
  return std::any_of(activities().begin(), activities().end(), [window](const auto* activity) {
    return activity->place_ && activity->place_() == window;
  });
}

}  // namespace platform::ui
