// A run of the kit in the desktop window that ends while the person looks at
// its leave alert: once the kit's screen has gone, the application's own
// button under it takes the first real click of the X server's pointer. The
// same when the person closes the window instead: the kit lets go of the
// run, and the application's screen takes a screen of its own again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/runtime/root_view.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/ui/text.h"
#include "platform/window/tests/kit_run_fixture.h"
#include "public-api/classic_parameters.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace platform::window::testing {
namespace {

using namespace std::chrono_literals;

// Only a guard against a hang on a busy machine.
constexpr auto kLeftoverPatience = 60s;

class KitRunLeftover : public KitRunFixture<sandbox::SandboxService> {
 protected:
  void SetUp() override {
    KitRunFixture::SetUp();
    // The face step shows a screen of its own, with the bar's exit.
    face->root = [] {
      return core::RootView::viewController(std::make_shared<ui::controllers::ViewController>());
    };
    core::PXFlexModuleRegistration::registerModule(
        std::make_shared<core::testing::ScriptedModuleRegistration>("facePhoto", face));
  }

  // Where the element marked `identifier` lies in the window; none while
  // the window holds no such element.
  std::optional<ui::Point> centreOf(const std::string& identifier) {
    const auto element = ui::WindowInspector(*window).find(identifier);
    if (!element) return std::nullopt;
    return element->frame.center();
  }

  // A classic run of the face step alone.
  std::shared_ptr<const portica::SdkParameters> faceRun() const {
    return std::make_shared<portica::ClassicParameters>(
        core::start_up_testing::rawToken({}, {}, service.baseURL()),
        std::vector{core::start_up_testing::facePhoto()}, portica::Configuration{});
  }

  // Clicks the bar's exit through X once the run waits at its face step,
  // and waits for the leave alert.
  void openLeaveAlert() {
    std::optional<ui::Point> exit;
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
          exit = face->continuation() ? centreOf("exit") : std::nullopt;
          return exit.has_value();
        },
        kLeftoverPatience));
    ASSERT_TRUE(clickThroughX(*exit));
    ASSERT_TRUE(waitFor([&] { return centreOf("exit-confirm").has_value(); }));
  }

  std::shared_ptr<core::testing::ScriptedNativeModule> face =
      std::make_shared<core::testing::ScriptedNativeModule>();
};

class KitRunLeftoverEnding : public KitRunLeftover, public ::testing::WithParamInterface<bool> {};

TEST_P(KitRunLeftoverEnding, ARunEndedUnderItsLeaveAlertLeavesTheHostsButtonTheFirstClick) {
  const bool completes = GetParam();
  int hostTaps = 0;
  const auto host = std::make_shared<ui::controllers::HostingController>(
      ui::Button([&hostTaps] { ++hostTaps; }, ui::Text("Verify"))
          .accessibilityIdentifier("host-button"));
  open(host, "kit-run-leftover");
  const auto hostButton = centreOf("host-button");
  ASSERT_TRUE(hostButton.has_value());

  host->present(container->startSDK(faceRun(), recorded.callbacks()), false);
  // The person asks to leave; the alert comes up over the step.
  ASSERT_NO_FATAL_FAILURE(openLeaveAlert());

  // The step's result comes while the alert is up: the run completes, or
  // the step fails and the run ends with an error.
  if (completes) {
    face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
  } else {
    face->continuation()->resume(std::make_exception_ptr(std::runtime_error("camera lost")));
  }
  ASSERT_TRUE(MainQueue::runUntil([&] { return !recorded.received().empty(); }, kLeftoverPatience));
  ASSERT_TRUE(waitFor([&] { return !host->hasPresentedViewController(); }));
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind(completes ? "complete" : "error", 0), 0u)
      << recorded.received().front();

  ASSERT_TRUE(clickThroughX(*hostButton));
  EXPECT_EQ(hostTaps, 1) << "the application's button did not take the first click";
  ASSERT_TRUE(clickThroughX(*hostButton));
  EXPECT_EQ(hostTaps, 2);
}

INSTANTIATE_TEST_SUITE_P(Endings, KitRunLeftoverEnding, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Completed" : "Failed"; });

TEST_F(KitRunLeftover, ClosedUnderItsLeaveAlertTheRunIsLetGoOfAndTheHostsScreenIsFree) {
  const auto host = std::make_shared<ui::controllers::ViewController>();
  open(host, "kit-run-closed-under-alert");
  host->present(container->startSDK(faceRun(), recorded.callbacks()), false);
  ASSERT_NO_FATAL_FAILURE(openLeaveAlert());

  const std::weak_ptr<ui::controllers::ViewController> root = host->presentedViewController();
  std::weak_ptr<ui::controllers::ViewController> step;
  std::weak_ptr<ui::controllers::ViewController> alert;
  for (const auto& child : root.lock()->children()) {
    if (const auto navigation =
            std::dynamic_pointer_cast<ui::controllers::NavigationController>(child)) {
      step = navigation;
      alert = std::dynamic_pointer_cast<ui::controllers::AlertController>(
          navigation->presentedViewController());
    }
  }
  ASSERT_FALSE(alert.expired()) << "the leave alert is not on the step's navigation controller";

  // The window manager's close, as its close button sends it.
  ASSERT_TRUE(closeThroughX());
  const bool letGo = MainQueue::runUntil(
      [&] { return root.expired() && step.expired() && alert.expired(); }, kLeftoverPatience);
  EXPECT_TRUE(letGo) << "still alive: the root " << !root.expired() << ", the step "
                     << !step.expired() << ", the alert " << !alert.expired();
  EXPECT_FALSE(host->hasPresentedViewController());

  // A window opened again on the application's screen, which shows a screen
  // of its own there.
  int ownTaps = 0;
  const auto own = std::make_shared<ui::controllers::HostingController>(
      ui::Button([&ownTaps] { ++ownTaps; }, ui::Text("Try again"))
          .accessibilityIdentifier("own-button"));
  window = std::make_shared<ui::controllers::Window>();
  open(host, "kit-run-reopened");
  EXPECT_TRUE(host->present(own, false)) << "the application's screen refused its own screen";
  std::optional<ui::Point> ownButton;
  ASSERT_TRUE(waitFor([&] {
    ownButton = centreOf("own-button");
    return ownButton.has_value();
  }));
  ASSERT_TRUE(clickThroughX(*ownButton));
  EXPECT_EQ(ownTaps, 1);

  // Joined: whatever the run was going to call back, it has; no callback
  // comes for a closed window.
  container.reset();
  EXPECT_EQ(recorded.received(), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform::window::testing
