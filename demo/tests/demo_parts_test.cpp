// The demo's own parts, headless: its native module opens a real classic run
// against the demo service and Continue ends it with onComplete, Continue on
// the camera screen waits for the preview's first frame; the walker finds
// the topmost visible element; the start screen starts the flows, shows the
// last outcome and starts its texts at one margin.

#include <gtest/gtest.h>

#include <chrono>

#include "Core/foundation/common_container.h"
#include "Core/foundation/shared_container.h"
#include "Core/foundation/tests/start_up_test_support.h"
#include "demo/demo_module.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/demo_module_walk.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "public-api/classic_parameters.h"
#include "tools/sandbox-service/demo_service.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;

constexpr auto kPatience = 20s;

bool pumpUntil(const std::function<bool()>& condition) {
  return platform::MainQueue::runUntil(condition, kPatience);
}

std::shared_ptr<controllers::Window> windowShowing(
    std::shared_ptr<controllers::ViewController> root) {
  auto window = std::make_shared<controllers::Window>();
  window->setFrame({0, 0, 430, 860});
  window->setRootViewController(std::move(root));
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  return window;
}

std::optional<Located> laidOutAndLocated(controllers::Window& window, std::string_view id) {
  window.layoutIfNeeded();
  return locate(window, id);
}

TEST(DemoModule, WalksItsScreensOnAClassicRunAndTheSheetsButtonCompletesIt) {
  sandbox::DemoService service;
  service.start();
  const auto flow = service.makeFlow("classic");
  auto camera = std::make_shared<SyntheticCamera>();
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = std::make_shared<core::SharedContainer>(manager);
  const auto module = registerDemoModule(
      camera,
      [weak = std::weak_ptr(container)]() -> std::shared_ptr<const core::AnalyticsTrackerProtocol> {
        const auto shared = weak.lock();
        return shared ? shared->commonContainer()()->analyticsTracker()() : nullptr;
      });

  core::testing::CallbackRecorder recorded;
  auto presenter = std::make_shared<controllers::ViewController>();
  const auto window = windowShowing(presenter);
  auto root = container->startSDK(
      std::make_shared<portica::ClassicParameters>(
          flow->token, std::vector{core::start_up_testing::welcome()}, portica::Configuration{}),
      recorded.callbacks());
  presenter->present(root, false);

  const auto screens = testing::walkDemoModule(
      *window, [&] { return !recorded.received().empty(); }, kPatience);
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer", "camera", "sheet"}))
      << ::testing::PrintToString(recorded.received());
  EXPECT_EQ(module->chosenCountry(), "de");

  ASSERT_TRUE(pumpUntil([&] { return !recorded.received().empty(); }));
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"complete []"});
  EXPECT_EQ(service.flows().front().reached, std::vector<std::string>{"configuration"});
  EXPECT_TRUE(pumpUntil([&] { return !laidOutAndLocated(*window, kContinueIdentifier); }))
      << "the sheet and the module's screen are gone";
  container.reset();
  manager->reset();
}

// Texts in the window, in tree order, with the nodes that show them.
std::vector<platform::ui::Node*> textsIn(const std::shared_ptr<ui::ViewTree>& tree) {
  return ui::Inspector(tree).findAll("Text");
}

bool showsText(controllers::Window& window, const std::string& text) {
  window.layoutIfNeeded();
  const auto title = locate(window, "title");
  if (!title) return false;
  for (auto* node : textsIn(title->tree)) {
    if (ui::textContent(*node) == text) return true;
  }
  return false;
}

TEST(DemoModule, ContinueOnTheCameraScreenWaitsForThePreviewsFirstFrame) {
  sandbox::DemoService service;
  service.start();
  const auto flow = service.makeFlow("classic");
  // Feeds nothing by itself: the frames come when the test sends them.
  auto camera = std::make_shared<SyntheticCamera>(std::chrono::hours(1));
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = std::make_shared<core::SharedContainer>(manager);
  const auto module = registerDemoModule(camera, nullptr);
  core::testing::CallbackRecorder recorded;
  auto presenter = std::make_shared<controllers::ViewController>();
  const auto window = windowShowing(presenter);
  presenter->present(
      container->startSDK(std::make_shared<portica::ClassicParameters>(
                              flow->token, std::vector{core::start_up_testing::welcome()},
                              portica::Configuration{}),
                          recorded.callbacks()),
      false);

  const auto onCameraScreen = [&] {
    return laidOutAndLocated(*window, kCameraPreviewIdentifier).has_value();
  };
  const auto screens = testing::walkDemoModule(*window, onCameraScreen, kPatience);
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer"}));
  ASSERT_TRUE(
      pumpUntil([&] { return onCameraScreen() && controllers::runningAnimations().empty(); }));
  const auto tapContinue = [&] {
    const auto button = laidOutAndLocated(*window, kContinueIdentifier);
    return button && ui::Inspector(button->tree).tap(*button->node);
  };
  EXPECT_FALSE(tapContinue()) << "Continue under a black preview";

  // The session starts with the screen: frames until one gets through.
  ASSERT_TRUE(pumpUntil([&] {
    camera->device()->emitVideoFrames(1);
    return tapContinue();
  })) << "Continue never took a tap after frames came";
  EXPECT_TRUE(pumpUntil([&] { return showsText(*window, allSetBody(1)); }))
      << "the sheet says the picture came";
  EXPECT_TRUE(recorded.received().empty()) << ::testing::PrintToString(recorded.received());
  container.reset();
  manager->reset();
}

TEST(DemoModule, TheSheetSaysWhetherTheCamerasPictureCame) {
  EXPECT_EQ(allSetBody(1), allSetBody(30));
  EXPECT_NE(allSetBody(0), allSetBody(1));
  EXPECT_NE(allSetBody(0).find("no picture came"), std::string::npos) << allSetBody(0);
  EXPECT_NE(allSetBody(1).find("picture came through"), std::string::npos) << allSetBody(1);
}

TEST(DemoModule, FindsCountriesByAnyPartOfTheirNameIgnoringCase) {
  struct Row {
    std::string query;
    std::vector<std::string> codes;
  };
  const std::vector<Row> rows{
      {"", {"at", "be", "fr", "de", "it", "nl", "es", "ch"}},
      {"ger", {"de"}},
      {"GER", {"de"}},
      {"an", {"fr", "de", "nl", "ch"}},
      {" ", {}},
      {"xyz", {}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> codes;
    for (const auto& country : countriesMatching(row.query)) codes.emplace_back(country.code);
    EXPECT_EQ(codes, row.codes) << "query \"" << row.query << "\"";
  }
}

// A screen with one button of the identifier over the whole window.
std::shared_ptr<controllers::HostingController> screenWithButton(const std::string& id) {
  return std::make_shared<controllers::HostingController>(
      ui::VStack({ui::Spacer(), ui::Button("Go", [] {}).accessibilityIdentifier(id)}));
}

TEST(ScreenWalker, FindsTheTopmostVisibleElement) {
  const auto below = screenWithButton("go");
  const auto window = windowShowing(below);
  const auto first = laidOutAndLocated(*window, "go");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->tree, below->tree());
  EXPECT_FALSE(laidOutAndLocated(*window, "missing").has_value());

  const auto above = screenWithButton("go");
  above->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
  below->present(above, false);
  ASSERT_TRUE(pumpUntil([&] {
    const auto found = laidOutAndLocated(*window, "go");
    return found && found->tree == above->tree();
  })) << "the presented screen's button is the one on top";

  above->view()->setHidden(true);
  const auto whenHidden = laidOutAndLocated(*window, "go");
  ASSERT_TRUE(whenHidden.has_value());
  EXPECT_EQ(whenHidden->tree, below->tree()) << "a hidden screen has nothing to find";
  EXPECT_EQ(hostedPageOnScreen(*window), nullptr);
}

TEST(StartScreen, StartsEachFlowAndShowsTheLastOutcome) {
  std::vector<std::string> started;
  StartScreen screen([&](Flow flow) { started.push_back(flowName(flow)); });
  const auto window = windowShowing(screen.controller());
  for (const char* id : {kStartWorkflowIdentifier, kStartClassicIdentifier}) {
    const auto button = laidOutAndLocated(*window, id);
    ASSERT_TRUE(button.has_value()) << id;
    ui::Inspector(button->tree).tap(*button->node);
  }
  EXPECT_EQ(started, (std::vector<std::string>{"workflow", "classic"}));

  screen.setOutcome("classic: complete");
  EXPECT_TRUE(pumpUntil([&] {
    const auto outcome = laidOutAndLocated(*window, kLastOutcomeIdentifier);
    return outcome && ui::textContent(*outcome->node) == "classic: complete";
  }));
}

// The title, the body and the outcome start at the window's margin, in a
// narrow window and in a wide one.
TEST(StartScreen, ItsTextsStartAtOneMargin) {
  StartScreen screen([](Flow) {});
  const auto window = windowShowing(screen.controller());
  for (const double width : {430.0, 1200.0}) {
    window->setFrame({0, 0, width, 860});
    window->layoutIfNeeded();
    const auto texts = textsIn(screen.controller()->tree());
    ASSERT_GE(texts.size(), 3u);
    for (const auto* text : texts) {
      // Button labels are texts too: they sit on the buttons.
      if (ui::textContent(*text).starts_with("Start the")) continue;
      EXPECT_EQ(text->frame().x, 24) << "\"" << ui::textContent(*text) << "\" at width " << width;
    }
  }
}

}  // namespace
}  // namespace demo
