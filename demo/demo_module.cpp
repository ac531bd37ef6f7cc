#include "demo/demo_module.h"

#include "Core/camera/camera_ui_view.h"
#include "Core/foundation/execution_result.h"
#include "Core/ui/base.h"
#include "Core/ui/layout_constants.h"
#include "Core/ui/pralix_button_state.h"
#include "Core/ui/pralix_header.h"
#include "Core/ui/pralix_text.h"
#include "Core/ui/text_styles.h"
#include "Core/ui/theme_environment.h"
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

}  // namespace

DemoModule::DemoModule(std::shared_ptr<SyntheticCamera> camera) : camera_(std::move(camera)) {}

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
  std::vector<core::PralixButtonState> buttons = {
      core::PralixButtonState(true, "Continue", false, std::nullopt, true, [weak] {
        if (auto module = weak.lock()) module->finish();
      })};
  const auto session = camera_->session();
  // The scaffold's background is opaque: the kit's loading screen stays
  // under a module's screen.
  ui::View screen(core::Base(std::move(buttons), false, std::nullopt, [&] {
    return ui::VStack(
               {.alignment = ui::HorizontalAlignment::leading, .spacing = 16},
               {
                   core::PralixHeader(title, std::nullopt, core::PralixTextAlignment::leading),
                   BodyText{body},
                   ui::PlatformViewWrapper(CameraPreview{session}).frame(std::nullopt, 240),
               })
        .padding(core::pralixHorizontal);
  }));
  return core::RootView::view(screen, std::nullopt, core::NavigationBarStyle::solid);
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

std::shared_ptr<DemoModule> registerDemoModule(std::shared_ptr<SyntheticCamera> camera) {
  auto module = std::make_shared<DemoModule>(std::move(camera));
  core::PXFlexModuleRegistration::registerModule(std::make_shared<DemoModuleRegistration>(module));
  return module;
}

}  // namespace demo
