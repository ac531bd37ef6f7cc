#pragma once
// Values on their way to their model under an animation: what a node or a
// controller view paints while it animates. Each property is a few numbers
// (a rectangle's four, a colour's four) interpolated one by one from where
// it showed when the change came to the new model value. A running track
// holds an AnimationActivity at its owner's place, so the window its owner
// is in keeps painting while it moves. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/clock.h"
#include "platform/ui/geometry.h"
#include "platform/ui/screen_updates.h"

namespace platform::ui {

// Moves tracks by hand instead of by the clock: an interaction sets how far
// they are (0 to 1), then lets them run on the clock to the end (1) or back
// to the start (0), each at its animation's own pace.
class AnimationDriver {
 public:
  void setFraction(double fraction);
  // `longest` is the time the slowest of its tracks takes from here: the
  // window at `place` keeps painting that long.
  void release(double target, std::shared_ptr<Clock> clock, Clock::Duration longest,
               AnimationPlace place);
  // How far a track of the duration is at the clock's now.
  double fraction(Clock::Duration duration) const;
  // Released and run to the end (not back to the start).
  bool hasFinished(Clock::Duration duration) const;

 private:
  double fraction_ = 0;
  std::optional<double> target_;
  std::weak_ptr<Clock> clock_;
  Clock::Duration releasedAt_{0};
  std::shared_ptr<void> activity_;
};

class AnimationTracks {
 public:
  using Values = std::vector<double>;

  // Its owner's place: where its animations show.
  explicit AnimationTracks(AnimationPlace place);
  ~AnimationTracks();
  AnimationTracks(const AnimationTracks&) = delete;
  AnimationTracks& operator=(const AnimationTracks&) = delete;

  // Moves `property` from `from` (where it shows now) to `to` on the clock,
  // replacing what ran for it. An animation that is over at once does
  // nothing but stop the running one.
  void animate(int property, Values from, Values to, const Animation& animation,
               std::shared_ptr<Clock> clock, std::shared_ptr<const AnimationDriver> driver = {});
  // The property shows its model value from now on.
  void stop(int property);
  // Where the property shows at the clock's now; absent when it shows its
  // model value.
  std::optional<Values> current(int property) const;
  bool isAnimating(int property) const;

 private:
  struct Track;
  struct Running;
  AnimationPlace place_;
  std::shared_ptr<Running> running_;
};

// A model change of `property` from `before` to `after`: with an animation it
// moves from where it shows now (an interrupted one goes on from there),
// without one it shows the new value at once. Makes the tracks on first use,
// at `place`.
void animateChange(std::unique_ptr<AnimationTracks>& tracks, const AnimationPlace& place,
                   int property, AnimationTracks::Values before, AnimationTracks::Values after,
                   const std::optional<Animation>& animation, std::shared_ptr<Clock> clock,
                   std::shared_ptr<const AnimationDriver> driver = {});

// Rectangles as track values.
AnimationTracks::Values trackValues(const Rect& rect);
Rect trackRect(const AnimationTracks::Values& values);

}  // namespace platform::ui
