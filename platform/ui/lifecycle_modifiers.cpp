// Identity, appear and disappear, change handlers, preferences, tasks,
// timers and animations.

#include <atomic>
#include <cmath>

#include "platform/dispatch/cancellation_error.h"
#include "platform/ui/modifier.h"
#include "platform/ui/preference_modifiers.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

// Wraps a view so that its node reacts to identity, lifecycle, value changes, time or animation.
// The modifiers are held as const and keep only configuration; what must last from one evaluation
// to the next sits in the node's retained data, one struct type per modifier. Evaluation compares
// the new value with the retained one, then hands the content on through Modifier::evaluate.
// Appear and disappear start and stop tasks and timers. Change and disappear callbacks are queued
// with afterUpdate, while an appear callback runs on the spot.
class IdModifier final : public Modifier {
 public:
  IdModifier(View content, std::string id) : Modifier(std::move(content)), id_(std::move(id)) {}
  std::string typeName() const override { return "Id"; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    // Empty on the node's first evaluation, so the first id removes nothing; going from "a" to "b"
    // does.
    auto& current = node.retained<std::optional<std::string>>();
    // Another id is another view: everything below starts over.
    if (current && *current != id_) evaluation.removeChildren(node);
    current = id_;
    Modifier::evaluate(node, evaluation);
  }

 private:
  std::string id_;
};

class AppearModifier final : public Modifier {
 public:
  AppearModifier(View content, std::function<void()> onAppear, std::function<void()> onDisappear)
      : Modifier(std::move(content)),
        onAppear_(std::move(onAppear)),
        onDisappear_(std::move(onDisappear)) {}
  // onDisappear() passes an empty onAppear_, which is how the two uses of this class are told
  // apart.
  std::string typeName() const override { return onAppear_ ? "OnAppear" : "OnDisappear"; }
  void appear(Node& /*node*/) const override {
    if (onAppear_) onAppear_();
  }
  void disappear(Node& node) const override {
    if (onDisappear_) node.tree().afterUpdate(onDisappear_);
  }

 private:
  std::function<void()> onAppear_;
  std::function<void()> onDisappear_;
};

// The optional separates "not evaluated yet" from a stored std::any, which may itself be empty.
struct LastValue {
  std::optional<std::any> value;
};

class OnChangeModifier final : public Modifier {
 public:
  OnChangeModifier(View content, std::any value,
                   std::function<bool(const std::any&, const std::any&)> equal,
                   std::function<void(const std::any&, const std::any&)> action)
      : Modifier(std::move(content)),
        value_(std::move(value)),
        equal_(std::move(equal)),
        action_(std::move(action)) {}
  std::string typeName() const override { return "OnChange"; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    auto& last = node.retained<LastValue>();
    // The first evaluation only records the value. With values 1, 1, 2 in turn the action is
    // queued once, as action(1, 2).
    if (last.value && !equal_(*last.value, value_)) {
      // The lambda owns its copies: last.value is overwritten just below, and this modifier may be
      // gone by the time the queue runs.
      node.tree().afterUpdate(
          [action = action_, old = *last.value, now = value_] { action(old, now); });
    }
    last.value = value_;
    Modifier::evaluate(node, evaluation);
  }

 private:
  std::any value_;
  std::function<bool(const std::any&, const std::any&)> equal_;
  std::function<void(const std::any&, const std::any&)> action_;
};

struct RunningTask {
  std::unique_ptr<platform::Task<void>> task;
  // Shared by the node and the running body, so either may go first. It turns true when the body
  // has ended.
  std::shared_ptr<std::atomic<bool>> finished;
};

class TaskModifier final : public Modifier {
 public:
  TaskModifier(View content, std::function<void(Clock&, std::stop_token)> body)
      : Modifier(std::move(content)), body_(std::move(body)) {}
  std::string typeName() const override { return "Task"; }
  void appear(Node& node) const override {
    auto& running = node.retained<RunningTask>();
    // A new flag for each appearance: an earlier run that is still winding down sets its own flag,
    // not this one.
    running.finished = std::make_shared<std::atomic<bool>>(false);
    // The lambda captures the body, the clock and the flag by value, so a run that outlasts the
    // node touches neither the node nor this modifier.
    running.task = std::make_unique<platform::Task<void>>(
        [body = body_, clock = node.tree().sharedClock(),
         finished = running.finished](std::stop_token stopToken) {
          // Setting the flag in a destructor covers a normal return and a cancelled body alike.
          struct Done {
            std::atomic<bool>& finished;
            ~Done() { finished = true; }
          } done{*finished};
          // Only a cancellation is swallowed; other exceptions pass on out of the lambda.
          try {
            body(*clock, stopToken);
          } catch (const CancellationError&) {
            // Stopped because the view went: the expected way out.
          }
        });
  }
  void disappear(Node& node) const override {
    auto& running = node.retained<RunningTask>();
    if (!running.task) return;
    // Asks the body to stop before ownership moves to the tree, which gets the flag along with the
    // task to tell when the body has ended.
    running.task->cancel();
    node.tree().retire(std::move(running.task), running.finished);
  }

 private:
  std::function<void(Clock&, std::stop_token)> body_;
};

// Fires every interval until stopped; each firing schedules the next.
struct Repeater : std::enable_shared_from_this<Repeater> {
  Clock& clock;
  Clock::Duration interval;
  std::function<void()> action;
  std::shared_ptr<ScheduledWork> next;
  bool stopped = false;

  Repeater(Clock& clock, Clock::Duration interval, std::function<void()> action)
      : clock(clock), interval(interval), action(std::move(action)) {}
  void arm() {
    // The work holds the repeater weakly, so a pending firing does not keep it alive.
    // weak_from_this needs a shared_ptr owner to exist already, so arm cannot be called from the
    // constructor.
    next = clock.schedule(interval, [weak = weak_from_this()] {
      auto self = weak.lock();
      if (!self || self->stopped) return;
      self->action();
      // Checked again because the action itself may have led to stop(). Re-arming after the action
      // adds its running time to the period: on a wall clock, a 100 ms interval and a 30 ms action
      // start about 130 ms apart.
      if (!self->stopped) self->arm();
    });
  }
  void stop() {
    // The flag matters when stop() is called from within the action: next is then the work already
    // running, and cancelling that would not prevent the re-arm.
    stopped = true;
    if (next) next->cancel();
  }
};

// The lasting owner of the repeater: once this is dropped, the weak pointer in the pending work
// finds nothing and the firing ends.
struct RunningTimer {
  std::shared_ptr<Repeater> repeater;
};

class TimerModifier final : public Modifier {
 public:
  TimerModifier(View content, Clock::Duration interval, std::function<void()> action)
      : Modifier(std::move(content)), interval_(interval), action_(std::move(action)) {}
  std::string typeName() const override { return "Timer"; }
  void appear(Node& node) const override {
    auto& running = node.retained<RunningTimer>();
    // Each appearance makes a new repeater, since a stopped one stays stopped. It takes its own
    // copy of the interval and the action.
    running.repeater = std::make_shared<Repeater>(node.tree().clock(), interval_, action_);
    running.repeater->arm();
  }
  void disappear(Node& node) const override {
    auto& running = node.retained<RunningTimer>();
    if (running.repeater) running.repeater->stop();
  }

 private:
  Clock::Duration interval_;
  std::function<void()> action_;
};

class AnimationModifier final : public Modifier {
 public:
  AnimationModifier(View content, Animation animation, std::any value,
                    std::function<bool(const std::any&, const std::any&)> equal)
      : Modifier(std::move(content)),
        animation_(animation),
        value_(std::move(value)),
        equal_(std::move(equal)) {}
  std::string typeName() const override { return "Animation"; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    auto& last = node.retained<LastValue>();
    // False on the first evaluation, so a view does not animate from a value it never had.
    const bool changed = last.value && !equal_(*last.value, value_);
    last.value = value_;
    // An unchanged value leaves evaluation.animation alone, so the content still follows an
    // animation set further out.
    if (!changed) {
      Modifier::evaluate(node, evaluation);
      return;
    }
    node.tree().recordAnimation(animation_, {});
    // Put back after the content is evaluated, so this animation covers only the content and not
    // what is evaluated next. Inside the content, a nested modifier whose value changed overrides
    // it in the same way.
    const auto outer = evaluation.animation;
    evaluation.animation = animation_;
    Modifier::evaluate(node, evaluation);
    evaluation.animation = outer;
  }

 private:
  Animation animation_;
  std::any value_;
  std::function<bool(const std::any&, const std::any&)> equal_;
};

}  // namespace

View View::idView(std::string id) const {
  return modified<IdModifier>(*this, std::move(id));
}

View View::onAppear(std::function<void()> action) const {
  return modified<AppearModifier>(*this, std::move(action), std::function<void()>());
}

View View::onDisappear(std::function<void()> action) const {
  return modified<AppearModifier>(*this, std::function<void()>(), std::move(action));
}

View View::onChangeView(std::any value, std::function<bool(const std::any&, const std::any&)> equal,
                        std::function<void(const std::any&, const std::any&)> action) const {
  return modified<OnChangeModifier>(*this, std::move(value), std::move(equal), std::move(action));
}

View View::preferenceView(const PreferenceKeyInfo& key, std::any value) const {
  return modified<PreferenceModifier>(*this, key, std::move(value));
}

View View::onPreferenceChangeView(const PreferenceKeyInfo& key,
                                  std::function<void(const std::any&)> action) const {
  return modified<OnPreferenceChangeModifier>(*this, key, std::move(action));
}

View View::task(std::function<void(std::stop_token)> body) const {
  // Drops the clock and goes through the other overload, so both forms end in the same
  // TaskModifier.
  return task([body = std::move(body)](Clock&, std::stop_token stopToken) { body(stopToken); });
}

View View::task(std::function<void(Clock&, std::stop_token)> body) const {
  return modified<TaskModifier>(*this, std::move(body));
}

// Intervals are raised to at least 1 ms: 200 microseconds, zero and negative values all become 1
// ms.
View View::onTimer(std::chrono::nanoseconds interval, std::function<void()> action) const {
  // A timer faster than a millisecond would keep the clock from advancing.
  return modified<TimerModifier>(
      *this, std::max<Clock::Duration>(interval, std::chrono::milliseconds(1)), std::move(action));
}

View View::animationView(const Animation& animation, std::any value,
                         std::function<bool(const std::any&, const std::any&)> equal) const {
  return modified<AnimationModifier>(*this, animation, std::move(value), std::move(equal));
}

}  // namespace platform::ui
