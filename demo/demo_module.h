#pragma once
// The demo's one native module, drawn with the kit's components: the
// document's country chosen on a selection screen with a search bar; then,
// behind the camera's permission gate (its primer first), on the kit's
// scaffold a header, a body, the synthetic camera's preview and a primary
// Continue button, which presents a status screen in a bottom sheet whose
// button ends the step. It registers under the welcome step's name, so both
// the classic and the workflow flow open with it and then run their hosted
// pages.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/configuration/permissions_managing.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/runtime/sdk_capture_module.h"
#include "demo/synthetic_camera.h"
#include "platform/coding/coding_fields.h"

namespace demo {

// What a walker (or a test) finds the button by: the kit's primary button's.
inline constexpr const char* kContinueIdentifier = "primary-button";
inline constexpr const char* kDemoModuleName = "welcome";
// The selection screen's search field; its rows are countryIdentifier(code).
inline constexpr const char* kCountrySearchIdentifier = "country-search";
inline constexpr const char* kCameraPreviewIdentifier = "camera-preview";
// The title of the status screen in the bottom sheet.
inline constexpr const char* kAllSetTitle = "All set";

std::string countryIdentifier(std::string_view code);

struct Country {
  const char* code;
  const char* name;
};
// What the selection screen offers, in its order.
const std::vector<Country>& documentCountries();
// The countries whose name holds the query, ignoring case; all for an empty one.
std::vector<Country> countriesMatching(std::string_view query);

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
  // The run's analytics tracker, read when the screen is built: the gate
  // reports its permission events through it.
  using TrackerLink = std::function<std::shared_ptr<const core::AnalyticsTrackerProtocol>()>;

  DemoModule(std::shared_ptr<SyntheticCamera> camera, TrackerLink tracker);

  void bootstrap(const core::Instruction& instruction,
                 std::shared_ptr<core::NavigationMiddlewareProtocol> navigationMiddleware,
                 std::shared_ptr<core::I18NProtocol> i18n, OnMedia onMedia) override;
  core::RootView rootView() override;
  core::ExecutionResult start(const core::JSON& input, ContinuationSetup setup,
                              std::stop_token stopToken) override;
  using SDKCaptureModule::start;
  // Ends the step with its output: what the sheet's button does once the
  // sheet has gone.
  void finish();
  // The country chosen on the selection screen of the current step.
  std::optional<std::string> chosenCountry() const;

 private:
  static core::ExecutionResult output();
  // The camera screen's Continue: the status sheet, once a step.
  void presentAllSet();
  // The sheet's button: closes it, then ends the step, once a step.
  void closeAllSet();

  std::shared_ptr<SyntheticCamera> camera_;
  TrackerLink tracker_;
  mutable std::mutex stepMutex_;
  bool started_ = false;
  bool finishRequested_ = false;
  // Main thread only.
  std::shared_ptr<const core::PermissionsManaging> permissions_;
  std::optional<std::string> chosenCountry_;
  bool sheetPresented_ = false;
  bool sheetClosing_ = false;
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
std::shared_ptr<DemoModule> registerDemoModule(std::shared_ptr<SyntheticCamera> camera,
                                               DemoModule::TrackerLink tracker);

}  // namespace demo
