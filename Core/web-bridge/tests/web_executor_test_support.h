#pragma once
// A hosted step's stage for the executor tests: the step's navigation
// controller in a window, fixed permissions, recording doubles for the link
// opener, the biometric token store, media and analytics, and an executor
// whose builder makes page controllers. By default a controller has no page
// (its runner has no bridge address and no delegate): tests that need no
// page signal bootstrap themselves and call the delegate operations
// directly, on the main thread, as the runner would.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/configuration/permissions_managing.h"
#include "Core/foundation/system_url_opening.h"
#include "Core/runtime/media_callback_handler.h"
#include "Core/runtime/tests/runtime_test_support.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "Core/web-bridge/capture_sdk_config_provider.h"
#include "Core/web-bridge/capture_sdk_request_builder.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/capture_sdk_script_builder.h"
#include "Core/web-bridge/tests/bridge_test_support.h"
#include "Core/web-bridge/web_module_executor.h"
#include "Core/web-bridge/web_view_controller.h"
#include "Core/web-bridge/web_view_script_engine.h"
#include "platform/operation/tests/event_log.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/tests/window_test_support.h"
#include "public-api/idv_error.h"

namespace core::web_executor_testing {

using testing::Background;

// Camera and microphone answer as set; from any thread.
class FixedPermissions : public PermissionsManaging {
 public:
  std::atomic<PermissionAuthorisationStatus> camera = PermissionAuthorisationStatus::granted;
  std::atomic<PermissionAuthorisationStatus> microphone = PermissionAuthorisationStatus::granted;

  PermissionAuthorisationStatus permissionStatus(Permission permission) const override {
    if (permission == Permission::camera) return camera;
    if (permission == Permission::microphone) return microphone;
    return PermissionAuthorisationStatus::granted;
  }
  void request(Permission permission, std::function<void(bool)> onComplete) const override {
    onComplete(permissionStatus(permission) == PermissionAuthorisationStatus::granted);
  }
};

// What the page's side effects reached, in order: "onMedia <key> <bytes>",
// "open <url>".
using SideEffects = platform::testing::EventLog;

class RecordingURLOpener : public SystemURLOpening {
 public:
  explicit RecordingURLOpener(std::shared_ptr<SideEffects> effects)
      : effects_(std::move(effects)) {}
  void open(const platform::URL& url) override { effects_->add("open " + url.absoluteString()); }

 private:
  std::shared_ptr<SideEffects> effects_;
};

// Keeps what it is given; answers token requests only when told to.
class RecordingTokenHandler : public portica::BiometricsTokenHandler {
 public:
  using Completion = std::function<void(std::string)>;

  void onTokenRequested(const std::string& customerUserHash, Completion completion) override {
    std::lock_guard lock(mutex_);
    requested_.push_back(customerUserHash);
    completion_ = std::move(completion);
  }
  void onTokenGenerated(const std::string& customerUserHash,
                        const std::string& encryptedBiometricToken) override {
    std::lock_guard lock(mutex_);
    generated_.push_back(customerUserHash + " " + encryptedBiometricToken);
  }

  std::vector<std::string> requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
  }
  std::vector<std::string> generated() const {
    std::lock_guard lock(mutex_);
    return generated_;
  }
  Completion completion() const {
    std::lock_guard lock(mutex_);
    return completion_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> requested_;
  std::vector<std::string> generated_;
  Completion completion_;
};

// Keeps the web events it is handed, with the thread they came on.
class RecordingWebTracker : public AnalyticsTrackerProtocol {
 public:
  void track(const eventline::AnalyticsEvent&) const override {}
  void track(const UntypedMap& webEvent, const UntypedMap& context) const override {
    std::lock_guard lock(mutex_);
    events_.push_back({webEvent, context, platform::MainQueue::isMainThread()});
  }

  struct Tracked {
    UntypedMap event;
    UntypedMap context;
    bool onMainThread;
  };
  std::vector<Tracked> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Tracked> events_;
};

// The outcome of an execute call: the result as describeResult writes it, a
// public error as "<type>: <message>", any other error as its what().
inline std::string outcomeOf(Background<ExecutionResult>& run) {
  try {
    return testing::describeResult(run.get());
  } catch (const portica::IdvError& error) {
    return std::string(portica::caseName(error.type())) + ": " + error.message();
  } catch (const std::exception& error) {
    return error.what();
  }
}

// "<type>: <its fixed message>".
inline std::string withFixedMessage(portica::IdvErrorType type) {
  return std::string(portica::caseName(type)) + ": " +
         portica::IdvError(type, std::nullopt, platform::UUID()).message();
}

class WebExecutorStage : public platform::ui::controllers::testing::WindowTest {
 protected:
  using Executor = std::shared_ptr<WebModuleExecutor>;

  // A controller with no page: its runner has no bridge address and tells
  // nobody that the web context failed.
  std::shared_ptr<WebViewController> pagelessController(
      const WebViewControllerParameters& parameters) {
    auto runner = CaptureSDKRunner::make(
        logger, std::make_shared<CaptureSDKRequestBuilder>(logger, ""),
        std::make_shared<CaptureSDKConfigProvider>(), std::nullopt, std::nullopt,
        std::make_shared<WebViewScriptEngine>(logger, std::make_shared<CaptureSDKScriptBuilder>()));
    return std::make_shared<WebViewController>(
        std::move(runner), parameters.configurationParameters, permissions, std::nullopt, logger);
  }

  WebModuleViewControllerBuilder builder() {
    return [this](const WebViewControllerParameters& parameters) {
      {
        std::lock_guard lock(buildsMutex_);
        built_.push_back(parameters.configurationParameters);
      }
      return makeController ? makeController(parameters) : pagelessController(parameters);
    };
  }
  std::vector<WebViewConfigurationParameters> built() const {
    std::lock_guard lock(buildsMutex_);
    return built_;
  }

  Executor makeExecutor(std::optional<std::string> workflowRunID = std::nullopt) {
    return std::make_shared<WebModuleExecutor>(
        logger, navigation, builder(), std::move(workflowRunID), std::nullopt, i18n, tracker,
        permissions,
        std::make_shared<MediaCallbackHandler>(
            mediaTracker, "document",
            [effects = effects](const portica::MediaResult& media) {
              effects->add("onMedia " + media.key() + " " +
                           std::to_string(media.mediaFile().fileData.size()));
            }),
        tokens, opener);
  }

  static std::unique_ptr<Background<ExecutionResult>> execute(Executor executor,
                                                              Instruction instruction) {
    return std::make_unique<Background<ExecutionResult>>(
        [executor = std::move(executor), instruction = std::move(instruction)](
            std::stop_token stopToken) { return executor->execute(instruction, stopToken); });
  }

  // An executor whose module runs: bootstrap signalled before the wait (it
  // is kept for it), the page shown as the step's root screen.
  std::unique_ptr<Background<ExecutionResult>> runModule(const Executor& executor) {
    executor->didFinishBootstrapping();
    auto run = execute(executor, testing::instructionFor("document"));
    EXPECT_TRUE(runMainQueueUntil([&] {
      return std::dynamic_pointer_cast<WebViewController>(navigation->topViewController()) !=
             nullptr;
    })) << "the page was not shown";
    return run;
  }

  bool logged(const std::string& record) const { return logger->count(record) > 0; }

  std::shared_ptr<bridge_testing::BridgeLogRecorder> logger =
      std::make_shared<bridge_testing::BridgeLogRecorder>();
  std::shared_ptr<CorvaneNavigationController> navigation =
      std::make_shared<CorvaneNavigationController>(false);
  std::shared_ptr<platform::ui::controllers::Window> window = show(navigation);
  std::shared_ptr<FixedPermissions> permissions = std::make_shared<FixedPermissions>();
  std::shared_ptr<SideEffects> effects = std::make_shared<SideEffects>();
  std::shared_ptr<RecordingURLOpener> opener = std::make_shared<RecordingURLOpener>(effects);
  std::shared_ptr<RecordingTokenHandler> tokens = std::make_shared<RecordingTokenHandler>();
  std::shared_ptr<const AnalyticsTrackerProtocol> tracker = std::make_shared<RecordingWebTracker>();
  std::shared_ptr<testing::RecordingTracker> mediaTracker =
      std::make_shared<testing::RecordingTracker>();
  std::shared_ptr<I18NProtocol> i18n = testing::bundledEnglishI18N();
  // Replaces the page-less controller when set.
  std::function<std::shared_ptr<WebViewController>(const WebViewControllerParameters&)>
      makeController;

 private:
  mutable std::mutex buildsMutex_;
  std::vector<WebViewConfigurationParameters> built_;
};

}  // namespace core::web_executor_testing
