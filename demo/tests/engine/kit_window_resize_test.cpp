// The kit's real screens in a desktop window, as a person meets them: the
// demo's start screen starts a run with a click through X, the kit's root
// screen comes over it in full screen, and the window is resized through X.
// The kit keeps the window's bounds, its exit button and Continue stay
// inside the window and take clicks there, and the start screen under it
// takes none (a click there once started a second run over the first).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Core/foundation/common_container.h"
#include "Core/foundation/shared_container.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "demo/demo_module.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen/alert_panel.h"
#include "platform/ui/screen/navigation_bar.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tools/sandbox-service/demo_service.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;

// Generous: only a hang reaches it.
constexpr auto kKitPatience = 60s;

// The last controller of the kind among the controller's children and what
// it presents, depth first: the one shown on top.
template <class Controller>
std::shared_ptr<Controller> topmost(const std::shared_ptr<controllers::ViewController>& from) {
  if (!from) return nullptr;
  if (auto found = topmost<Controller>(from->presentedViewController())) return found;
  const auto& children = from->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto found = topmost<Controller>(*it)) return found;
  }
  return std::dynamic_pointer_cast<Controller>(from);
}

class KitInAResizedWindow : public platform::window::testing::XWindowFixture {
 protected:
  void SetUp() override {
    XWindowFixture::SetUp();
    service.start();
    setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
  }
  void TearDown() override {
    XWindowFixture::TearDown();
    container.reset();
    manager->reset();
    unsetenv("KIT_CONTENT_HOST_URL");
    service.stop();
  }

  // Starts a run as the demo does: a token for the flow, then the kit's root
  // screen presented over the start screen in full screen.
  void start(Flow flow) {
    ++starts;
    const auto made = service.makeFlow(flowName(flow));
    ASSERT_TRUE(made.has_value());
    auto root = container->startSDK(flowParameters(flow, made->token), recorded.callbacks());
    root->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
    startScreen.controller()->present(std::move(root), true);
  }

  static bool pump(const std::function<bool()>& condition) {
    return platform::MainQueue::runUntil(condition, kKitPatience);
  }

  // The screen shows `identifier` and nothing moves.
  bool settledOn(std::string_view identifier) {
    return pump([&] {
      window->layoutIfNeeded();
      return controllers::runningAnimations().empty() && locate(*window, identifier).has_value();
    });
  }

  // An element of the kit's topmost screen, in the window.
  std::optional<ui::Rect> kitElement(std::string_view identifier) {
    window->layoutIfNeeded();
    const auto found = locate(*window, identifier);
    if (!found) return std::nullopt;
    const ui::Size size = found->node->frame().size();
    return ui::Rect{found->windowPoint.x - size.width / 2, found->windowPoint.y - size.height / 2,
                    size.width, size.height};
  }

  // The kit's exit button in its navigation bar, in the window.
  std::optional<ui::Rect> exitButton() {
    const auto navigation = topmost<controllers::NavigationController>(kit());
    if (!navigation) return std::nullopt;
    const auto layout =
        ui::layoutNavigationBar(*navigation, *controllers::Application::shared().textMeasurer());
    for (const auto& button : layout ? layout->buttons : std::vector<ui::NavigationBarButton>{}) {
      if (button.item && button.item->accessibilityIdentifier() == "exit")
        return navigation->view()->convert(button.frame, nullptr);
    }
    return std::nullopt;
  }

  // The start screen's button for the flow, in the window.
  ui::Point hostButton(const char* identifier) {
    const auto& host = startScreen.controller();
    const auto* node = ui::Inspector(host->tree()).find(identifier);
    EXPECT_NE(node, nullptr) << identifier;
    return node ? host->view()->convert(node->frame().center(), nullptr) : ui::Point{};
  }

  std::shared_ptr<controllers::ViewController> kit() const {
    return startScreen.controller()->presentedViewController();
  }

  sandbox::DemoService service{sandbox::DemoOptions{true, std::chrono::milliseconds(0), {}}};
  std::shared_ptr<SyntheticCamera> camera = std::make_shared<SyntheticCamera>();
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<core::SharedContainer> container =
      std::make_shared<core::SharedContainer>(manager);
  std::shared_ptr<DemoModule> module = registerDemoModule(
      camera,
      [weak = std::weak_ptr(container)]() -> std::shared_ptr<const core::AnalyticsTrackerProtocol> {
        const auto shared = weak.lock();
        return shared ? shared->commonContainer()()->analyticsTracker()() : nullptr;
      });
  core::testing::CallbackRecorder recorded;
  int starts = 0;
  StartScreen startScreen{[this](Flow flow) { start(flow); }};
};

TEST_F(KitInAResizedWindow, TheKitFollowsTheWindowAndTheStartScreenUnderItTakesNoClicks) {
  open(startScreen.controller(), "kit-window-resize", 430, 860);
  ASSERT_TRUE(clickThroughX(hostButton(kStartClassicIdentifier)));
  ASSERT_EQ(starts, 1);
  ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
  const auto root = kit();
  ASSERT_NE(root, nullptr);

  for (const auto& [width, height] : {std::pair{360, 640}, std::pair{1200, 900}}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(resizeThroughX(width, height));
    ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
    const ui::Rect bounds = window->bounds();
    EXPECT_EQ(root->presentationController()->containerView()->frame(), bounds);
    EXPECT_EQ(root->view()->frame(), bounds);
    const auto exit = exitButton();
    const auto next = kitElement(kContinueIdentifier);
    ASSERT_TRUE(exit && next);
    EXPECT_TRUE(insideWindow(*exit)) << exit->x << "," << exit->y;
    EXPECT_TRUE(insideWindow(*next)) << next->x << "," << next->y;

    // Where the start screen's buttons lie, the kit takes the click.
    for (const auto* identifier : {kStartClassicIdentifier, kStartWorkflowIdentifier}) {
      ASSERT_TRUE(clickThroughX(hostButton(identifier)));
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(kit(), root);
    EXPECT_EQ(service.flows().size(), 1u);
    EXPECT_TRUE(recorded.received().empty());
  }

  // The kit's controls take clicks where they are painted: a chosen country
  // enables Continue, then the exit button's alert leaves the run.
  const auto continueEnabled = [&] {
    window->layoutIfNeeded();
    const auto found = locate(*window, kContinueIdentifier);
    return found && found->node->environment().get<ui::IsEnabledKey>();
  };
  EXPECT_FALSE(continueEnabled());
  const auto country = kitElement(countryIdentifier("at"));
  ASSERT_TRUE(country);
  ASSERT_TRUE(clickThroughX(country->center()));
  EXPECT_TRUE(pump(continueEnabled));
  const auto exit = exitButton();
  ASSERT_TRUE(exit);
  ASSERT_TRUE(clickThroughX(exit->center()));
  std::shared_ptr<controllers::AlertController> alert;
  ASSERT_TRUE(pump([&] {
    alert = topmost<controllers::AlertController>(kit());
    return alert && !alert->transitionCoordinator();
  }));
  window->layoutIfNeeded();
  const auto panel =
      ui::layoutAlertPanel(*alert, *controllers::Application::shared().textMeasurer());
  ASSERT_TRUE(panel);
  for (const auto& button : panel->buttons) {
    if (alert->actions()[button.action]->accessibilityIdentifier() != "exit-confirm") continue;
    EXPECT_TRUE(insideWindow(alert->view()->convert(button.frame, nullptr)));
    ASSERT_TRUE(clickThroughX(alert->view()->convert(button.frame.center(), nullptr)));
  }
  ASSERT_TRUE(pump([&] { return !recorded.received().empty() && !kit(); }));
  EXPECT_EQ(recorded.received().front().rfind("exit", 0), 0u) << recorded.received().front();
  EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace demo
