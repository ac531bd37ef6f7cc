#pragma once
// The main loop of a verification: pulls instructions from the navigator,
// runs one module after another in the step's navigation controller on the
// root screen, builds and prefetches the executors of the next few announced
// steps on a small pool of threads, and reports the flow and each module to
// analytics. The run ends with exactly
// one of onComplete, onUserExit or onError, or by throwing the IdvError that
// start-up hands to onError.
//
// start() blocks; call it off the main thread, which it only visits to make
// and show navigation controllers. A stop request ends every wait of the run
// (stream, navigator, executors, main-queue hops, prefetches); a stopped run
// calls no callback and throws nothing. Make it with std::make_shared: back
// navigation and prefetches refer to it weakly.

#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/analytics/analytics_app_state_observer.h"
#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/analytics/flow_state_reason.h"
#include "Core/analytics/logging.h"
#include "Core/camera/file_path_helper.h"
#include "Core/foundation/current_module_info_provider.h"
#include "Core/foundation/locked.h"
#include "Core/network/sdk_config_response.h"
#include "Core/runtime/capture_running.h"
#include "Core/runtime/module_executor_cache.h"
#include "Core/runtime/module_factory.h"
#include "Core/runtime/navigating.h"
#include "Core/runtime/prefetch_pool.h"
#include "Core/runtime/root_container_view_controller.h"
#include "analytics-events/module_info.h"
#include "public-api/callbacks.h"
#include "public-api/sdk_parameters.h"

namespace core {

class CaptureRun final : public CaptureRunning, public std::enable_shared_from_this<CaptureRun> {
 public:
  struct Dependencies {
    std::shared_ptr<Navigating> navigator;
    std::shared_ptr<ModuleFactory> moduleFactory;
    std::shared_ptr<const Logging> logger;
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker;
    // Kept with the run; the loop does not read it.
    std::shared_ptr<const portica::SdkParameters> sdkParameters;
    std::shared_ptr<const portica::Callbacks> callbacks;
    std::shared_ptr<RootContainerViewController> rootContainerViewController;
    SDKConfigResponse sdkConfig;
    // Held so that life-cycle changes are reported while the run exists.
    std::shared_ptr<AnalyticsAppStateObserver> analyticsAppStateObserver;
    std::shared_ptr<CurrentModuleInfoProviding> currentModuleInfoProvider;
    // A new, empty cache per run.
    std::shared_ptr<ModuleExecutorCaching> moduleExecutorCache;
    // Kept with the run; the loop does not read it.
    std::optional<std::string> workflowRunID;
    std::shared_ptr<const FilePathHelping> filePathHelper;
  };

  // Takes the navigator's provisional client configuration.
  explicit CaptureRun(Dependencies dependencies);
  // Stops the prefetches still running and waits for them.
  ~CaptureRun() override;

  // Removes leftover capture media before and after the flow, whichever way
  // it ends.
  void start(std::stop_token stopToken) override;

  // The provisional configuration, then initialize's.
  portica::ClientConfiguration clientConfiguration() const;

 private:
  enum class StepOutcome { proceed, ended };

  StepOutcome runModule(const Instruction& instruction, std::stop_token stopToken);
  // On the main queue: a navigation controller whose pops are reported as
  // back navigation of `instruction`'s module.
  std::shared_ptr<CorvaneNavigationController> makeStepController(const Instruction& instruction,
                                                                  std::stop_token stopToken);
  void prefetchExecutors(const std::vector<Instruction>& instructions,
                         const std::shared_ptr<CorvaneNavigationController>& navigationController);
  void prefetch(const Instruction& instruction);
  // Runs the instruction's prefetch here when it is still queued: the step's
  // turn came before a prefetch thread took it up.
  void prefetchIfQueued(const Instruction& instruction, std::stop_token stopToken);

  // What a module's result means for the flow: ended once onUserExit or
  // onError was called (or would have been, for a stopped run).
  StepOutcome handleResult(const ExecutionResult& result, const portica::Module& module,
                           eventline::ModuleInfo::Variant variant, const std::string& instructionID,
                           const JSON& configuration, std::stop_token stopToken);
  StepOutcome interrupted(std::exception_ptr error, const eventline::ModuleInfo& moduleInfo,
                          std::stop_token stopToken);
  // Logs the error and calls onError with its public form.
  void fail(std::exception_ptr error, std::stop_token stopToken);
  void trackFlowError(std::exception_ptr error, FlowStateReason::Error reason) const;
  // The failure paths at the end of start(): tracks the error and throws
  // its public form, or ends through onUserExit for a denied consent.
  void endWithFailure(std::exception_ptr error, std::stop_token stopToken);
  void showLoading(std::stop_token stopToken);

  Dependencies dependencies_;
  mutable Locked<portica::ClientConfiguration> clientConfiguration_;
  // Stopped on the run's stop request and on release.
  PrefetchPool prefetches_;
};

}  // namespace core
