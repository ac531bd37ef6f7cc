#include "demo/demo_module.h"

#include <algorithm>
#include <cctype>

#include "Core/camera/camera_ui_view.h"
#include "Core/configuration/with_permissions.h"
#include "Core/foundation/execution_result.h"
#include "Core/runtime/navigation_middleware_protocol.h"
#include "Core/ui/base.h"
#include "Core/ui/bottom_sheet_view_controller.h"
#include "Core/ui/layout_constants.h"
#include "Core/ui/pralix_button_state.h"
#include "Core/ui/pralix_header.h"
#include "Core/ui/pralix_icon.h"
#include "Core/ui/pralix_text.h"
#include "Core/ui/search_bar.h"
#include "Core/ui/selection.h"
#include "Core/ui/status.h"
#include "Core/ui/text_styles.h"
#include "Core/ui/theme_environment.h"
#include "demo/demo_permissions.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "public-api/theme_tokens.h"

namespace demo {

namespace {

namespace ui = platform::ui;

// The camera preview as a platform view in the tree.
struct CameraPreview {
  using PlatformView = core::CameraUIView;
  std::shared_ptr<core::CameraSessionProtocol> session;

  std::shared_ptr<core::CameraUIView> makeView(ui::PlatformViewContext<CameraPreview>&) const {
    return std::make_shared<core::CameraUIView>(session);
  }
  void updateView(core::CameraUIView&, ui::PlatformViewContext<CameraPreview>&) const {}
};

// The body in the kit's body style and content colour.
struct BodyText {
  std::string text;

  ui::View body() const {
    const auto theme = ui::useEnvironment<core::TokensThemeKey>();
    return ui::View(core::PralixText(text, core::PralixTextAlignment::leading))
        .font(core::pralixBody(ui::useEnvironment<core::FontFamilyKey>()))
        .foregroundColor(theme.color(portica::ColorTokens::contentColorBase));
  }
};

bool holdsIgnoringCase(std::string_view text, std::string_view query) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  return std::ranges::search(text, query, {}, lower, lower).begin() != text.end() || query.empty();
}

// Where the gate's events go when there is no run's tracker to hand.
class NoTracker final : public core::AnalyticsTrackerProtocol {
 public:
  void track(const eventline::AnalyticsEvent&) const override {}
  void track(const core::UntypedMap&, const core::UntypedMap&) const override {}
};

// The document's country: a searchable list; Continue once one is chosen.
struct CountrySelection {
  std::function<void(std::string code)> onChosen;

  ui::View body() const {
    const auto query = ui::useState<std::string>("");
    const auto chosen = ui::useState<std::optional<std::string>>(std::nullopt);
    const auto shown = countriesMatching(query.get());
    using Image = core::SelectionOption::ViewState::SelectionOptionImage;
    std::vector<core::SelectionOption::ViewState> rows;
    for (const auto& country : shown) {
      const bool selected = chosen.get() == country.code;
      rows.emplace_back(std::nullopt, country.name, std::nullopt,
                        selected ? std::optional(Image::checkmark()) : std::nullopt, selected,
                        false, std::nullopt, countryIdentifier(country.code));
    }
    std::vector<core::SelectionListState> sections;
    if (!rows.empty()) sections.emplace_back("Countries", std::move(rows));
    const auto pick = chosen.get();
    core::SelectionViewState state(
        "Where was your document issued?", "Choose the country shown on your document.",
        std::move(sections),
        shown.empty() ? std::optional<std::string>("No country matches your search.")
                      : std::nullopt,
        core::PralixButtonState(true, "Continue", false, std::nullopt, pick.has_value(),
                                [onChosen = onChosen, pick] {
                                  if (pick) onChosen(*pick);
                                }),
        std::nullopt);
    return core::Selection(
        std::move(state), std::nullopt, false, false,
        [&] {
          return ui::View(core::SearchBar("Search countries", query.binding(), "Clear search"))
              .accessibilityIdentifier(kCountrySearchIdentifier);
        },
        [chosen, shown](int, int item) {
          if (item >= 0 && static_cast<std::size_t>(item) < shown.size()) {
            chosen.set(std::string(shown[static_cast<std::size_t>(item)].code));
          }
        });
  }
};

// The step's screens in turn: the country, then the camera behind its gate.
struct DemoScreens {
  std::function<void(std::string code)> onCountryChosen;
  std::function<ui::View()> gatedCamera;

  ui::View body() const {
    const auto country = ui::useState(false);
    if (!country.get()) {
      return CountrySelection{[country, onChosen = onCountryChosen](std::string code) {
        onChosen(std::move(code));
        country.set(true);
      }};
    }
    return gatedCamera();
  }
};

}  // namespace

std::string countryIdentifier(std::string_view code) {
  return "country-" + std::string(code);
}

const std::vector<Country>& documentCountries() {
  static const std::vector<Country> countries{
      {"at", "Austria"}, {"be", "Belgium"},     {"fr", "France"}, {"de", "Germany"},
      {"it", "Italy"},   {"nl", "Netherlands"}, {"es", "Spain"},  {"ch", "Switzerland"}};
  return countries;
}

std::vector<Country> countriesMatching(std::string_view query) {
  std::vector<Country> found;
  std::ranges::copy_if(
      documentCountries(), std::back_inserter(found),
      [query](const Country& country) { return holdsIgnoringCase(country.name, query); });
  return found;
}

DemoModule::DemoModule(std::shared_ptr<SyntheticCamera> camera, TrackerLink tracker)
    : camera_(std::move(camera)), tracker_(std::move(tracker)) {}

std::optional<std::string> DemoModule::chosenCountry() const {
  return chosenCountry_;
}

core::RootView DemoModule::rootView() {
  // Falls back to its own texts when the step names none.
  std::string title = "A native screen";
  std::string body =
      "This screen is the demo's own module, drawn by the kit's declarative layer. "
      "The picture below comes from the synthetic camera.";
  try {
    if (auto given = configuration().title) title = *given;
    if (auto given = input().body) body = *given;
  } catch (const std::exception&) {
    // A step without our fields keeps the defaults.
  }
  std::weak_ptr<DemoModule> weak = std::static_pointer_cast<DemoModule>(shared_from_this());
  // A new step: a new choice, a new sheet and a permission not yet asked.
  permissions_ = std::make_shared<DemoPermissionsManager>();
  chosenCountry_.reset();
  sheetPresented_ = false;
  sheetClosing_ = false;
  std::shared_ptr<const core::AnalyticsTrackerProtocol> tracker = tracker_ ? tracker_() : nullptr;
  if (!tracker) tracker = std::make_shared<NoTracker>();
  const core::WithPermissions gate{permissions_, std::move(tracker),
                                   commonTranslations()->permissions()->primer()};
  const auto camera = camera_;
  auto cameraScreen = [weak, title, body](std::shared_ptr<core::CameraSessionProtocol> session) {
    std::vector<core::PralixButtonState> buttons = {
        core::PralixButtonState(true, "Continue", false, std::nullopt, true, [weak] {
          if (auto module = weak.lock()) module->presentAllSet();
        })};
    return ui::View(core::Base(std::move(buttons), false, std::nullopt, [&] {
      return ui::VStack(
                 {.alignment = ui::HorizontalAlignment::leading, .spacing = 16},
                 {
                     core::PralixHeader(title, std::nullopt, core::PralixTextAlignment::leading),
                     BodyText{body},
                     ui::PlatformViewWrapper(CameraPreview{session})
                         .frame(std::nullopt, 240)
                         .accessibilityIdentifier(kCameraPreviewIdentifier),
                 })
          .padding(core::pralixHorizontal);
    }));
  };
  // The scaffold's background is opaque: the kit's loading screen stays
  // under a module's screen.
  ui::View screen(DemoScreens{[weak](std::string code) {
                                if (auto module = weak.lock())
                                  module->chosenCountry_ = std::move(code);
                              },
                              [gate, camera, cameraScreen] {
                                // The synthetic camera always opens, and the demo's manager grants
                                // what is asked: a refusal leaves the gate empty.
                                return gate(
                                    core::Permission::camera,
                                    [camera]() -> std::shared_ptr<core::CameraSessionProtocol> {
                                      return camera->session();
                                    },
                                    [] {}, cameraScreen);
                              }});
  return core::RootView::view(screen, std::nullopt, core::NavigationBarStyle::solid);
}

void DemoModule::presentAllSet() {
  const auto middleware = navigationMiddleware();
  if (sheetPresented_ || !middleware) return;
  sheetPresented_ = true;
  std::weak_ptr<DemoModule> weak = std::static_pointer_cast<DemoModule>(shared_from_this());
  const core::Status::ViewState state(
      kAllSetTitle, "Your document's country is chosen and the camera works. You can go on.",
      core::PralixIcon::ViewState(core::PralixIcon::Style::neutral,
                                  core::PralixIcon::AnimatedCheckmark{}, std::nullopt),
      std::nullopt, std::nullopt,
      core::PralixButtonState(true, "Done", false, std::nullopt, true,
                              [weak] {
                                if (auto module = weak.lock()) module->closeAllSet();
                              }),
      std::nullopt, false);
  // Not dismissable: its button is the only way on.
  middleware->present(std::make_shared<core::BottomSheetViewController>(
                          core::Status(state), false, middleware->tokensTheme(),
                          [](core::BottomSheetDismissMethod) {}),
                      false, true, {});
}

void DemoModule::closeAllSet() {
  const auto middleware = navigationMiddleware();
  if (sheetClosing_ || !middleware) return;
  sheetClosing_ = true;
  std::weak_ptr<DemoModule> weak = std::static_pointer_cast<DemoModule>(shared_from_this());
  middleware->dismiss(true, [weak] {
    if (auto module = weak.lock()) module->finish();
  });
}

void DemoModule::finish() {
  std::shared_ptr<Continuation> box;
  {
    std::lock_guard lock(stepMutex_);
    box = started_ ? continuation() : nullptr;
    finishRequested_ = !box;
  }
  if (box) box->resume(output());
}

core::ExecutionResult DemoModule::output() {
  return core::ExecutionResult::output(
      core::ExecutionResult::Output::data(core::JSON::emptyObject(), core::ModuleOptions{true}));
}

void DemoModule::bootstrap(const core::Instruction& instruction,
                           std::shared_ptr<core::NavigationMiddlewareProtocol> navigationMiddleware,
                           std::shared_ptr<core::I18NProtocol> i18n, OnMedia onMedia) {
  {
    std::lock_guard lock(stepMutex_);
    started_ = false;
    finishRequested_ = false;
  }
  SDKCaptureModule::bootstrap(instruction, std::move(navigationMiddleware), std::move(i18n),
                              std::move(onMedia));
}

core::ExecutionResult DemoModule::start(const core::JSON& input, ContinuationSetup setup,
                                        std::stop_token stopToken) {
  return SDKCaptureModule::start(
      input,
      [this, setup = std::move(setup)](Continuation& box) {
        if (setup) setup(box);
        bool pending = false;
        {
          std::lock_guard lock(stepMutex_);
          started_ = true;
          pending = finishRequested_;
        }
        // The screen shows before the step starts: a tap that came first counts.
        if (pending) box.resume(output());
      },
      std::move(stopToken));
}

std::shared_ptr<DemoModule> registerDemoModule(std::shared_ptr<SyntheticCamera> camera,
                                               DemoModule::TrackerLink tracker) {
  auto module = std::make_shared<DemoModule>(std::move(camera), std::move(tracker));
  core::PXFlexModuleRegistration::registerModule(std::make_shared<DemoModuleRegistration>(module));
  return module;
}

}  // namespace demo
