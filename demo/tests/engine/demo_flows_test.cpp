// Both of the demo's flows end to end in the real engine and a desktop
// window, walked as scripts/demo walks them: the kit started as the demo
// starts it, the native demo screens (country, primer, camera, sheet) and
// the hosted pages each waited for at rest and painted, then pressed on
// through the window; no screen shows a translation key or, in another
// language, a text of the demo in English; the document page keeps its
// Continue inside the window at each size the window is given through X;
// each flow reaches onComplete and the service's record shows what it
// reached. With the
// camera refused, or none to open, each flow ends on the primer's answer
// with the camera's error.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "demo/demo_module.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/tests/engine/demo_kit.h"
#include "platform/dispatch/main_queue.h"
#include "platform/window/desktop_window.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/demo_service.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;

// Generous: the engine is slow under the sanitizers; only a hang reaches it.
constexpr std::chrono::milliseconds kPatience = 60s;

struct FlowRow {
  std::string name;
  Flow flow;
  std::vector<std::string> reached;
  int pages;
  // The integrator's language; empty: the kit's default.
  std::string language = {};
  // The window's sizes at which the first page is looked at.
  std::vector<WindowSize> sizes = {};
};

// The service, the kit and the demo's module, with a desktop window.
class DemoInWindow : public ::testing::Test, protected testing::DemoKit {
 protected:
  void SetUp() override {
    startService();
    window->setRootViewController(presenter);
    desktop = platform::window::DesktopWindow::open(window, {"Demo flows", 430, 860});
    ASSERT_TRUE(
        platform::MainQueue::runUntil([&] { return desktop->paintedFrames() > 0; }, kPatience));
  }
  void TearDown() override {
    desktop->close();
    platform::MainQueue::runUntil([&] { return !desktop->isOpen(); }, kPatience);
    stopKit();
  }

  std::shared_ptr<controllers::ViewController> presenter =
      std::make_shared<controllers::ViewController>();
  std::shared_ptr<controllers::Window> window = std::make_shared<controllers::Window>();
  std::shared_ptr<platform::window::DesktopWindow> desktop;

  // Starts the flow as the demo does.
  void startFlow(Flow flow, const std::string& language = {}) {
    const auto made = service.makeFlow(flowName(flow));
    ASSERT_TRUE(made.has_value());
    portica::Configuration configuration;
    if (!language.empty()) configuration.localisation = portica::Localisation{language, {}, {}};
    presenter->present(
        container->startSDK(flowParameters(flow, made->token, configuration), recorded.callbacks()),
        false);
  }

  // Walks through the window until the run ends.
  ScreenWalker::Options walkOptions() {
    auto options = desktopWalkOptions(desktop, kPatience);
    options.interruption = [&, windowGone = options.interruption] {
      if (auto gone = windowGone(); !gone.empty()) return gone;
      return recorded.received().empty() ? std::string()
                                         : "the run ended (" + recorded.received().front() + ")";
    };
    options.leftInEnglish = [this](std::string_view text) {
      return module->texts().leftInEnglish(text);
    };
    return options;
  }
};

class DemoFlows : public DemoInWindow, public ::testing::WithParamInterface<FlowRow> {};

TEST_P(DemoFlows, ReachOnCompleteWithTheNativeScreenAndThePages) {
  const auto& row = GetParam();
  startFlow(row.flow, row.language);

  DesktopHand hand(desktop, kPatience);
  ScreenWalker walker(*window, hand, demoScreens(), walkOptions());
  std::vector<std::string> screens;
  const auto shown = [&](const std::string& name) { screens.push_back(name); };
  walkDemoModule(walker, shown);
  walkPages(walker, row.pages, shown, row.sizes);
  std::vector<std::string> expected{"selection", "search", "primer", "camera", "sheet"};
  for (int page = 1; page <= row.pages; ++page) {
    expected.push_back("page-" + std::to_string(page));
    for (const auto& size : page == 1 ? row.sizes : std::vector<WindowSize>{}) {
      expected.push_back("page-1-" + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
    }
  }
  EXPECT_EQ(screens, expected);
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});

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

const std::vector<std::string> kWorkflowReached{
    "configuration",       "run polled",        "page document",
    "media document",      "finished document", "task document completed",
    "page facePhoto",      "media facePhoto",   "finished facePhoto",
    "task face completed", "run finished"};

INSTANTIATE_TEST_SUITE_P(Flows, DemoFlows,
                         ::testing::Values(FlowRow{"Classic",
                                                   Flow::classic,
                                                   {"configuration", "page document",
                                                    "media document", "finished document"},
                                                   1,
                                                   "",
                                                   pageWindowSizes()},
                                           FlowRow{"Workflow", Flow::workflow, kWorkflowReached, 2},
                                           FlowRow{"WorkflowInCanadianFrench", Flow::workflow,
                                                   kWorkflowReached, 2, "fr-CA"}),
                         kit::testing::RowName());

struct CameraRow {
  std::string name;
  Flow flow;
  PermissionAnswer answer;
  bool hasCamera;
  std::string error;
};

class DemoCameraEndings : public DemoInWindow, public ::testing::WithParamInterface<CameraRow> {};

// The primer's answer ends the step with the camera's error: the host hears
// it through onError and the kit's screen goes; no page runs. The next
// step's page may have been prefetched (bootstrapped) meanwhile, so only a
// page that started counts.
TEST_P(DemoCameraEndings, EndTheFlowWithTheCamerasErrorOnThePrimersAnswer) {
  const auto& row = GetParam();
  // The last registration of the module's name is the one a run makes.
  const auto refusing = registerDemoModule(row.hasCamera ? camera : nullptr, row.answer);
  startFlow(row.flow);

  DesktopHand hand(desktop);
  ScreenWalker walker(*window, hand, demoScreens(), walkOptions());
  std::vector<std::string> screens;
  std::chrono::steady_clock::time_point answered;
  EXPECT_THROW(walkDemoModule(walker,
                              [&](const std::string& name) {
                                screens.push_back(name);
                                answered = std::chrono::steady_clock::now();
                              }),
               WalkFailure);
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer"}));
  ASSERT_TRUE(
      platform::MainQueue::runUntil([&] { return !recorded.received().empty(); }, kPatience));
  const auto arrived = std::chrono::steady_clock::now();
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind("error " + row.error + ":", 0), 0u)
      << recorded.received().front();
  // A measurement, not a verdict: how long the host waited after the primer
  // showed (its button's press comes after).
  std::cout << "[ measured ] " << row.name << ": onError "
            << std::chrono::duration_cast<std::chrono::milliseconds>(arrived - answered).count()
            << " ms after the primer showed (at most)" << std::endl;

  EXPECT_TRUE(platform::MainQueue::runUntil([&] { return !presenter->presentedViewController(); },
                                            kPatience))
      << "the kit's screen is gone";
  const auto reached = service.flows().front().reached;
  EXPECT_EQ(std::count_if(reached.begin(), reached.end(),
                          [](const std::string& milestone) {
                            return milestone.starts_with("media ") ||
                                   milestone.starts_with("finished ");
                          }),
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
