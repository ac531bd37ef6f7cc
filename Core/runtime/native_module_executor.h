#pragma once
// Runs one native capture module for one instruction: gives it a navigation
// middleware on the step's navigation controller, the translation source, a
// media callback and the run's analytics tracker, lets it prefetch (once), asks whether it wants to
// run, lets it set its root view on the main queue and waits for its result. Made with
// std::make_shared (the exit action refers to it weakly). Its operations are called off the main
// thread and end on a stop request.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

#include "Core/analytics/logging.h"
#include "Core/runtime/media_callback_handling.h"
#include "Core/runtime/module_executing.h"
#include "Core/runtime/sdk_capture_module_protocol.h"
#include "public-api/theme.h"

namespace platform {
template <class T>
class Continuation;
}  // namespace platform

namespace core {

class AnalyticsTrackerProtocol;
class CorvaneNavigationController;
class I18NProtocol;
class NavigationMiddleware;

class NativeModuleExecutor final : public ModuleExecuting,
                                   public std::enable_shared_from_this<NativeModuleExecutor> {
 public:
  NativeModuleExecutor(std::shared_ptr<const Logging> logger,
                       std::shared_ptr<CorvaneNavigationController> moduleNavigationController,
                       std::shared_ptr<I18NProtocol> i18n,
                       std::shared_ptr<SDKCaptureModuleProtocol> captureModule,
                       std::optional<portica::Theme> theme, bool showExitButton,
                       std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler,
                       std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker = nullptr);
  ~NativeModuleExecutor() override;

  ModuleVariant variant() const override { return ModuleVariant::native; }
  // Bootstraps and prefetches the module the first time; every call, with
  // any instruction, waits for that first one and sees its outcome.
  void prefetch(const Instruction& instruction, std::stop_token stopToken) override;
  // Makes the navigation middleware on first use and bootstraps the module.
  void bootstrapModule(const Instruction& instruction, std::stop_token stopToken);
  // A failed prefetch is logged as a warning and the module runs anyway.
  ExecutionResult execute(const Instruction& instruction, std::stop_token stopToken) override;
  void cleanup() override;

 private:
  std::function<void()> exitAction();

  const std::shared_ptr<const Logging> logger_;
  const std::shared_ptr<SDKCaptureModuleProtocol> captureModule_;
  const std::shared_ptr<CorvaneNavigationController> moduleNavigationController_;
  const std::shared_ptr<I18NProtocol> i18n_;
  const std::optional<portica::Theme> theme_;
  const bool showExitButton_;
  const std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler_;
  const std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker_;

  std::mutex mutex_;
  // The outcome of the one prefetch; its first caller does the work.
  std::shared_ptr<platform::Continuation<void>> prefetchTask_;
  // Made and used on the main queue.
  std::shared_ptr<NavigationMiddleware> navigationMiddleware_;
};

}  // namespace core
