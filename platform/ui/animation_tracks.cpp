#include "platform/ui/animation_tracks.h"

#include <algorithm>

#include "platform/ui/screen_updates.h"

namespace platform::ui {

struct AnimationTracks::Track {
  int property;
  Values from;
  Values to;
  Animation animation;
  // Weak: work scheduled on the clock may own the owner of these tracks.
  std::weak_ptr<Clock> clock;
  Clock::Duration start;
  std::uint64_t id;
  std::shared_ptr<ScheduledWork> end;
  std::unique_ptr<AnimationActivity> activity;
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

AnimationTracks::AnimationTracks() : running_(std::make_shared<Running>()) {}

AnimationTracks::~AnimationTracks() {
  for (auto& track : running_->tracks) {
    if (track.end) track.end->cancel();
  }
}

void AnimationTracks::animate(int property, Values from, Values to, const Animation& animation,
                              std::shared_ptr<Clock> clock) {
  running_->remove(property);
  // Nothing to show on the way (a repeat of zero length would never end).
  if (animation.duration <= Clock::Duration::zero() || animation.isOver(Clock::Duration::zero()) ||
      from.size() != to.size())
    return;
  if (!clock) return;
  Track track{property, std::move(from), std::move(to), animation, clock, clock->now(), 0,
              {},       nullptr};
  track.id = running_->nextId++;
  track.activity = std::make_unique<AnimationActivity>();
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
      return std::nullopt;
    }
    const auto elapsed = clock->now() - track.start;
    // Over, though its scheduled end has not run yet.
    if (track.animation.isOver(elapsed)) return std::nullopt;
    const double progress = track.animation.progress(elapsed);
    Values values(track.from.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = track.from[i] + (track.to[i] - track.from[i]) * progress;
    return values;
  }
  return std::nullopt;
}

bool AnimationTracks::isAnimating(int property) const {
  return current(property).has_value();
}

void animateChange(std::unique_ptr<AnimationTracks>& tracks, int property,
                   AnimationTracks::Values before, AnimationTracks::Values after,
                   const std::optional<Animation>& animation, std::shared_ptr<Clock> clock) {
  if (before == after) return;
  if (!animation || before.size() != after.size()) {
    if (tracks) tracks->stop(property);
    return;
  }
  if (!tracks) tracks = std::make_unique<AnimationTracks>();
  auto from = tracks->current(property).value_or(std::move(before));
  tracks->animate(property, std::move(from), std::move(after), *animation, std::move(clock));
}

AnimationTracks::Values trackValues(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

Rect trackRect(const AnimationTracks::Values& values) {
  if (values.size() != 4) return {};
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace platform::ui
