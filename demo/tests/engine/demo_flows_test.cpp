// Both of the demo's flows end to end in the real engine, as scripts/demo
// walks them but without a desktop window: the demo service in automatic
// mode, the kit started as the demo starts it, the native demo screens
// walked through their trees (country, primer, camera, sheet), the hosted pages continuing by
// themselves; each flow reaches onComplete and the service's record shows
// what it reached. With the camera refused, or none to open, each flow ends
// on the primer's answer with the camera's error.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "Core/foundation/common_container.h"
#include "Core/foundation/shared_container.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "demo/demo_module.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/tests/demo_module_walk.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/inspector.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/demo_service.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;

// Generous: the engine is slow under the sanitizers; only a hang reaches it.
constexpr auto kPatience = 60s;

struct FlowRow {
  std::string name;
  Flow flow;
  std::vector<std::string> reached;
};

// The service, the kit's container and a window; the demo module is
// registered by each test.
class DemoFlowStage : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
    window->setFrame({0, 0, 430, 860});
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    container.reset();
    manager->reset();
    unsetenv("KIT_CONTENT_HOST_URL");
    service.stop();
  }

  sandbox::DemoService service{sandbox::DemoOptions{true, std::chrono::milliseconds(0), {}}};
  std::shared_ptr<SyntheticCamera> camera = std::make_shared<SyntheticCamera>();
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<core::SharedContainer> container =
      std::make_shared<core::SharedContainer>(manager);
  core::testing::CallbackRecorder recorded;
  std::shared_ptr<controllers::ViewController> presenter =
      std::make_shared<controllers::ViewController>();
  std::shared_ptr<controllers::Window> window = std::make_shared<controllers::Window>();

  // The demo module over `withCamera` (none: no camera), the run's tracker
  // its gate's.
  std::shared_ptr<DemoModule> registerModule(std::shared_ptr<SyntheticCamera> withCamera,
                                             PermissionAnswer answer) {
    return registerDemoModule(
        std::move(withCamera),
        [weak =
             std::weak_ptr(container)]() -> std::shared_ptr<const core::AnalyticsTrackerProtocol> {
          const auto shared = weak.lock();
          return shared ? shared->commonContainer()()->analyticsTracker()() : nullptr;
        },
        answer);
  }
  // Starts the flow as the demo does.
  void startFlow(Flow flow) {
    const auto made = service.makeFlow(flowName(flow));
    ASSERT_TRUE(made.has_value());
    presenter->present(container->startSDK(flowParameters(flow, made->token), recorded.callbacks()),
                       false);
  }
};

class DemoFlows : public DemoFlowStage, public ::testing::WithParamInterface<FlowRow> {
 protected:
  std::shared_ptr<DemoModule> module = registerModule(camera, PermissionAnswer::grant);
};

TEST_P(DemoFlows, ReachOnCompleteWithTheNativeScreenAndThePages) {
  const auto& row = GetParam();
  startFlow(row.flow);

  const auto screens = testing::walkDemoModule(
      *window, [&] { return !recorded.received().empty(); },
      std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
  ASSERT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer", "camera", "sheet"}))
      << ::testing::PrintToString(recorded.received());

  ASSERT_TRUE(
      platform::MainQueue::runUntil([&] { return !recorded.received().empty(); }, kPatience))
      << ::testing::PrintToString(service.flows().front().reached);
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
  // The pages report with requests of their own, which may come after the
  // end, and the workflow's face page starts ahead of its turn: what a flow
  // reached is compared whole, and in order only for what one page did.
  const auto sorted = [](std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
  };
  const auto reached = [&] { return service.flows().front().reached; };
  EXPECT_TRUE(platform::MainQueue::runUntil(
      [&] { return sorted(reached()) == sorted(row.reached); }, kPatience))
      << ::testing::PrintToString(reached());
  for (const std::string module : {"document", "facePhoto"}) {
    std::vector<std::string> ofThePage;
    for (const auto& milestone : reached()) {
      if (milestone.ends_with(" " + module)) ofThePage.push_back(milestone);
    }
    if (ofThePage.empty()) continue;
    EXPECT_EQ(ofThePage, (std::vector<std::string>{"page " + module, "media " + module,
                                                   "finished " + module}));
  }
}

INSTANTIATE_TEST_SUITE_P(Flows, DemoFlows,
                         ::testing::Values(FlowRow{"Classic",
                                                   Flow::classic,
                                                   {"configuration", "page document",
                                                    "media document", "finished document"}},
                                           FlowRow{"Workflow",
                                                   Flow::workflow,
                                                   {"configuration", "run polled", "page document",
                                                    "media document", "finished document",
                                                    "task document completed", "page facePhoto",
                                                    "media facePhoto", "finished facePhoto",
                                                    "task face completed", "run finished"}}),
                         kit::testing::RowName());

struct CameraRow {
  std::string name;
  Flow flow;
  PermissionAnswer answer;
  bool hasCamera;
  std::string error;
};

class DemoCameraEndings : public DemoFlowStage, public ::testing::WithParamInterface<CameraRow> {};

// The primer's answer ends the step with the camera's error: the host hears
// it through onError and the kit's screen goes; no page runs.
TEST_P(DemoCameraEndings, EndTheFlowWithTheCamerasErrorOnThePrimersAnswer) {
  const auto& row = GetParam();
  const auto module = registerModule(row.hasCamera ? camera : nullptr, row.answer);
  startFlow(row.flow);

  std::chrono::steady_clock::time_point answered;
  const auto screens = testing::walkDemoModule(
      *window, [&] { return !recorded.received().empty(); },
      std::chrono::duration_cast<std::chrono::milliseconds>(kPatience), &answered);
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer"}));
  ASSERT_TRUE(
      platform::MainQueue::runUntil([&] { return !recorded.received().empty(); }, kPatience));
  const auto arrived = std::chrono::steady_clock::now();
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind("error " + row.error + ":", 0), 0u)
      << recorded.received().front();
  // A measurement, not a verdict: how long the host waited after the answer.
  std::cout << "[ measured ] " << row.name << ": onError "
            << std::chrono::duration_cast<std::chrono::milliseconds>(arrived - answered).count()
            << " ms after the primer's button (at most)" << std::endl;

  EXPECT_TRUE(platform::MainQueue::runUntil([&] { return !presenter->presentedViewController(); },
                                            kPatience))
      << "the kit's screen is gone";
  const auto reached = service.flows().front().reached;
  EXPECT_EQ(
      std::count_if(reached.begin(), reached.end(),
                    [](const std::string& milestone) { return milestone.starts_with("page "); }),
      0)
      << ::testing::PrintToString(reached);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DemoCameraEndings,
    ::testing::Values(CameraRow{"ClassicRefused", Flow::classic, PermissionAnswer::refuse, true,
                                "cameraPermissionDenied"},
                      CameraRow{"ClassicWithoutCamera", Flow::classic, PermissionAnswer::grant,
                                false, "cameraNotDetected"},
                      CameraRow{"WorkflowRefused", Flow::workflow, PermissionAnswer::refuse, true,
                                "cameraPermissionDenied"},
                      CameraRow{"WorkflowWithoutCamera", Flow::workflow, PermissionAnswer::grant,
                                false, "cameraNotDetected"}),
    kit::testing::RowName());

}  // namespace
}  // namespace demo
