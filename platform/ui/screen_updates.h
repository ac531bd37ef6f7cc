#pragma once
// What tells the desktop window to paint again. Anything that changes what
// is on screen (a view's frame or colour, a tree's update, a presentation)
// marks the screen; the window's frame clock takes the mark and repaints. A
// running animation holds an activity for as long as it runs, so the window
// it shows in keeps painting frames while one runs there and paints nothing
// otherwise: an animation in a view that is in no window (a screen kept
// after it left), in another window or where nobody sees it (hidden or
// covered) asks this one for no frame.
// A new frame of a moving picture marks only the frames: a host that shows
// frames apart from the painted image (FrameLayers) then shows the new frame
// without painting the rest again. Main thread only.

#include <functional>

namespace platform::ui {

void setNeedsDisplay();
// What a frame source marks when a new frame came or its frame went.
void setFramesNeedDisplay();

enum class ScreenMark {
  none,
  // Only moving pictures changed.
  frames,
  // Anything else changed (or frames too).
  whole,
};
// What was marked since the last take; clears the mark.
ScreenMark takeScreenMark();
// Whether the screen was marked at all since the last take; clears the mark.
bool takeNeedsDisplay();
// Called when an unmarked screen is marked (an animation's start marks it):
// the desktop window wakes its frame clock then and lets it sleep while
// nothing changes. One observer; empty to stop.
void setScreenMarkObserver(std::function<void()> observer);

// Where an animation shows, asked each time a window wants to know (a view
// moves between windows, something covers it): the window its view is in
// then, by its address (this layer knows no windows); nullptr while it is
// in none or nobody can see it there.
using AnimationPlace = std::function<const void*()>;

// Held by each running animation. Its start and end mark the screen.
class AnimationActivity {
 public:
  explicit AnimationActivity(AnimationPlace place);
  ~AnimationActivity();
  AnimationActivity(const AnimationActivity&) = delete;
  AnimationActivity& operator=(const AnimationActivity&) = delete;

 private:
  friend bool isAnimating(const void* window);
  AnimationPlace place_;
};

// Whether an animation runs anywhere, in a window or not.
bool isAnimating();
// Whether one runs in the window: what keeps its frames coming.
bool isAnimating(const void* window);

}  // namespace platform::ui
