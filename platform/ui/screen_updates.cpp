#include "platform/ui/screen_updates.h"

namespace platform::ui {
namespace {
bool needsDisplay = true;
int runningAnimations = 0;
}  // namespace

void setNeedsDisplay() {
  needsDisplay = true;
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
