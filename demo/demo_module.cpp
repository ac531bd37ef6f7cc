/*
 * Runs one demo step: a searchable country list, a camera preview behind a permission gate, then a
 * bottom sheet whose button ends the step. rootView resets the step's state and builds the
 * screens, whose callbacks hold the module weakly and report the choice, the preview's frames and
 * the Continue tap to it. The sheet's output and a camera error both leave through end, which
 * resumes the continuation or, before start's setup has run, parks the ending for start to
 * deliver. bootstrap has to come first, as it clears what the previous step parked. stepMutex_
 * guards the start flag, the parked ending and the language.
 */
#include "demo/demo_module.h"

#include <algorithm>
#include <utility>

#include "Core/camera/camera_ui_view.h"
#include "Core/foundation/execution_result.h"
#include "Core/runtime/navigation_middleware_protocol.h"
#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/components/pralix_icon.h"
#include "Core/ui/components/pralix_text.h"
#include "Core/ui/components/search_bar.h"
#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/screens/selection.h"
#include "Core/ui/screens/status.h"
#include "Core/ui/screens/with_permissions.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "demo/collation.h"
#include "demo/demo_permissions.h"
#include "platform/text/case_mapping.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "public-api/idv_error.h"
#include "public-api/theme_tokens.h"

namespace demo {

namespace {

namespace ui = platform::ui;

// The camera preview as a platform view in the tree; `onFrames` gets the
// frames it shows once it is made.
struct CameraPreview {
  using PlatformView = core::CameraUIView;
  std::shared_ptr<core::CameraSessionProtocol> session;
  std::function<void(const std::shared_ptr<ui::FrameSource>&)> onFrames;

  std::shared_ptr<core::CameraUIView> makeView(ui::PlatformViewContext<CameraPreview>&) const {
    auto view = std::make_shared<core::CameraUIView>(session);
    // Called before the view is returned, so the receiver can register for the first frame before
    // the tree has the view.
    if (onFrames) onFrames(view->frameSource());
    return view;
  }
  // Does nothing, so a later value with another session or callback leaves a view already made as
  // it is.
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

// Lowercases both sides and looks for a plain substring: "LAND" finds "Switzerland". An empty
// query is found at position 0 of every text, so it matches all of them.
bool holdsIgnoringCase(std::string_view text, std::string_view query) {
  return platform::lowercased(text).find(platform::lowercased(query)) != std::string::npos;
}

// The document's country: a searchable list; Continue once one is chosen.
struct CountrySelection {
  DemoTexts texts;
  // Gets the code when Continue is tapped, not at each tap on a row.
  std::function<void(std::string code)> onChosen;

  ui::View body() const {
    const auto query = ui::useState<std::string>("");
    // Holds the code and not a row number, because filtering moves the rows. The choice stays with
    // its country, and Continue stays enabled, even while the query hides that row.
    const auto chosen = ui::useState<std::optional<std::string>>(std::nullopt);
    const auto shown = countriesMatching(query.get(), texts);
    using Image = core::SelectionOption::ViewState::SelectionOptionImage;
    std::vector<core::SelectionOption::ViewState> rows;
    for (const auto& country : shown) {
      // With nothing chosen the optional is empty and equals no code, so no row is checked.
      const bool selected = chosen.get() == country.code;
      rows.emplace_back(std::nullopt, country.name, std::nullopt,
                        selected ? std::optional(Image::checkmark()) : std::nullopt, selected,
                        false, std::nullopt, countryIdentifier(country.code));
    }
    std::vector<core::SelectionListState> sections;
    // An empty result gets no section, rather than a heading with no rows; the no-match text is
    // set instead.
    if (!rows.empty()) sections.emplace_back(texts("country.section"), std::move(rows));
    // One copy decides both whether Continue is enabled and what it sends, so the two cannot
    // disagree within a drawing.
    const auto pick = chosen.get();
    core::SelectionViewState state(
        texts("country.title"), texts("country.subtitle"), std::move(sections),
        shown.empty() ? std::optional<std::string>(texts("country.no_match")) : std::nullopt,
        core::PralixButtonState(true, texts("continue"), false, std::nullopt, pick.has_value(),
                                [onChosen = onChosen, pick] {
                                  if (pick) onChosen(*pick);
                                }),
        std::nullopt);
    return core::Selection(
        std::move(state), std::nullopt, false, false,
        [&] {
          return ui::View(core::SearchBar(texts("country.search"), query.binding(),
                                          texts("country.clear")))
              .accessibilityIdentifier(kCountrySearchIdentifier);
        },
        [chosen, shown](int, int item) {
          // The row number indexes the list captured for this drawing, in the order its rows were
          // built, and a number outside it is ignored. With three matches, 0 to 2 choose a country
          // and 3 does nothing.
          if (item >= 0 && static_cast<std::size_t>(item) < shown.size()) {
            chosen.set(std::string(shown[static_cast<std::size_t>(item)].code));
          }
        });
  }
};

// The camera's picture under a header and a body; Continue is live once the
// first frame came, so nobody goes on from a black preview.
struct CameraScreen {
  std::string title;
  std::string text;
  std::string continueLabel;
  std::shared_ptr<core::CameraSessionProtocol> session;
  std::function<void(const std::shared_ptr<ui::FrameSource>&)> onFrames;
  std::function<void()> onContinue;

  ui::View body() const {
    const auto framesCame = ui::useState(false);
    std::vector<core::PralixButtonState> buttons = {core::PralixButtonState(
        true, continueLabel, false, std::nullopt, framesCame.get(), onContinue)};
    // Passes the frame source on first, then waits for the first frame, which sets the state and
    // so enables Continue. It captures copies because the frame may come after this body has
    // returned.
    const auto watch = [framesCame,
                        onFrames = onFrames](const std::shared_ptr<ui::FrameSource>& frames) {
      if (onFrames) onFrames(frames);
      frames->onFirstFrame([framesCame] { framesCame.set(true); });
    };
    return ui::View(core::Base(std::move(buttons), false, std::nullopt, [&] {
      return ui::VStack(
                 {.alignment = ui::HorizontalAlignment::leading, .spacing = 16},
                 {
                     core::PralixHeader(title, std::nullopt, core::PralixTextAlignment::leading),
                     BodyText{text},
                     ui::PlatformViewWrapper(CameraPreview{session, watch})
                         .frame(std::nullopt, 240)
                         .accessibilityIdentifier(kCameraPreviewIdentifier),
                 })
          .padding(core::pralixHorizontal);
    }));
  }
};

// The step's screens in turn: the country, then the camera behind its gate.
struct DemoScreens {
  DemoTexts texts;
  std::function<void(std::string code)> onCountryChosen;
  // Called only once a country is chosen, so the gate is not run, and no camera session is
  // requested through it, while the list is showing.
  std::function<ui::View()> gatedCamera;

  ui::View body() const {
    // Nothing here sets this back to false, so the camera screen has no way back to the list.
    const auto country = ui::useState(false);
    if (!country.get()) {
      return CountrySelection{texts, [country, onChosen = onCountryChosen](std::string code) {
                                // The module gets the code before the state changes, so the choice
                                // is recorded by the time the camera screen is drawn.
                                onChosen(std::move(code));
                                country.set(true);
                              }};
    }
    return gatedCamera();
  }
};

}  // namespace

// Built from the code and not the displayed name, so it is the same in every language: "fr" gives
// "country-fr".
std::string countryIdentifier(std::string_view code) {
  return "country-" + std::string(code);
}

// Looks each name up under its code, "at" as "country.names.at", and sorts by the translated name,
// so the order changes with the language.
std::vector<Country> documentCountries(const DemoTexts& texts) {
  std::vector<Country> countries;
  for (const char* code : {"at", "be", "fr", "de", "it", "nl", "es", "ch"}) {
    countries.push_back({code, texts(std::string("country.names.") + code)});
  }
  const Collation collation(texts.language());
  // The collation is captured by reference because it cannot be copied, while algorithms may copy
  // their comparator. Names that compare equal keep the order of the code list above.
  std::ranges::stable_sort(countries, [&collation](const Country& a, const Country& b) {
    return collation(a.name, b.name);
  });
  return countries;
}

// Builds and sorts the full list on each call, then filters it in order, so the matches stay
// sorted. Only the name is searched, not the code; an empty query returns all eight countries.
std::vector<Country> countriesMatching(std::string_view query, const DemoTexts& texts) {
  std::vector<Country> found;
  std::ranges::copy_if(
      documentCountries(texts), std::back_inserter(found),
      [query](const Country& country) { return holdsIgnoringCase(country.name, query); });
  return found;
}

// Zero stands for a preview that showed no frame and also for one already gone, since
// presentAllSet passes 0 when the frame source has expired.
std::string allSetBody(std::uint64_t framesSeen, const DemoTexts& texts) {
  return texts(framesSeen == 0 ? "sheet.body_no_picture" : "sheet.body_picture");
}

// The answer is only stored here; rootView gives it to a new permissions manager for each step.
DemoModule::DemoModule(std::shared_ptr<SyntheticCamera> camera, PermissionAnswer cameraAnswer)
    : camera_(std::move(camera)), cameraAnswer_(cameraAnswer) {}

// Empty until Continue is tapped on the country list, and emptied again by the next rootView.
std::optional<std::string> DemoModule::chosenCountry() const {
  return chosenCountry_;
}

// False before the first rootView, when there is no manager yet. Granted and refused both count as
// asked.
bool DemoModule::cameraAsked() const {
  return permissions_ && permissions_->permissionStatus(core::Permission::camera) !=
                             core::PermissionAuthorisationStatus::undetermined;
}

// Copies the language under the lock, as prefetch may be writing it, and builds the texts outside
// it. The result keeps its own copy, so a language set later shows only in texts made after that.
DemoTexts DemoModule::texts() const {
  std::string language;
  {
    std::lock_guard lock(stepMutex_);
    language = language_;
  }
  return DemoTexts([translations = moduleTranslations()](
                       const std::string& key) { return translations->getTranslation(key); },
                   std::move(language));
}

void DemoModule::prefetch(const core::Instruction& instruction,
                          const std::optional<std::string>& overriddenTranslationsModuleName,
                          std::stop_token stopToken) {
  SDKCaptureModule::prefetch(instruction, overriddenTranslationsModuleName, stopToken);
  // Chosen while the texts were loaded: no wait here.
  auto language = displayedLocale(std::move(stopToken)).identifier();
  // The locale is worked out before locking, so the mutex covers the assignment alone.
  std::lock_guard lock(stepMutex_);
  language_ = std::move(language);
}

core::RootView DemoModule::rootView() {
  // Falls back to its own texts when the step names none.
  const DemoTexts texts = this->texts();
  std::string title = texts("camera.title");
  std::string body = texts("camera.body");
  // One try covers both reads, configuration first. If that one throws, the input is not read and
  // both defaults stay; if only the input throws, a title already taken is kept.
  try {
    if (auto given = configuration().title) title = *given;
    if (auto given = input().body) body = *given;
  } catch (const std::exception&) {
    // A step without our fields keeps the defaults.
  }
  // Weak, so the screens do not keep the module alive and a callback that comes after it is gone
  // does nothing. shared_from_this needs the module to be owned by a shared_ptr, as
  // registerDemoModule makes it.
  std::weak_ptr<DemoModule> weak = std::static_pointer_cast<DemoModule>(shared_from_this());
  // A new step: a new choice, a new sheet and a permission not yet asked.
  permissions_ = std::make_shared<DemoPermissionsManager>(cameraAnswer_);
  chosenCountry_.reset();
  previewFrames_.reset();
  // These two flags let each step present and close its sheet once, however often the buttons are
  // tapped.
  sheetPresented_ = false;
  sheetClosing_ = false;
  const core::WithPermissions gate{permissions_, analyticsTracker(),
                                   commonTranslations()->permissions()->primer()};
  // A copy of the pointer, so the gate's callback can reach the camera without holding the module.
  const auto camera = camera_;
  auto cameraScreen = [weak, title, body, continueLabel = texts("continue")](
                          std::shared_ptr<core::CameraSessionProtocol> session) {
    return CameraScreen{title,
                        body,
                        continueLabel,
                        std::move(session),
                        [weak](const std::shared_ptr<ui::FrameSource>& frames) {
                          // previewFrames_ is a weak pointer, so keeping it here does not prolong
                          // the life of the frame source.
                          if (auto module = weak.lock()) module->previewFrames_ = frames;
                        },
                        [weak] {
                          if (auto module = weak.lock()) module->presentAllSet();
                        }};
  };
  // The scaffold's background is opaque: the kit's loading screen stays
  // under a module's screen.
  ui::View screen(DemoScreens{texts,
                              [weak](std::string code) {
                                if (auto module = weak.lock())
                                  module->chosenCountry_ = std::move(code);
                              },
                              [gate, camera, cameraScreen, weak, permissions = permissions_] {
                                // No camera opens nothing: the gate reads it as refused.
                                return gate(
                                    core::Permission::camera,
                                    [camera]() -> std::shared_ptr<core::CameraSessionProtocol> {
                                      return camera ? camera->session() : nullptr;
                                    },
                                    [weak, permissions] {
                                      // The lambda shares ownership of this step's manager, so no
                                      // later manager can get the same address while this screen
                                      // can still call back.
                                      if (auto module = weak.lock())
                                        module->endForCamera(*permissions);
                                    },
                                    cameraScreen);
                              }});
  return core::RootView::view(screen, std::nullopt, core::NavigationBarStyle::solid);
}

void DemoModule::endForCamera(const core::PermissionsManaging& asked) {
  // Told on every drawing while refused, the first ending counts; a screen of
  // an earlier step still drawn ends nothing.
  if (&asked != permissions_.get()) return;
  // The gate reports a missing session as it does a refusal, so the status tells them apart:
  // granted means the camera could not be opened and gives cameraNotDetected, anything else gives
  // cameraPermissionDenied.
  const bool granted = asked.permissionStatus(core::Permission::camera) ==
                       core::PermissionAuthorisationStatus::granted;
  const auto type = granted ? portica::IdvErrorType::cameraNotDetected
                            : portica::IdvErrorType::cameraPermissionDenied;
  end(std::make_exception_ptr(portica::IdvError(type, std::nullopt, platform::UUID())));
}

void DemoModule::presentAllSet() {
  const auto middleware = navigationMiddleware();
  // Without a middleware this returns before the flag is set, so a later tap can try again.
  if (sheetPresented_ || !middleware) return;
  sheetPresented_ = true;
  std::weak_ptr<DemoModule> weak = std::static_pointer_cast<DemoModule>(shared_from_this());
  // The count is taken once, here: frames that arrive while the sheet is up do not change its
  // text.
  const auto frames = previewFrames_.lock();
  const DemoTexts texts = this->texts();
  const core::Status::ViewState state(
      texts("sheet.title"), allSetBody(frames ? frames->frameCount() : 0, texts),
      core::PralixIcon::ViewState(core::PralixIcon::Style::neutral,
                                  core::PralixIcon::AnimatedCheckmark{}, std::nullopt),
      std::nullopt, std::nullopt,
      core::PralixButtonState(true, texts("sheet.done"), false, std::nullopt, true,
                              [weak] {
                                // The button only starts the closing; the step ends after the
                                // dismissal.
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
  // Stops a second tap while the sheet is on its way out, which would dismiss twice.
  if (sheetClosing_ || !middleware) return;
  sheetClosing_ = true;
  std::weak_ptr<DemoModule> weak = std::static_pointer_cast<DemoModule>(shared_from_this());
  // The step is finished from the dismissal's callback, so its result is not sent before the
  // middleware reports the sheet dismissed.
  middleware->dismiss(true, [weak] {
    if (auto module = weak.lock()) module->finish();
  });
}

void DemoModule::finish() {
  end(output());
}

// Takes either a result or an exception pointer and hands it to the step's continuation, now or
// through start.
void DemoModule::end(Ending ending) {
  std::shared_ptr<Continuation> box;
  {
    std::lock_guard lock(stepMutex_);
    if (!started_) {
      // The first parked ending wins. If a refused camera is drawn twice before the start, the
      // second call changes nothing.
      if (!pendingEnding_) pendingEnding_ = std::move(ending);
      return;
    }
    // Fetched under the lock but resumed after it is released, so code that runs on resuming can
    // call methods that take stepMutex_.
    box = continuation();
  }
  // Without a continuation there is nobody to resume, and the ending is dropped.
  if (!box) return;
  std::visit([&box](auto& value) { box->resume(std::move(value)); }, ending);
}

// The data is an empty object: the chosen country is not in the result and is read through
// chosenCountry.
core::ExecutionResult DemoModule::output() {
  return core::ExecutionResult::output(
      core::ExecutionResult::Output::data(core::JSON::emptyObject(), core::ModuleOptions{true}));
}

void DemoModule::bootstrap(const core::Instruction& instruction,
                           std::shared_ptr<core::NavigationMiddlewareProtocol> navigationMiddleware,
                           std::shared_ptr<core::I18NProtocol> i18n, OnMedia onMedia) {
  {
    // Reset before the base class runs. If its bootstrap leads to a drawing that ends the step,
    // that ending is parked for the new step; resetting afterwards would wipe it.
    std::lock_guard lock(stepMutex_);
    started_ = false;
    pendingEnding_.reset();
  }
  SDKCaptureModule::bootstrap(instruction, std::move(navigationMiddleware), std::move(i18n),
                              std::move(onMedia));
}

core::ExecutionResult DemoModule::start(const core::JSON& input, ContinuationSetup setup,
                                        std::stop_token stopToken) {
  return SDKCaptureModule::start(
      input,
      [this, setup = std::move(setup)](Continuation& box) {
        // The caller's setup runs first, so the continuation is set up before any parked ending
        // resumes it.
        if (setup) setup(box);
        std::optional<Ending> pending;
        {
          // The flag and the parked ending change under one lock. A call to end therefore either
          // parks before this and is picked up here, or finds started_ true and resumes the
          // continuation itself. The exchange empties the slot, so a parked ending is delivered
          // once.
          std::lock_guard lock(stepMutex_);
          started_ = true;
          pending = std::exchange(pendingEnding_, std::nullopt);
        }
        // The screen shows before the step starts: an ending that came first counts.
        if (pending) std::visit([&box](auto& value) { box.resume(std::move(value)); }, *pending);
      },
      std::move(stopToken));
}

// Returns the same instance it hands to the registration, so the caller can ask it for
// chosenCountry and cameraAsked.
std::shared_ptr<DemoModule> registerDemoModule(std::shared_ptr<SyntheticCamera> camera,
                                               PermissionAnswer cameraAnswer) {
  auto module = std::make_shared<DemoModule>(std::move(camera), cameraAnswer);
  core::PXFlexModuleRegistration::registerModule(std::make_shared<DemoModuleRegistration>(module));
  return module;
}

}  // namespace demo
