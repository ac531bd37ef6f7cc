// A run of the kit in the desktop window that ends while the person looks at
// its leave alert: once the kit's screen has gone, the application's own
// button under it takes the first real click of the X server's pointer.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/assembly/shared_container.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/runtime/root_view.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/ui/text.h"
#include "platform/window/tests/x_window_fixture.h"
#include "public-api/classic_parameters.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace platform::window::testing {
namespace {

using namespace std::chrono_literals;

// Only a guard against a hang on a busy machine.
constexpr auto kLeftoverPatience = 60s;

class KitRunLeftover : public XWindowFixture {
 protected:
  void SetUp() override {
    XWindowFixture::SetUp();
    service.start();
    // The face step shows a screen of its own, with the bar's exit.
    face->root = [] {
      return core::RootView::viewController(std::make_shared<ui::controllers::ViewController>());
    };
    core::PXFlexModuleRegistration::registerModule(
        std::make_shared<core::testing::ScriptedModuleRegistration>("facePhoto", face));
  }

  void TearDown() override {
    container.reset();
    manager->reset();
    service.stop();
    XWindowFixture::TearDown();
  }

  // Where the element marked `identifier` lies in the window; none while
  // the window holds no such element.
  std::optional<ui::Point> centreOf(const std::string& identifier) {
    const auto element = ui::WindowInspector(*window).find(identifier);
    if (!element) return std::nullopt;
    return element->frame.center();
  }

  sandbox::SandboxService service;
  std::shared_ptr<core::testing::ScriptedNativeModule> face =
      std::make_shared<core::testing::ScriptedNativeModule>();
  std::shared_ptr<di::ContainerManager> manager = std::make_shared<di::ContainerManager>();
  std::shared_ptr<core::SharedContainer> container =
      std::make_shared<core::SharedContainer>(manager);
  core::testing::CallbackRecorder recorded;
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

  host->present(container->startSDK(
                    std::make_shared<portica::ClassicParameters>(
                        core::start_up_testing::rawToken({}, {}, service.baseURL()),
                        std::vector{core::start_up_testing::facePhoto()}, portica::Configuration{}),
                    recorded.callbacks()),
                false);
  std::optional<ui::Point> exit;
  ASSERT_TRUE(MainQueue::runUntil(
      [&] {
        exit = face->continuation() ? centreOf("exit") : std::nullopt;
        return exit.has_value();
      },
      kLeftoverPatience));

  // The person asks to leave; the alert comes up over the step.
  ASSERT_TRUE(clickThroughX(*exit));
  ASSERT_TRUE(waitFor([&] { return centreOf("exit-confirm").has_value(); }));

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

}  // namespace
}  // namespace platform::window::testing
