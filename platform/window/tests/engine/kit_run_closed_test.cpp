// A run of the kit in the desktop window, closed by the person while the
// hosted document page waits for them: the close ends the application, the
// run stops with it and the host hears no callback at all; the run's
// analytics record the application's end.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/assembly/shared_container.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/window/tests/x_window_fixture.h"
#include "public-api/classic_parameters.h"
#include "public-api/document.h"
#include "tools/sandbox-service/demo_service.h"

namespace platform::window::testing {
namespace {

using namespace std::chrono_literals;

// Only a guard against a hang: the kit's start-up in the engine is slow on
// a busy machine.
constexpr auto kRunPatience = 60s;

class KitRunInTheWindow : public XWindowFixture {
 protected:
  void SetUp() override {
    XWindowFixture::SetUp();
    service.start();
    setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
  }

  void TearDown() override {
    container.reset();
    manager->reset();
    unsetenv("KIT_CONTENT_HOST_URL");
    service.stop();
    XWindowFixture::TearDown();
  }

  // A classic run of one hosted document step, as a host starts it.
  std::shared_ptr<const portica::SdkParameters> documentRun() {
    const auto flow = service.makeFlow("classic");
    EXPECT_TRUE(flow.has_value());
    return std::make_shared<portica::ClassicParameters>(
        flow ? flow->token : std::string(),
        std::vector<std::shared_ptr<const portica::Step>>{std::make_shared<portica::Document>(
            std::nullopt,
            portica::Document::DocumentOptions{portica::NFCPolicy::disabled, std::nullopt})},
        portica::Configuration{});
  }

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

  // Its pages wait for the person's Continue.
  sandbox::DemoService service;
  std::shared_ptr<di::ContainerManager> manager = std::make_shared<di::ContainerManager>();
  std::shared_ptr<core::SharedContainer> container =
      std::make_shared<core::SharedContainer>(manager);
  core::testing::CallbackRecorder recorded;
};

TEST_F(KitRunInTheWindow, ClosedOnAPageTheRunStopsAndTheHostHearsNoCallback) {
  const auto presenter = std::make_shared<ui::controllers::ViewController>();
  open(presenter, "kit-run-closed");
  presenter->present(container->startSDK(documentRun(), recorded.callbacks()), false);
  ASSERT_TRUE(MainQueue::runUntil([&] { return reached("page document"); }, kRunPatience))
      << ::testing::PrintToString(recorded.received());

  ASSERT_TRUE(closeThroughX());
  EXPECT_TRUE(MainQueue::runUntil([&] { return analyticsCarried("AppTerminated"); }, kRunPatience));
  // Joined: whatever the run was going to call back, it has.
  container.reset();
  EXPECT_EQ(recorded.received(), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform::window::testing
