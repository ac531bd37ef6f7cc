#pragma once
// The run's callbacks as start-up registers them: onComplete, onError and
// onUserExit first submit the dismissal of the kit's user interface to the
// main queue, then call the integrator's closure at once on the same thread
// (so on the main thread it returns before the dismissal begins). Only the
// first of the three is heard: a run ends once. They hold the root
// container weakly (they stay registered until the next run). The other
// members pass through unchanged.

#include <memory>

#include "Core/analytics/logging.h"
#include "Core/foundation/locked.h"
#include "platform/ui/controllers/view_controller.h"
#include "public-api/callbacks.h"

namespace core {

// Where the wrappers log what the integrator's closures throw: a logger
// without a printer until the run's own logger is known.
class RunLog {
 public:
  RunLog();
  std::shared_ptr<const Logging> logger() const;
  void setLogger(std::shared_ptr<const Logging> logger);

 private:
  mutable Locked<std::shared_ptr<const Logging>> logger_;
};

// An exception thrown by an integrator's closure is caught and logged (its
// type only, never its text), so it cannot end the run a second time.
std::shared_ptr<const portica::Callbacks> wrapCallbacks(
    std::shared_ptr<const portica::Callbacks> callbacks,
    std::shared_ptr<platform::ui::controllers::ViewController> rootViewController,
    std::shared_ptr<const RunLog> runLog);

// Submits dismissRootContainer(rootViewController, animated) to the main
// queue and returns.
void dismissSDK(std::shared_ptr<platform::ui::controllers::ViewController> rootViewController);

// The run's host hears that the person left it (onUserExit with
// userExit), on a later turn of the main queue: its window or its screen
// went, or a new start stopped it.
void tellRunLeft(std::shared_ptr<const portica::Callbacks> callbacks);

// The root container is dismissed by its presenter with the given
// animation, in this turn; whatever it and the screens inside it present
// goes at once.
void dismissRootContainer(
    const std::shared_ptr<platform::ui::controllers::ViewController>& rootViewController,
    bool animated);

}  // namespace core
