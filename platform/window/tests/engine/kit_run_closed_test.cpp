// A run of the kit in the desktop window, closed by the person while the
// hosted document page waits for them: the close ends the application, the
// run stops with it and the host hears no callback at all; the run's
// analytics record the application's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/window/tests/kit_run_fixture.h"
#include "tools/sandbox-service/demo_service.h"

namespace platform::window::testing {
namespace {

using namespace std::chrono_literals;

// Only a guard against a hang: the kit's start-up in the engine is slow on
// a busy machine.
constexpr auto kClosedPatience = 60s;

// The demo service: its pages wait for the person's Continue.
class KitRunInTheWindow : public KitRunFixture<sandbox::DemoService> {
 protected:
  bool reached(const std::string& milestone) const {
    const auto flows = service.flows();
    return !flows.empty() &&
           std::ranges::find(flows.front().reached, milestone) != flows.front().reached.end();
  }

  // Whether an analytics upload carried that state reason.
  bool analyticsCarried(const std::string& reason) {
    const auto uploads = service.service().requests("/v4/sdk/analytics");
    return std::ranges::any_of(uploads, [&](const sandbox::RecordedRequest& upload) {
      return upload.body.find("\"" + reason + "\"") != std::string::npos;
    });
  }
};

TEST_F(KitRunInTheWindow, ClosedOnAPageTheRunStopsAndTheHostHearsNoCallback) {
  const auto presenter = std::make_shared<ui::controllers::ViewController>();
  open(presenter, "kit-run-closed");
  presenter->present(container->startSDK(classicRun({documentStep()}), recorded.callbacks()),
                     false);
  ASSERT_TRUE(MainQueue::runUntil([&] { return reached("page document"); }, kClosedPatience))
      << ::testing::PrintToString(recorded.received());

  ASSERT_TRUE(closeThroughX());
  EXPECT_TRUE(
      MainQueue::runUntil([&] { return analyticsCarried("AppTerminated"); }, kClosedPatience));
  // Joined: whatever the run was going to call back, it has.
  container.reset();
  EXPECT_EQ(recorded.received(), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform::window::testing
