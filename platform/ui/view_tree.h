#pragma once
// A tree of evaluated views: the root of a screen. It keeps the nodes (and
// their state) across updates, lays them out at its size and runs the
// handlers views register (appear, disappear, change, preferences, tasks,
// timers, animations).
//
// When bodies run: a body runs when its view first appears, and again in each
// update in which it, or a component above it, was invalidated (its state was
// written with a new value, or an object it observes announced a change), once
// per update whatever the number of writes. Evaluating a component evaluates
// everything below it again; views beside or above it are not evaluated. A
// tree updates on the main queue soon after an invalidation; tests call
// update() themselves (the inspector does after each action).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dispatch/task.h"
#include "platform/ui/animation.h"
#include "platform/ui/clock.h"
#include "platform/ui/environment_values.h"
#include "platform/ui/geometry.h"
#include "platform/ui/node.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/text/text_measurer.h"
#include "platform/ui/view.h"

namespace platform::ui {

class Evaluation;

// An animation in progress: what changed under it and when it ends.
struct ActiveAnimation {
  Animation animation;
  Clock::Duration start;
  // Absent: it repeats forever.
  std::optional<Clock::Duration> end;
};

class ViewTree : public std::enable_shared_from_this<ViewTree> {
 public:
  struct Options {
    Size size{390, 844};
    EdgeInsets safeAreaInsets;
    // Required.
    std::shared_ptr<const TextMeasurer> measurer;
    // Absent: the main loop's clock.
    std::shared_ptr<Clock> clock;
    // What the root sees.
    EnvironmentValues environment;
  };

  // Makes the tree and runs its first update.
  static std::shared_ptr<ViewTree> make(View root, Options options);
  ~ViewTree();
  ViewTree(const ViewTree&) = delete;
  ViewTree& operator=(const ViewTree&) = delete;

  // Evaluates what was invalidated, lays out and runs the handlers that this
  // queued, again until nothing is left. A handler that keeps invalidating
  // (a preference cycle) is cut off after 16 rounds: the rest waits for the
  // next update and hitRoundLimit() tells.
  void update();
  bool needsUpdate() const;
  bool hitRoundLimit() const { return hitRoundLimit_; }

  // The size the root takes for the offer, after an update; the tree's own
  // layout does not change (a hosting controller's fitting size).
  Size sizeThatFits(ProposedSize proposal);

  void setRoot(View root);
  void setSize(Size size);
  void setSafeAreaInsets(EdgeInsets insets);
  void setEnvironment(EnvironmentValues environment);
  // Where the screen reader's focus is (see accessibility.h); nullptr: nowhere.
  const Node* accessibilityFocus() const { return focus_ ? focus_->node : nullptr; }
  void setAccessibilityFocus(const Node* node) { focus_ = node ? node->link() : nullptr; }
  // The text field that takes typing; nullptr: none.
  Node* keyboardFocus() const { return keyboardFocus_ ? keyboardFocus_->node : nullptr; }
  void setKeyboardFocus(const Node* node) { keyboardFocus_ = node ? node->link() : nullptr; }
  // Lays out again at the next update (after a scroll, say).
  void setNeedsLayout();
  // Removes every view: their disappear handlers run and their tasks stop.
  void clear();

  Node* root() const { return root_.get(); }
  Size size() const { return size_; }
  EdgeInsets safeAreaInsets() const { return safeAreaInsets_; }
  const EnvironmentValues& environment() const { return environment_; }
  Clock& clock() const { return *clock_; }
  const std::shared_ptr<Clock>& sharedClock() const { return clock_; }
  const TextMeasurer& measurer() const { return *measurer_; }
  // The animations that have not ended yet, oldest first.
  std::vector<ActiveAnimation> activeAnimations() const;
  // Where an area of the tree (in its coordinates; absent: somewhere in it)
  // shows its animations: the window its host is in while nothing hides or
  // covers the area there (see View::showingWindow), else none. Its host
  // tells (a hosting view); in no window until then.
  using AreaPlace = std::function<const void*(const std::optional<Rect>& area)>;
  void setAnimationPlace(AreaPlace place) { animationPlace_ = std::move(place); }
  const void* animationWindow(const std::optional<Rect>& area = std::nullopt) const {
    return animationPlace_ ? animationPlace_(area) : nullptr;
  }

  // For view implementations.
  void invalidate(const std::shared_ptr<NodeLink>& link);
  // Runs after the current update's evaluation and layout, in order.
  void afterUpdate(std::function<void()> action);
  // A node that appeared; its view's appear() runs after layout.
  void mounted(Node& node);
  // A task cancelled when its view disappeared; joined later, off the
  // evaluation, so that a body still finishing never blocks it.
  void retire(std::unique_ptr<platform::Task<void>> task,
              std::shared_ptr<std::atomic<bool>> finished);
  // Records an animation of the current update; `completion` runs when it ends.
  void recordAnimation(const Animation& animation, std::function<void()> completion);
  std::uint64_t layoutGeneration() const { return layoutGeneration_; }
  // The first animation recorded in the current round of an update: layout
  // changes of views not evaluated under an animation of their own take it.
  const std::optional<Animation>& updateAnimation() const { return updateAnimation_; }

 private:
  explicit ViewTree(View root, Options options);
  void scheduleUpdate();
  void runRound();
  void layout(Evaluation& evaluation);
  void runPreferenceHandlers();
  void replaceRoot(Evaluation& evaluation);
  void endAnimation(std::uint64_t id);

  struct Invalidation {
    std::shared_ptr<NodeLink> link;
    std::optional<Animation> animation;
    std::shared_ptr<std::function<void()>> completion;
  };
  struct RetiredTask {
    std::unique_ptr<platform::Task<void>> task;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  struct Recorded {
    std::uint64_t id;
    ActiveAnimation active;
    std::function<void()> completion;
  };

  View rootView_;
  std::unique_ptr<Node> root_;
  bool rootChanged_ = true;
  bool layoutNeeded_ = true;
  Size size_;
  EdgeInsets safeAreaInsets_;
  EnvironmentValues environment_;
  std::shared_ptr<const TextMeasurer> measurer_;
  std::shared_ptr<Clock> clock_;
  AreaPlace animationPlace_;

  std::shared_ptr<NodeLink> focus_;
  std::shared_ptr<NodeLink> keyboardFocus_;
  std::vector<Invalidation> invalidations_;
  std::vector<std::function<void()>> afterUpdate_;
  std::vector<std::shared_ptr<NodeLink>> appeared_;
  std::vector<RetiredTask> retired_;
  std::vector<Recorded> animations_;
  std::uint64_t nextAnimationId_ = 1;
  std::optional<Animation> updateAnimation_;
  std::uint64_t pass_ = 0;
  std::uint64_t layoutGeneration_ = 0;
  bool updating_ = false;
  bool updateScheduled_ = false;
  bool hitRoundLimit_ = false;
};

}  // namespace platform::ui
