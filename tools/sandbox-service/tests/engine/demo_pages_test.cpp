// The demo service's pages in the real engine, run as the kit runs a hosted
// step: each module the demo walks gets its sample, hands the image over as
// media and finishes with an output the kit accepts; in automatic mode by
// itself, else only once Continue is pressed. What the page reached lands in
// the service's record under the flow whose token the page was given. The
// page takes the theme mode the kit hands it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/web-bridge/tests/runner_test_support.h"
#include "Core/web-bridge/tests/web_executor_test_support.h"
#include "platform/graphics/user_interface_style.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/demo_service.h"

namespace core {
namespace {

using web_executor_testing::Background;
using web_executor_testing::outcomeOf;

constexpr const char* kBridgePath = "/capture/bridge/4.6.0/bridge.html";
// Generous: the engine is slow under the sanitizers; only a hang reaches it.
constexpr std::chrono::seconds kPagePatience{60};

struct DemoPageRow {
  std::string name;
  std::string module;
  bool automatic;
  // The start of the step's outcome.
  std::string outcome;
  // The device's style, which settles the theme's mode the page gets, and
  // the page's background in it (checked on pages walked by hand).
  platform::UserInterfaceStyle style;
  std::string background;
};

class DemoPages : public web_executor_testing::WebExecutorStage,
                  public ::testing::WithParamInterface<DemoPageRow> {
 protected:
  void SetUp() override {
    WebExecutorStage::SetUp();
    demo.emplace(sandbox::DemoOptions{GetParam().automatic, std::chrono::milliseconds(0), {}});
    demo->start();
    flow = demo->makeFlow("classic");
    makeController = [this, token = flow->token](const WebViewControllerParameters& parameters) {
      auto provider = bridge_testing::runnerConfigProvider(logger);
      provider->sdkToken = token;
      auto runner = CaptureSDKRunner::make(
          logger, std::make_shared<CaptureSDKRequestBuilder>(logger, demo->baseURL() + kBridgePath),
          provider, std::nullopt, std::nullopt,
          std::make_shared<WebViewScriptEngine>(logger,
                                                std::make_shared<CaptureSDKScriptBuilder>()));
      runner->setDelegate(parameters.runnerDelegate);
      auto controller = std::make_shared<WebViewController>(
          std::move(runner), parameters.configurationParameters, permissions, std::nullopt, logger);
      page = controller;
      return controller;
    };
  }
  void TearDown() override {
    page.reset();
    // Lets the engine let go of what the page held.
    platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
    demo->stop();
    WebExecutorStage::TearDown();
  }

  static bool pumpUntil(const std::function<bool()>& predicate) {
    return platform::MainQueue::runUntil(predicate, kPagePatience);
  }

  std::optional<std::string> evaluate(const std::string& script) {
    std::optional<std::string> text;
    bool answered = false;
    page->evaluateJavaScript(script, [&](std::optional<UntypedValue> value, std::exception_ptr) {
      answered = true;
      if (value && value->get<std::string>()) text = *value->get<std::string>();
    });
    pumpUntil([&] { return answered; });
    return text;
  }

  std::vector<std::string> reached() const {
    for (const auto& each : demo->flows()) {
      if (each.id == flow->id) return each.reached;
    }
    return {};
  }

  std::optional<sandbox::DemoService> demo;
  std::optional<sandbox::DemoFlow> flow;
  std::shared_ptr<WebViewController> page;
};

TEST_P(DemoPages, TheSampleIsHandedOverAndTheStepFinishes) {
  const auto& row = GetParam();
  const platform::ScopedUserInterfaceStyle style(row.style);
  const auto executor = makeExecutor();
  auto run = execute(executor, testing::instructionFor(row.module));
  ASSERT_TRUE(pumpUntil([&] { return page != nullptr; }));
  if (!row.automatic) {
    ASSERT_TRUE(pumpUntil([&] {
      return evaluate("String(document.getElementById('continue').disabled)") == "false";
    })) << "the page was not started";
    EXPECT_FALSE(run->done()) << "a page a person walks waits for Continue";
    EXPECT_EQ(evaluate("getComputedStyle(document.body).backgroundColor"), row.background);
    evaluate("document.getElementById('continue').click(); 'pressed'");
  }
  pumpUntil([&] { return run->done(); });
  const auto outcome = outcomeOf(*run);
  EXPECT_EQ(outcome.rfind(row.outcome, 0), 0u) << outcome;

  const auto effectsSeen = effects->entries();
  ASSERT_EQ(effectsSeen.size(), 1u) << "onMedia was not reached before the finish";
  EXPECT_EQ(effectsSeen.front().rfind("onMedia ", 0), 0u);
  // The page reports with a request of its own, which may arrive after the
  // finish.
  const std::vector<std::string> expected{"page " + row.module, "media " + row.module,
                                          "finished " + row.module};
  EXPECT_TRUE(pumpUntil([&] { return reached() == expected; }))
      << ::testing::PrintToString(reached());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, DemoPages,
    ::testing::Values(DemoPageRow{"DocumentAutomatic", "document", true,
                                  R"(data {"documentType":"passport")",
                                  platform::UserInterfaceStyle::unspecified, ""},
                      DemoPageRow{"DocumentByHandInDarkMode", "document", false,
                                  R"(data {"documentType":"passport")",
                                  platform::UserInterfaceStyle::dark, "rgb(21, 23, 27)"},
                      DemoPageRow{"FacePhotoAutomatic", "facePhoto", true, R"(data {"id":")",
                                  platform::UserInterfaceStyle::unspecified, ""},
                      DemoPageRow{"FacePhotoByHandInLightMode", "facePhoto", false,
                                  R"(data {"id":")", platform::UserInterfaceStyle::light,
                                  "rgb(255, 255, 255)"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
