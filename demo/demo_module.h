#pragma once
// The demo's one native module, drawn with the kit's components: the
// document's country chosen on a selection screen with a search bar; then,
// behind the camera's permission gate (its primer first), on the kit's
// scaffold a header, a body, the synthetic camera's preview and a primary
// Continue button, live once the preview's first frame came, which presents
// a status screen in a bottom sheet whose button ends the step. A refused
// camera ends the step with cameraPermissionDenied, a camera that cannot be
// opened (or none) with cameraNotDetected. It registers under the welcome
// step's name, so both the classic and the workflow flow open with it and
// then run their hosted pages.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "Core/configuration/permissions_managing.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/runtime/sdk_capture_module.h"
#include "demo/demo_permissions.h"
#include "demo/demo_texts.h"
#include "demo/synthetic_camera.h"
#include "platform/coding/coding_fields.h"
#include "platform/ui/frame_source.h"

namespace demo {

// What a walker (or a test) finds the button by: the kit's primary button's.
inline constexpr const char* kContinueIdentifier = "primary-button";
inline constexpr const char* kDemoModuleName = "welcome";
// The selection screen's search field; its rows are countryIdentifier(code).
inline constexpr const char* kCountrySearchIdentifier = "country-search";
inline constexpr const char* kCameraPreviewIdentifier = "camera-preview";
// What the status screen says of the camera, by the preview's frames so far.
std::string allSetBody(std::uint64_t framesSeen, const DemoTexts& texts = DemoTexts());

std::string countryIdentifier(std::string_view code);

struct Country {
  std::string code;
  // In the displayed language.
  std::string name;
};
// What the selection screen offers, in the order of the displayed language.
std::vector<Country> documentCountries(const DemoTexts& texts = DemoTexts());
// The countries whose name holds the query, ignoring case; all for an empty one.
std::vector<Country> countriesMatching(std::string_view query,
                                       const DemoTexts& texts = DemoTexts());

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
  // Without a camera the gate cannot open one: the step ends with
  // cameraNotDetected. `cameraAnswer` is what the person answers on the
  // camera's primer.
  // The gate reports its permission events through the run's tracker.
  explicit DemoModule(std::shared_ptr<SyntheticCamera> camera,
                      PermissionAnswer cameraAnswer = PermissionAnswer::grant);

  void bootstrap(const core::Instruction& instruction,
                 std::shared_ptr<core::NavigationMiddlewareProtocol> navigationMiddleware,
                 std::shared_ptr<core::I18NProtocol> i18n, OnMedia onMedia) override;
  // Also notes the run's displayed language, for the order of the countries.
  void prefetch(const core::Instruction& instruction,
                const std::optional<std::string>& overriddenTranslationsModuleName,
                std::stop_token stopToken) override;
  using SDKCaptureModule::prefetch;
  core::RootView rootView() override;
  core::ExecutionResult start(const core::JSON& input, ContinuationSetup setup,
                              std::stop_token stopToken) override;
  using SDKCaptureModule::start;
  // Ends the step with its output: what the sheet's button does once the
  // sheet has gone.
  void finish();
  // The country chosen on the selection screen of the current step.
  std::optional<std::string> chosenCountry() const;
  // Whether the current step asked for the camera (its primer's button).
  bool cameraAsked() const;
  // The module's texts in the run's displayed language (English before the
  // step's texts are loaded).
  DemoTexts texts() const;

 private:
  // How the step ends: with its output or with an error.
  using Ending = std::variant<core::ExecutionResult, std::exception_ptr>;

  static core::ExecutionResult output();
  // Ends the step, or, before it started, once it starts; the first ending
  // of a step counts.
  void end(Ending ending);
  // The gate of the step that asked `asked` found the camera refused or not
  // to be opened.
  void endForCamera(const core::PermissionsManaging& asked);
  // The camera screen's Continue: the status sheet, once a step.
  void presentAllSet();
  // The sheet's button: closes it, then ends the step, once a step.
  void closeAllSet();

  std::shared_ptr<SyntheticCamera> camera_;
  const PermissionAnswer cameraAnswer_;
  mutable std::mutex stepMutex_;
  bool started_ = false;
  std::optional<Ending> pendingEnding_;
  // The displayed language of the last prefetch; empty before.
  std::string language_;
  // Main thread only.
  std::shared_ptr<const core::PermissionsManaging> permissions_;
  std::optional<std::string> chosenCountry_;
  // The frames of the preview on screen.
  std::weak_ptr<platform::ui::FrameSource> previewFrames_;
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
std::shared_ptr<DemoModule> registerDemoModule(
    std::shared_ptr<SyntheticCamera> camera,
    PermissionAnswer cameraAnswer = PermissionAnswer::grant);

}  // namespace demo
