#pragma once
// The demo's one native module, drawn with the kit's components: on the
// kit's scaffold a header, a body, the synthetic camera's preview and a
// primary Continue button that ends the step. It registers under the welcome step's name, so both
// the classic and the workflow flow open with it and then run their hosted pages.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "Core/foundation/flex_module_registration.h"
#include "Core/runtime/sdk_capture_module.h"
#include "demo/synthetic_camera.h"
#include "platform/coding/coding_fields.h"

namespace demo {

// What a walker (or a test) finds the button by: the kit's primary button's.
inline constexpr const char* kContinueIdentifier = "primary-button";
inline constexpr const char* kDemoModuleName = "welcome";

struct DemoModuleConfiguration {
  std::optional<std::string> title;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("title", &DemoModuleConfiguration::title)};
  }
};

struct DemoModuleInput {
  std::optional<std::string> body;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("body", &DemoModuleInput::body)};
  }
};

class DemoModule final : public core::SDKCaptureModule<DemoModuleConfiguration, DemoModuleInput> {
 public:
  explicit DemoModule(std::shared_ptr<SyntheticCamera> camera);

  void bootstrap(const core::Instruction& instruction,
                 std::shared_ptr<core::NavigationMiddlewareProtocol> navigationMiddleware,
                 std::shared_ptr<core::I18NProtocol> i18n, OnMedia onMedia) override;
  core::RootView rootView() override;
  core::ExecutionResult start(const core::JSON& input, ContinuationSetup setup,
                              std::stop_token stopToken) override;
  using SDKCaptureModule::start;
  // Ends the step with its output: what the Continue button does.
  void finish();

 private:
  static core::ExecutionResult output();

  std::shared_ptr<SyntheticCamera> camera_;
  std::mutex stepMutex_;
  bool started_ = false;
  bool finishRequested_ = false;
};

// Hands the module out under kDemoModuleName while its owner keeps it:
// registrations outlive everything else, and the camera must not be let go
// of at the process's exit.
class DemoModuleRegistration final : public core::PXFlexModuleFactory {
 public:
  explicit DemoModuleRegistration(std::weak_ptr<DemoModule> module) : module_(std::move(module)) {}
  std::optional<std::string> moduleName() const override { return kDemoModuleName; }
  std::string moduleVersion() const override { return "1"; }
  std::shared_ptr<platform::RuntimeObject> captureModule() const override { return module_.lock(); }

 private:
  std::weak_ptr<DemoModule> module_;
};

// Registers a demo module over the camera; returns it for the caller to keep.
std::shared_ptr<DemoModule> registerDemoModule(std::shared_ptr<SyntheticCamera> camera);

}  // namespace demo
