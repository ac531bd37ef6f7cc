#include "Core/assembly/wrapped_callbacks.h"

#include <atomic>
#include <utility>

#include "Core/analytics/default_logger.h"
#include "Core/foundation/error_description.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/transition_coordinator.h"
#include "public-api/user_action.h"

namespace core {

using platform::ui::controllers::TransitionCoordinator;
using platform::ui::controllers::ViewController;

RunLog::RunLog() : logger_(std::make_shared<DefaultLogger>(LoggerLabel::core, nullptr)) {}

std::shared_ptr<const Logging> RunLog::logger() const {
  return logger_.withLock([](const auto& logger) { return logger; });
}

void RunLog::setLogger(std::shared_ptr<const Logging> logger) {
  logger_.withLock([&](auto& stored) { stored = std::move(logger); });
}

namespace {

template <class Closure, class Argument>
void callIntegrator(const Closure& closure, const Argument& argument, const RunLog& runLog,
                    const char* name) {
  if (!closure) return;
  try {
    closure(argument);
  } catch (...) {
    const auto type = qualifiedTypeName(std::current_exception());
    runLog.logger()->error(
        [&] { return std::string("The integrator's ") + name + " threw " + type; });
  }
}

void dismissIfAlive(const std::weak_ptr<ViewController>& root) {
  if (auto alive = root.lock()) dismissSDK(std::move(alive));
}

}  // namespace

std::shared_ptr<const portica::Callbacks> wrapCallbacks(
    std::shared_ptr<const portica::Callbacks> callbacks,
    std::shared_ptr<ViewController> rootViewController, std::shared_ptr<const RunLog> runLog) {
  // A run ends once: an outcome that follows the first one (a run stopped
  // as it ended of its own) reaches nobody.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  // Held weakly: the callbacks stay registered until the next run, and an
  // ended run's screen must not live that long. While it is shown its
  // presenter holds it.
  auto root = std::weak_ptr<ViewController>(rootViewController);
  auto onComplete = [callbacks, root, runLog,
                     ended](const portica::Callbacks::CaptureResults& results) {
    if (ended->exchange(true)) return;
    dismissIfAlive(root);
    callIntegrator(callbacks->onComplete(), results, *runLog, "onComplete");
  };
  auto onError = [callbacks, root, runLog, ended](const portica::IdvError& error) {
    if (ended->exchange(true)) return;
    dismissIfAlive(root);
    callIntegrator(callbacks->onError(), error, *runLog, "onError");
  };
  auto onUserExit = [callbacks, root, runLog, ended](portica::UserAction action) {
    if (ended->exchange(true)) return;
    dismissIfAlive(root);
    callIntegrator(callbacks->onUserExit(), action, *runLog, "onUserExit");
  };
  return std::make_shared<const portica::Callbacks>(
      std::move(onComplete), std::move(onError), std::move(onUserExit), callbacks->onMedia(),
      callbacks->onAnalytics(), callbacks->biometricsTokenHandler());
}

void dismissSDK(std::shared_ptr<ViewController> rootViewController) {
  platform::mainQueue()->async(
      [rootViewController] { dismissRootContainer(rootViewController, true); });
}

void tellRunLeft(std::shared_ptr<const portica::Callbacks> callbacks) {
  platform::mainQueue()->async([callbacks = std::move(callbacks)] {
    callbacks->onUserExit()(portica::UserAction::userExit);
  });
}

void dismissRootContainer(const std::shared_ptr<ViewController>& rootViewController,
                          bool animated) {
  // A run that failed at once ends while its root container still slides
  // in, and a dismissal then would be refused. Nobody waits for the screen of
  // an ended run: its slide in ends at once, so it is already leaving when
  // the integrator shows a screen of its own. Only a slide the user drives
  // is waited for.
  if (rootViewController->isBeingPresented() && !rootViewController->finishTransition()) {
    const auto coordinator = rootViewController->transitionCoordinator();
    if (coordinator && coordinator->animateAlongsideTransition(
                           nullptr, [rootViewController, animated](const TransitionCoordinator&) {
                             platform::mainQueue()->async([rootViewController, animated] {
                               dismissRootContainer(rootViewController, animated);
                             });
                           })) {
      return;
    }
  }
  // Whatever the kit presented inside its screen (an alert, a modal, a
  // screen on the root itself) goes at once with it, in this turn.
  rootViewController->dismissFromPresenter(animated);
}

}  // namespace core
