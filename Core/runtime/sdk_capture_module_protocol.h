#pragma once
// How the kit drives a native capture module. Only classes implement it; the
// native module executor calls these in order: bootstrap and prefetch (ahead
// of the step), bootstrap again, shouldRun, setRootView, start. Blocking
// operations end on a stop request by throwing platform::CancellationError.

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Core/foundation/atomic_continuation.h"
#include "Core/foundation/execution_result.h"
#include "Core/foundation/json.h"
#include "Core/runtime/instruction.h"
#include "Core/runtime/root_view.h"
#include "public-api/media_result.h"

namespace core {

class AnalyticsTrackerProtocol;
class I18NProtocol;
class NavigationMiddlewareProtocol;

class SDKCaptureModuleProtocol {
 public:
  using OnMedia = std::function<void(const portica::MediaResult&)>;
  using ContinuationSetup = std::function<void(AtomicContinuation<ExecutionResult>&)>;

  virtual ~SDKCaptureModuleProtocol() = default;

  virtual bool shouldRun(std::stop_token stopToken) = 0;
  // On the main thread, from setRootView.
  virtual RootView rootView() = 0;
  // Runs on the main thread.
  virtual void setRootView() = 0;
  // On the main thread.
  virtual void bootstrap(const Instruction& instruction,
                         std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware,
                         std::shared_ptr<I18NProtocol> i18n, OnMedia onMedia) = 0;
  // On the main thread, before bootstrap: the run's analytics tracker, for
  // a module that reports events of its own. Ignored by default.
  virtual void setAnalyticsTracker(std::shared_ptr<const AnalyticsTrackerProtocol> /*tracker*/) {}
  // On the main thread, when the executor that bootstrapped the module with
  // `navigationMiddleware` is done: the module lets go of what that bootstrap
  // handed over (the middleware with the step's screens, the media callback,
  // the run's analytics tracker), unless a later bootstrap replaced it, so
  // a module the host keeps holds nothing of a run that ended. Ignored by
  // default.
  virtual void releaseStep(const NavigationMiddlewareProtocol& /*navigationMiddleware*/) {}
  virtual void prefetch(const Instruction& instruction,
                        const std::optional<std::string>& overriddenTranslationsModuleName,
                        std::stop_token stopToken) = 0;
  // Called off the main thread; waits until the module resumes its
  // continuation.
  virtual ExecutionResult start(const JSON& input, ContinuationSetup additionalContinuationSetup,
                                std::stop_token stopToken) = 0;
  virtual void cleanup() = 0;
  // On the main thread, when the user asks to leave the step.
  virtual void onExit() = 0;

  void prefetch(const Instruction& instruction, std::stop_token stopToken) {
    prefetch(instruction, std::nullopt, std::move(stopToken));
  }
  ExecutionResult start(const JSON& input, std::stop_token stopToken) {
    return start(input, nullptr, std::move(stopToken));
  }
};

}  // namespace core
