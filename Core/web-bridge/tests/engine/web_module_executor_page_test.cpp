// A hosted step against the local service's bridge page in the real engine:
// prefetch then execute loads the page once and the module's media reaches
// onMedia before its finish ends the step; a biometric token reaches the
// page's promise intact; and every wait ends, whatever the page does.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Core/web-bridge/tests/runner_test_support.h"
#include "Core/web-bridge/tests/web_executor_test_support.h"
#include "platform/dispatch/cancellation_error.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using web_executor_testing::Background;
using web_executor_testing::outcomeOf;

constexpr const char* kBridgePath = "/capture/bridge/4.6.0/bridge.html";

// Replaces the stage's controller factory with one that builds the real runner, script engine and
// controller around a page of the local service. The effects, tokens, navigation and permissions
// that the tests inspect are inherited from the stage.
class WebModulePageTest : public web_executor_testing::WebExecutorStage {
 protected:
  void SetUp() override {
    WebExecutorStage::SetUp();
    service.start();
    // The lambda captures the fixture, so `pageAddress` and `bootstrapSignalLimit` are read when a
    // controller is built, not here. A test must set both before its first prefetch or execute.
    makeController = [this](const WebViewControllerParameters& parameters) {
      auto runner = CaptureSDKRunner::make(
          logger, std::make_shared<CaptureSDKRequestBuilder>(logger, pageAddress),
          bridge_testing::runnerConfigProvider(logger), std::nullopt, std::nullopt,
          std::make_shared<WebViewScriptEngine>(logger,
                                                std::make_shared<CaptureSDKScriptBuilder>()));
      // The delegate has to be set here, because the next statement moves the runner into the
      // controller and the local must not be used afterwards.
      runner->setDelegate(parameters.runnerDelegate);
      auto controller = std::make_shared<WebViewController>(
          std::move(runner), parameters.configurationParameters, permissions, std::nullopt, logger);
      if (bootstrapSignalLimit) controller->setBootstrapSignalLimit(*bootstrapSignalLimit);
      // The fixture shares ownership so that tests can reach the web view. A second build would
      // replace this pointer, so it names the latest controller.
      page = controller;
      return controller;
    };
  }
  void TearDown() override {
    // The fixture's reference goes first, then the main queue turns for 20 ms (the condition is
    // never true, so the whole time passes), and only then does the service stop. The base
    // teardown comes last, mirroring SetUp.
    page.reset();
    // Lets the engine let go of what the page held.
    platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
    service.stop();
    WebExecutorStage::TearDown();
  }

  // The query is given without its question mark: "module=photo" gives the bridge path followed by
  // "?module=photo", and no query adds nothing.
  std::string bridge(const std::string& query = "") const {
    return service.baseURL() + kBridgePath + (query.empty() ? "" : "?" + query);
  }
  // Counts by path alone, so a page loaded with a query such as "bootstrap=silent" is counted too.
  std::size_t pageLoads() const { return service.requests(kBridgePath).size(); }

  // Runs the script in the page and returns its text result.
  std::optional<std::string> evaluate(const std::string& script) {
    // Stays empty when the script fails, when its value is not a string, or when no answer comes
    // in time. The exception itself is dropped, so a script whose result matters must end in a
    // string.
    std::optional<std::string> text;
    bool answered = false;
    page->evaluateJavaScript(script, [&](std::optional<UntypedValue> value, std::exception_ptr) {
      answered = true;
      if (value && value->get<std::string>()) text = *value->get<std::string>();
    });
    runMainQueueUntil([&] { return answered; });
    return text;
  }

  sandbox::SandboxService service;
  std::string pageAddress;
  std::optional<std::chrono::milliseconds> bootstrapSignalLimit;
  std::shared_ptr<WebViewController> page;
};

TEST_F(WebModulePageTest, PrefetchThenExecuteLoadsThePageOnceAndMediaComesBeforeTheFinish) {
  pageAddress = bridge("module=photo");
  const auto executor = makeExecutor();
  auto prefetching = std::make_unique<Background<bool>>([executor](std::stop_token stopToken) {
    executor->prefetch(testing::instructionFor("document"), stopToken);
    return true;
  });
  // Waits for the prefetch to end before execute starts, so a second page request could only come
  // from execute loading the page again.
  ASSERT_TRUE(prefetching->get());

  auto run = execute(executor, testing::instructionFor("document", JSON::emptyObject(), [] {
    return JSON::object({{"mediaType", JSON("facePhoto")}});
  }));
  const auto outcome = outcomeOf(*run);
  // `rfind` with position 0 tests for a prefix, which leaves the image size and what follows it
  // open.
  EXPECT_EQ(outcome.rfind(R"(data {"photo":{"fileType":"png","size":)", 0), 0u) << outcome;
  const auto effectsSeen = effects->entries();
  ASSERT_EQ(effectsSeen.size(), 1u) << "onMedia was not reached before the finish";
  EXPECT_EQ(effectsSeen.front().rfind("onMedia document-step ", 0), 0u);
  // One request, one controller built and that same controller on top together show that execute
  // took over the prefetched page.
  EXPECT_EQ(pageLoads(), 1u);
  EXPECT_EQ(built().size(), 1u);
  EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(WebModulePageTest, ARequestedTokenReachesThePagesPromiseIntact) {
  pageAddress = bridge();
  const auto executor = makeExecutor();
  auto run = execute(executor, testing::instructionFor("document"));
  // `evaluate` uses `page`, which is null until the factory has run, so the test waits for the
  // controller to be shown first.
  ASSERT_TRUE(runMainQueueUntil([&] { return navigation->topViewController() != nullptr; }));

  // The closing 'asked' makes the script's value a plain string instead of the promise, which
  // stays pending until the token arrives and is then stored in `window.sandbox.token`.
  evaluate(
      "window.bridge.context.customCallback.biometricsTokenRequested('hash-1')"
      ".then(function (token) { window.sandbox.token = token; }); 'asked'");
  ASSERT_TRUE(runMainQueueUntil([&] { return !tokens->requested().empty(); }));
  EXPECT_EQ(tokens->requested(), std::vector<std::string>{"hash-1"});

  // The integrator answers from another thread, and twice.
  const std::string token = "a\"b'c/d\\e</script>\u2028f";
  // The join means both answers have been given before the wait below begins. If the second one
  // replaced the first, the comparison with the token would never hold.
  const auto completion = tokens->completion();
  std::thread([completion, token] {
    completion(token);
    completion("second answer");
  }).join();
  // Quotes, the backslash, the closing script tag and U+2028 can each break or alter a script that
  // carries them unescaped, so only an exact match counts. The answer reaches the page later,
  // hence the polling; until then the script yields an empty text.
  ASSERT_TRUE(runMainQueueUntil([&] {
    return evaluate("typeof window.sandbox.token === 'string' ? window.sandbox.token : ''") ==
           token;
  }));
  EXPECT_EQ(bridge_testing::allText(*logger).find("hash-1"), std::string::npos);

  // The page does not finish by itself here, so the test hands in the finish: an empty map as the
  // result, which becomes "data {}", and a second map marking the step complete.
  executor->didFinishModule(UntypedValue(
      UntypedArray{UntypedMap{}, UntypedMap{{"complete", bridge_testing::jsTrue()}}}));
  EXPECT_EQ(outcomeOf(*run), "data {}");
}

// --- Every wait ends -------------------------------------------------------------------

struct EndRow {
  std::string name;
  // The page's address from the service's base, or none for an address
  // that does not parse.
  std::optional<std::string> page;
  std::string expected;
  // When unset, the controller keeps its own limit. The silent page sets a short one because it
  // sends nothing that would end the wait sooner.
  std::optional<std::chrono::milliseconds> signalLimit = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const EndRow& row, std::ostream* os) {
  *os << row.name;
}

class WebModulePageEndTest : public WebModulePageTest,
                             public ::testing::WithParamInterface<EndRow> {};

TEST_P(WebModulePageEndTest, ExecuteEnds) {
  // The address is joined here because the service starts in SetUp, after the table of rows has
  // been built.
  pageAddress = GetParam().page ? service.baseURL() + *GetParam().page : std::string();
  bootstrapSignalLimit = GetParam().signalLimit;
  auto run = execute(makeExecutor(), testing::instructionFor("document"));
  EXPECT_EQ(outcomeOf(*run), GetParam().expected);
}

const EndRow kEndRows[] = {
    {"anAddressThatDoesNotParse", std::nullopt, "WebModuleExecutorError.bootstrapFailed"},
    {"aMissingPage", "/capture/bridge/4.6.0/missing.html",
     "WebModuleExecutorError.bootstrapFailed"},
    {"aPageWithoutBridge", "/capture/bridge/4.6.0/plain.html",
     "WebModuleExecutorError.bootstrapFailed"},
    {"aBootstrapError", std::string(kBridgePath) + "?bootstrap=error&message=Nope",
     "WebModuleExecutorError.bootstrapFailed"},
    {"aSilentPage", std::string(kBridgePath) + "?bootstrap=silent",
     "WebModuleExecutorError.bootstrapFailed", std::chrono::milliseconds(300)},
};

INSTANTIATE_TEST_SUITE_P(Pages, WebModulePageEndTest, ::testing::ValuesIn(kEndRows),
                         kit::testing::RowName());

TEST_F(WebModulePageTest, AWebProcessThatGoesAwayDuringTheStepFailsIt) {
  pageAddress = bridge();
  auto run = execute(makeExecutor(), testing::instructionFor("document"));
  // Killing the process once the controller is shown makes the failure belong to the running step,
  // so the outcome is a generic exception and not `bootstrapFailed`.
  ASSERT_TRUE(runMainQueueUntil([&] { return navigation->topViewController() != nullptr; }));
  page->webView()->terminateWebProcess();
  const auto outcome = outcomeOf(*run);
  EXPECT_EQ(outcome.rfind("genericException: ", 0), 0u) << outcome;
}

TEST_F(WebModulePageTest, AStopRequestEndsTheBootstrapWait) {
  pageAddress = bridge("bootstrap=silent");
  auto run = execute(makeExecutor(), testing::instructionFor("document"));
  // Once the page has been requested, execute is waiting for a signal that this page never sends,
  // so the stop request is what ends the wait.
  ASSERT_TRUE(runMainQueueUntil([&] { return pageLoads() == 1; }));
  run->requestStop();
  EXPECT_THROW(run->get(), platform::CancellationError);
}

}  // namespace
}  // namespace core
