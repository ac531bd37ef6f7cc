/*
 * Interpolates properties between two lists of numbers on demand: current() works out the values
 * when asked, and nothing here pushes them. animateChange() reads what shows now and passes it to
 * animate(), which keeps at most one track per property. A track follows either its clock or a
 * driver that is set by hand and then released. Scheduled ends reach the tracks through the shared
 * Running, which they hold weakly.
 */
#include "platform/ui/animation_tracks.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/screen_updates.h"

namespace platform::ui {

void AnimationDriver::setFraction(double fraction) {
  // After the release fraction_ is the starting point fraction() measures from, so a late hand-set
  // value must not change it.
  if (target_) return;
  fraction_ = std::clamp(fraction, 0.0, 1.0);
  setNeedsDisplay();
}

void AnimationDriver::release(double target, std::shared_ptr<Clock> clock, Clock::Duration longest,
                              AnimationPlace place) {
  if (target_ || !clock) return;
  target_ = std::clamp(target, 0.0, 1.0);
  clock_ = clock;
  releasedAt_ = clock->now();
  auto activity = std::make_shared<AnimationActivity>(std::move(place));
  activity_ = activity;
  // The weak handle is locked before `this` is read: once the activity is gone the lock fails and
  // the callback touches nothing.
  clock->schedule(longest, [weak = std::weak_ptr<AnimationActivity>(activity), this] {
    // The driver still holds this activity: let it go.
    if (auto held = weak.lock(); held && held == activity_) activity_.reset();
  });
}

double AnimationDriver::fraction(Clock::Duration duration) const {
  const auto clock = clock_.lock();
  // Before the release this gives the hand-set fraction; if the clock went after it, the target,
  // as if the run were over.
  if (!target_ || !clock) return target_.value_or(fraction_);
  // Only the remaining share of the duration, which keeps the track's pace: from 0.25 to 1 a 2 s
  // track needs 1.5 s, and 0.75 s after the release it is at 0.625.
  const double span =
      std::abs(*target_ - fraction_) * std::chrono::duration<double>(duration).count();
  const double since = std::chrono::duration<double>(clock->now() - releasedAt_).count();
  // Also keeps a zero span (released at the target, or a zero duration) out of the division below.
  if (span <= 0 || since >= span) return *target_;
  return fraction_ + (*target_ - fraction_) * since / span;
}

bool AnimationDriver::hasFinished(Clock::Duration duration) const {
  // The exact comparison works because release() clamps to 1.0. A run back to 0 never counts as
  // finished.
  return target_ == 1.0 && fraction(duration) >= 1;
}

struct AnimationTracks::Track {
  int property;
  Values from;
  Values to;
  Animation animation;
  // Weak: work scheduled on the clock may own the owner of these tracks.
  std::weak_ptr<Clock> clock;
  Clock::Duration start;
  // Tells a track from its successor for the same property: a scheduled end erases by id, so it
  // cannot take the newer one.
  std::uint64_t id;
  std::shared_ptr<ScheduledWork> end;
  std::unique_ptr<AnimationActivity> activity;
  // Moved by an interaction rather than by the clock.
  std::shared_ptr<const AnimationDriver> driver;
};

// Shared with the scheduled ends, which find nothing once the owner went.
struct AnimationTracks::Running {
  std::vector<Track> tracks;
  std::uint64_t nextId = 1;

  void remove(int property) {
    for (auto& track : tracks) {
      if (track.property == property && track.end) track.end->cancel();
    }
    std::erase_if(tracks, [property](const Track& track) { return track.property == property; });
  }
};

AnimationTracks::AnimationTracks(AnimationPlace place)
    : place_(std::move(place)), running_(std::make_shared<Running>()) {}

AnimationTracks::~AnimationTracks() {
  for (auto& track : running_->tracks) {
    if (track.end) track.end->cancel();
  }
}

void AnimationTracks::animate(int property, Values from, Values to, const Animation& animation,
                              std::shared_ptr<Clock> clock,
                              std::shared_ptr<const AnimationDriver> driver) {
  // Comes before the checks, so an animation refused below still stops the old one, and a property
  // never has two tracks.
  running_->remove(property);
  // Nothing to show on the way (a repeat of zero length would never end).
  if (animation.duration <= Clock::Duration::zero() || animation.isOver(Clock::Duration::zero()) ||
      from.size() != to.size())
    return;
  if (!clock) return;
  Track track{property, std::move(from), std::move(to),    animation, clock, clock->now(), 0,
              {},       nullptr,         std::move(driver)};
  track.id = running_->nextId++;
  // The driver keeps the screen painting while it runs.
  if (track.driver) {
    // With no scheduled end, a driven track stays listed after it finishes; current() then answers
    // nothing for it, and the next animate() or stop() for the property removes it.
    running_->tracks.push_back(std::move(track));
    return;
  }
  track.activity = std::make_unique<AnimationActivity>(place_);
  // Forever: until the property changes again or its owner goes.
  if (const auto total = animation.totalDuration()) {
    track.end = clock->schedule(*total, [weak = std::weak_ptr<Running>(running_), id = track.id] {
      if (auto running = weak.lock())
        std::erase_if(running->tracks, [id](const Track& track) { return track.id == id; });
    });
  }
  running_->tracks.push_back(std::move(track));
}

void AnimationTracks::stop(int property) {
  running_->remove(property);
}

std::optional<AnimationTracks::Values> AnimationTracks::current(int property) const {
  for (const auto& track : running_->tracks) {
    if (track.property != property) continue;
    const auto clock = track.clock.lock();
    if (!clock) {
      // Its clock went: nothing will move it again.
      running_->remove(property);
      // remove() has erased the element `track` refers to, so the loop must not go on.
      return std::nullopt;
    }
    auto elapsed = clock->now() - track.start;
    if (track.driver) {
      if (track.driver->hasFinished(track.animation.duration)) return std::nullopt;
      // The driver's share counts from after the delay: with a 1 s delay and a 2 s duration,
      // fraction 0.5 gives 2 s elapsed.
      elapsed = track.animation.delay +
                std::chrono::duration_cast<Clock::Duration>(
                    track.animation.duration * track.driver->fraction(track.animation.duration));
    }
    // Over, though its scheduled end has not run yet.
    if (track.animation.isOver(elapsed)) return std::nullopt;
    const double progress = track.animation.progress(elapsed);
    Values values(track.from.size());
    // animate() refuses lists of different sizes, so `to` has a number for each index. From 10 to
    // 30 at progress 0.25 shows 15.
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = track.from[i] + (track.to[i] - track.from[i]) * progress;
    return values;
  }
  return std::nullopt;
}

bool AnimationTracks::isAnimating(int property) const {
  return current(property).has_value();
}

void animateChange(std::unique_ptr<AnimationTracks>& tracks, const AnimationPlace& place,
                   int property, AnimationTracks::Values before, AnimationTracks::Values after,
                   const std::optional<Animation>& animation, std::shared_ptr<Clock> clock,
                   std::shared_ptr<const AnimationDriver> driver) {
  // An unchanged model value leaves a running animation alone.
  if (before == after) return;
  if (!animation || before.size() != after.size()) {
    if (tracks) tracks->stop(property);
    return;
  }
  if (!tracks) tracks = std::make_unique<AnimationTracks>(place);
  // Read before animate(), which removes the running track these values come from.
  auto from = tracks->current(property).value_or(std::move(before));
  tracks->animate(property, std::move(from), std::move(after), *animation, std::move(clock),
                  std::move(driver));
}

AnimationTracks::Values trackValues(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

Rect trackRect(const AnimationTracks::Values& values) {
  // The order must match trackValues(); any other count gives a default Rect.
  if (values.size() != 4) return {};
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace platform::ui
