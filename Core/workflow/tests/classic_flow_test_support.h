#pragma once
// A classic flow wired as the kit's container does: the run rig's logger,
// tracker, root container and capture media folder, the classic navigator
// over the integrator's steps with the consent check asking the local
// service through the real API client (or any navigator given), and native
// test modules registered by name and driven by the real native module
// executor.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/foundation/flex_module_registration.h"
#include "Core/foundation/main_queue_hop.h"
#include "Core/runtime/media_callback_handler.h"
#include "Core/runtime/native_module_executor.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/runtime/tests/runtime_test_support.h"
#include "Core/runtime/tests/scripted_native_module.h"
#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/user_consent_processor.h"
#include "public-api/classic_parameters.h"

namespace core::testing {

// A clock that moves on a millisecond at every reading, so that events
// carry the order in which they were stamped.
class TickingDate final : public FixedDate {
 public:
  platform::Date currentDate() const override {
    return platform::Date::fromTimeIntervalSince1970(kMarch5th + 0.001 * ++readings_);
  }

 private:
  mutable std::atomic<int> readings_ = 0;
};

// Hands out the module while the test holds it: registrations outlive tests.
class ScriptedModuleRegistration final : public PXFlexModuleFactory {
 public:
  ScriptedModuleRegistration(std::string name, std::weak_ptr<ScriptedNativeModule> module)
      : name_(std::move(name)), module_(std::move(module)) {}
  std::optional<std::string> moduleName() const override { return name_; }
  std::string moduleVersion() const override { return "1"; }
  std::shared_ptr<platform::RuntimeObject> captureModule() const override { return module_.lock(); }

 private:
  std::string name_;
  std::weak_ptr<ScriptedNativeModule> module_;
};

// Passes every call on to the navigator; a hook runs before each next().
class ObservedNavigator final : public Navigating {
 public:
  ObservedNavigator(std::shared_ptr<Navigating> navigator,
                    std::function<void(std::stop_token)> beforeNext)
      : navigator_(std::move(navigator)), beforeNext_(std::move(beforeNext)) {}

  portica::ClientConfiguration preInitialize() override { return navigator_->preInitialize(); }
  portica::ClientConfiguration initialize(const std::optional<SDKConfigResponse>& sdkConfig,
                                          std::stop_token stopToken) override {
    return navigator_->initialize(sdkConfig, stopToken);
  }
  platform::Channel<CaptureInstruction> instructions(std::stop_token stopToken) override {
    return navigator_->instructions(stopToken);
  }
  void next(std::stop_token stopToken) override {
    beforeNext_(stopToken);
    navigator_->next(stopToken);
  }
  std::vector<Instruction> prefetch(std::stop_token stopToken) override {
    return navigator_->prefetch(stopToken);
  }
  void store(const JSON& output, ModuleOptions options, std::stop_token stopToken) override {
    navigator_->store(output, options, stopToken);
  }
  portica::Callbacks::CaptureResults completeData(std::stop_token stopToken) override {
    return navigator_->completeData(stopToken);
  }

 private:
  std::shared_ptr<Navigating> navigator_;
  std::function<void(std::stop_token)> beforeNext_;
};

inline ExecutionResult nativeOutput(const std::string& json) {
  return ExecutionResult::output(ExecutionResult::Output::data(jsonOf(json), ModuleOptions{true}));
}

class ClassicFlowRig {
 public:
  using ViewControllers = std::vector<std::shared_ptr<platform::ui::controllers::ViewController>>;
  using Build = ExecutorScript::Build;

  // The applicant's resource on the service.
  static std::string applicantPath(const std::string& resource) {
    return std::string("/v3.5/applicants/") + kApplicantId + "/" + resource;
  }

  // Every module registered under its name (by default the classic steps'
  // modules); the service asks for a required consent the applicant has not
  // granted.
  explicit ClassicFlowRig(const std::vector<std::string>& moduleNames = {
                              "welcome", "consent", "document", "nfc", "facePhoto"}) {
    rig.analytics.clock = std::make_shared<TickingDate>();
    rig.tracker = rig.analytics.tracker(rig.integrator.callback());
    rig.analytics.service.setApplicantConsents(
        R"([{"name": "privacy_notices_read", "granted": false, "required": true}])");
    for (const auto& name : moduleNames) {
      auto module = std::make_shared<ScriptedNativeModule>();
      PXFlexModuleRegistration::registerModule(
          std::make_shared<ScriptedModuleRegistration>(name, module));
      modules[name] = std::move(module);
    }
  }

  // The module finishes with the output once it has started, after noting
  // what the root container shows.
  void finishWith(const std::string& name, ExecutionResult result) {
    modules.at(name)->whenStarted = [this, name, result](SDKCaptureModuleBase::Continuation& box) {
      noteShown(name);
      box.resume(result);
    };
  }

  std::shared_ptr<CaptureRun> makeRun(const portica::ClassicParameters& parameters) {
    const auto token = rig.analytics.token;
    auto consentProcessor = std::make_shared<UserConsentProcessor>(
        makePralixNetworkClient(token, rig.analytics.sleeper.sleeper()), token);
    SDKConfigResponse sdkConfig = SDKConfigResponse::defaultValue();
    sdkConfig.sdkFeatures.enableRequireApplicantConsents = true;
    return makeRun(
        std::make_shared<ClassicNavigator>(rig.logger, consentProcessor, parameters.steps()),
        std::move(sdkConfig));
  }

  // A run of any navigator over the registered modules; the navigator is
  // observed at every next().
  std::shared_ptr<CaptureRun> makeRun(std::shared_ptr<Navigating> navigator,
                                      SDKConfigResponse sdkConfig) {
    auto observed = std::make_shared<ObservedNavigator>(
        std::move(navigator), [this](std::stop_token stopToken) {
          const auto children =
              onMainQueue(stopToken, [root = rig.root] { return root->children(); });
          std::lock_guard lock(mutex_);
          shownAtNext_.push_back(children);
        });
    return rig.makeRun(std::move(observed), std::move(sdkConfig), factory());
  }

  // The real factory over the registered modules, making real native
  // executors; it notes every build.
  std::shared_ptr<ModuleFactory> factory() {
    return std::make_shared<DynamicRegistrationModuleFactory>(
        rig.logger, false, PXFlexModuleRegistration::registeredModules(),
        [](const auto&, const std::string& name) -> std::shared_ptr<ModuleExecuting> {
          ADD_FAILURE() << name << " was not run by its native module";
          return std::make_shared<ScriptedExecutor>();
        },
        [this](const std::shared_ptr<SDKCaptureModuleProtocol>& module,
               const std::shared_ptr<CorvaneNavigationController>& controller,
               const std::string& name) {
          {
            std::lock_guard lock(mutex_);
            builds_.push_back({name, controller});
            timeline_.push_back("build " + name);
          }
          return std::make_shared<NativeModuleExecutor>(
              rig.logger, controller, i18n, module, std::nullopt, true,
              std::make_shared<MediaCallbackHandler>(rig.tracker, name, nullptr));
        },
        [] { return std::make_shared<ScriptedExecutor>(); });
  }

  std::vector<Build> builds() const {
    std::lock_guard lock(mutex_);
    return builds_;
  }
  // "build <module>" and "start <module>" as executors were built and
  // modules started, in order.
  std::vector<std::string> timeline() const {
    std::lock_guard lock(mutex_);
    return timeline_;
  }
  // What the root container showed as each module started, by module.
  std::map<std::string, ViewControllers> shownAtStart() const {
    std::lock_guard lock(mutex_);
    return shownAtStart_;
  }
  // What it showed whenever the run asked the navigator for the next step.
  std::vector<ViewControllers> shownAtNext() const {
    std::lock_guard lock(mutex_);
    return shownAtNext_;
  }
  // Method and path of every request the service received, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> seen;
    for (const auto& request : rig.analytics.service.requests())
      seen.push_back(request.method + " " + request.path);
    return seen;
  }

  RunRig rig;
  std::shared_ptr<I18N> i18n = bundledEnglishI18N();
  std::map<std::string, std::shared_ptr<ScriptedNativeModule>> modules;

 private:
  // On the main queue.
  void noteShown(const std::string& name) {
    auto children = rig.root->children();
    std::lock_guard lock(mutex_);
    shownAtStart_[name] = std::move(children);
    timeline_.push_back("start " + name);
  }

  mutable std::mutex mutex_;
  std::vector<Build> builds_;
  std::map<std::string, ViewControllers> shownAtStart_;
  std::vector<ViewControllers> shownAtNext_;
  std::vector<std::string> timeline_;
};

}  // namespace core::testing
