#include "Core/runtime/native_module_executor.h"

#include <exception>
#include <utility>

#include "Core/configuration/i18n.h"
#include "Core/foundation/main_queue_hop.h"
#include "Core/runtime/navigation_middleware.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/continuation.h"
#include "platform/dispatch/main_queue.h"

namespace core {

NativeModuleExecutor::NativeModuleExecutor(
    std::shared_ptr<const Logging> logger,
    std::shared_ptr<CorvaneNavigationController> moduleNavigationController,
    std::shared_ptr<I18NProtocol> i18n, std::shared_ptr<SDKCaptureModuleProtocol> captureModule,
    std::optional<portica::Theme> theme, bool showExitButton,
    std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler,
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker)
    : logger_(std::move(logger)),
      captureModule_(std::move(captureModule)),
      moduleNavigationController_(std::move(moduleNavigationController)),
      i18n_(std::move(i18n)),
      theme_(std::move(theme)),
      showExitButton_(showExitButton),
      mediaCallbackHandler_(std::move(mediaCallbackHandler)),
      analyticsTracker_(std::move(analyticsTracker)) {}

NativeModuleExecutor::~NativeModuleExecutor() {
  // The module outlives the step (its host keeps it): it lets go of what
  // this executor handed it. That and the middleware hold controllers,
  // which belong to the main thread: they are let go there.
  auto release = [module = captureModule_, middleware = std::move(navigationMiddleware_)] {
    if (middleware) module->releaseStep(*middleware);
  };
  if (platform::MainQueue::isMainThread()) {
    release();
  } else {
    platform::mainQueue()->async(std::move(release));
  }
}

void NativeModuleExecutor::prefetch(const Instruction& instruction, std::stop_token stopToken) {
  std::shared_ptr<platform::Continuation<void>> task;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (!prefetchTask_) {
      prefetchTask_ = std::make_shared<platform::Continuation<void>>();
      first = true;
    }
    task = prefetchTask_;
  }
  if (first) {
    try {
      bootstrapModule(instruction, stopToken);
      captureModule_->prefetch(instruction, stopToken);
      task->resume();
    } catch (...) {
      task->resume(std::current_exception());
    }
  }
  // A void continuation keeps its outcome for every later wait.
  task->wait(std::move(stopToken));
}

void NativeModuleExecutor::bootstrapModule(const Instruction& instruction,
                                           std::stop_token stopToken) {
  // On the main queue: the middleware is made there, and modules may build
  // what their screens need while they are bootstrapped.
  onMainQueue(stopToken, [&] {
    std::shared_ptr<NavigationMiddleware> middleware;
    {
      std::lock_guard lock(mutex_);
      middleware = navigationMiddleware_;
    }
    if (!middleware) {
      middleware = std::make_shared<NavigationMiddleware>(moduleNavigationController_, theme_,
                                                          showExitButton_, exitAction());
      std::lock_guard lock(mutex_);
      navigationMiddleware_ = middleware;
    }
    captureModule_->setAnalyticsTracker(analyticsTracker_);
    captureModule_->bootstrap(instruction, std::move(middleware), i18n_,
                              [handler = mediaCallbackHandler_](const portica::MediaResult& media) {
                                handler->handleMedia(media);
                              });
  });
}

std::function<void()> NativeModuleExecutor::exitAction() {
  // Holds the executor weakly: an exit after the step is gone does nothing.
  return [weak = weak_from_this()] {
    platform::mainQueue()->async([weak] {
      std::shared_ptr<SDKCaptureModuleProtocol> module;
      if (const auto self = weak.lock()) module = self->captureModule_;
      if (module) module->onExit();
    });
  };
}

ExecutionResult NativeModuleExecutor::execute(const Instruction& instruction,
                                              std::stop_token stopToken) {
  try {
    prefetch(instruction, stopToken);
  } catch (...) {
    if (stopToken.stop_requested()) throw platform::CancellationError();
    logger_->warning([&] { return "Prefetching failed for " + describe(instruction); });
  }
  bootstrapModule(instruction, stopToken);
  if (!captureModule_->shouldRun(stopToken)) return ExecutionResult::skip();
  onMainQueue(stopToken, [&] { captureModule_->setRootView(); });
  // Read here, off the main thread: the closure may wait for the navigator.
  const JSON input = instruction.input();
  return captureModule_->start(input, std::move(stopToken));
}

void NativeModuleExecutor::cleanup() {
  captureModule_->cleanup();
}

}  // namespace core
