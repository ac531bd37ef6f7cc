#include "demo/demo_module.h"

#include "Core/camera/camera_ui_view.h"
#include "Core/foundation/execution_result.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/font.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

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
  ui::View screen = ui::VStack({
      ui::Text(title).font(ui::Font::system(28, platform::FontWeight::bold)),
      ui::Text(body),
      ui::PlatformViewWrapper(CameraPreview{camera_->session()}).frame(std::nullopt, 240),
      ui::Spacer(),
      ui::Button("Continue",
                 [weak] {
                   if (auto module = weak.lock()) module->finish();
                 })
          .accessibilityIdentifier(kContinueIdentifier),
  });
  // Opaque: the kit's loading screen stays under a module's screen.
  const auto background =
      platform::currentUserInterfaceStyle() == platform::UserInterfaceStyle::dark
          ? platform::Color::black
          : platform::Color::white;
  return core::RootView::view(screen.padding(24).background(background), std::nullopt,
                              core::NavigationBarStyle::solid);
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
