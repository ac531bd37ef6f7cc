// The web view controller on the real engine with the local service's bridge
// page: no web view without a context, evaluation in both forms, the start
// of a module, the page's place in the controller's view, and a main frame
// that may not leave the bridge origin while iframes of any kind load.

#include <atomic>
#include <thread>

#include "Core/web-bridge/tests/engine/web_view_controller_fixture.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/ui/controllers/window.h"

namespace core::bridge_testing {
namespace {

class WebViewControllerTest : public WebViewControllerFixture {};

// An exception_ptr cannot be inspected directly, so the error is rethrown and sorted by type. Only
// a WebViewControllerError with the code webViewNotReady gives true; the same type with another
// code, or another type, gives false.
bool isNotReady(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const WebViewControllerError& notReady) {
    return notReady.code() == WebViewControllerError::Code::webViewNotReady;
  } catch (...) {
    return false;
  }
}

TEST_F(WebViewControllerTest, WithoutAContextThereIsNoWebViewAndNothingToEvaluate) {
  // No address selects the FixedRequestBuilder that throws invalidRequestURL from request(), so
  // the runner fails before there is a context to show.
  makeController(std::nullopt);
  controller->bootstrapWebModule();
  EXPECT_EQ(controller->webView(), nullptr);
  EXPECT_EQ(controller->pageView(), nullptr);
  EXPECT_EQ(runnerDelegate->operations(), std::vector<std::string>{"didError"})
      << "the runner told of the context that could not be built";

  // The main queue is not pumped between the call and the check, so this passes only when the
  // callback runs before evaluateJavaScript returns.
  std::exception_ptr error;
  controller->evaluateJavaScript(
      "1", [&](std::optional<UntypedValue>, std::exception_ptr failure) { error = failure; });
  EXPECT_TRUE(isNotReady(error)) << "at once";

  std::exception_ptr blockingError;
  std::atomic<bool> finished = false;
  // The blocking form needs a thread of its own: the engine runs on the main queue, which the
  // test's thread goes on pumping in waitFor. The flag is set last, after the error has been
  // stored.
  std::jthread caller([&] {
    try {
      controller->evaluateJavaScript("1", std::stop_token{});
    } catch (...) {
      blockingError = std::current_exception();
    }
    finished = true;
  });
  ASSERT_TRUE(waitFor([&] { return finished.load(); }));
  caller.join();
  EXPECT_TRUE(isNotReady(blockingError));

  // With no page to start, the call must add no record: the one didError from the bootstrap is
  // still the whole list.
  controller->startModule(JSON::object({{"a", 1}}));
  EXPECT_EQ(runnerDelegate->operations(), std::vector<std::string>{"didError"});
}

TEST_F(WebViewControllerTest, EvaluatesForTheMainThreadAndForBlockingCallers) {
  bootstrapBridgePage();
  EXPECT_EQ(evaluate("[1, true, 'two']"),
            UntypedValue(UntypedArray{jsNumber(1), jsTrue(), UntypedValue("two")}));
  // An undefined result arrives as an empty optional and not as a value. The polling in awaitText
  // builds on this: a script answers undefined for as long as its text is not ready.
  EXPECT_EQ(evaluate("undefined"), std::nullopt);

  // Written by the caller's thread and read here only after the join, so these three need no lock.
  std::optional<UntypedValue> result;
  std::exception_ptr thrown;
  std::exception_ptr cancelled;
  std::atomic<bool> finished = false;
  std::jthread caller([&] {
    result = controller->evaluateJavaScript("6 * 7", std::stop_token{});
    try {
      controller->evaluateJavaScript("throw new Error('broken')", std::stop_token{});
    } catch (...) {
      thrown = std::current_exception();
    }
    // The stop is requested before the call, so the token is already stopped on entry. The call
    // must then throw instead of returning 1.
    std::stop_source stopped;
    stopped.request_stop();
    try {
      controller->evaluateJavaScript("1", stopped.get_token());
    } catch (...) {
      cancelled = std::current_exception();
    }
    finished = true;
  });
  ASSERT_TRUE(waitFor([&] { return finished.load(); }));
  caller.join();
  EXPECT_EQ(result, UntypedValue(jsNumber(42)));
  ASSERT_TRUE(thrown);
  ASSERT_TRUE(cancelled) << "a stopped caller got an outcome";
  try {
    std::rethrow_exception(thrown);
  } catch (const platform::WebEngineError& error) {
    EXPECT_EQ(error.code(), platform::WebEngineError::Code::javaScriptError);
  } catch (...) {
    ADD_FAILURE() << "not the engine's error";
  }
  // The empty handler is the passing case: a cancelled wait must surface as CancellationError, so
  // that callers can tell it from a script's failure.
  try {
    std::rethrow_exception(cancelled);
  } catch (const platform::CancellationError&) {
  } catch (...) {
    ADD_FAILURE() << "a stopped wait is no cancellation";
  }
}

TEST_F(WebViewControllerTest, StartingHidesThePageAWhileAndHandsItTheCamelCasedInput) {
  bootstrapBridgePage();
  // Exactly one event: the load was reported once and no didFail came with it.
  EXPECT_EQ(controllerDelegate->events, std::vector<std::string>{"didLoad"});
  auto* page = controller->webView();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isHidden());

  controller->startModule(JSON::object({{"media_type", "facePhoto"}, {"max_retries", 2}}));
  // Checked before the main queue is pumped again, so startModule itself has to hide the page, not
  // a later callback.
  EXPECT_TRUE(page->isHidden());
  EXPECT_TRUE(controller->pageView()->isHidden());
  // The && yields undefined until the page has stored its input, which keeps awaitText polling.
  // The keys change from media_type to mediaType and from max_retries to maxRetries, and the
  // expected text has them in alphabetical order, not in the order passed above.
  EXPECT_EQ(awaitText("window.sandbox.startInput && JSON.stringify(window.sandbox.startInput)"),
            R"({"maxRetries":2,"mediaType":"facePhoto"})");
  ASSERT_TRUE(waitFor([&] { return !page->isHidden(); }));
  EXPECT_FALSE(controller->pageView()->isHidden());
}

TEST_F(WebViewControllerTest, ThePageFillsTheWidthAndStaysInsideTheSafeAreaWithoutScrolling) {
  bootstrapBridgePage();
  auto window = std::make_shared<platform::ui::controllers::Window>();
  // The side insets of 10 are there to be ignored: the expected frame starts at x 0 and keeps the
  // full width. Only the vertical ones count, so the page starts at 47 and loses 47 + 34 = 81 of
  // the height.
  window->setSafeAreaInsets({47, 10, 34, 10});
  window->setRootViewController(controller);
  window->layoutIfNeeded();
  const auto bounds = window->bounds();
  ASSERT_NE(controller->pageView(), nullptr);
  EXPECT_EQ(controller->pageView()->superview(), controller->view());
  EXPECT_EQ(controller->pageView()->frame(),
            (platform::ui::Rect{0, 47, bounds.width, bounds.height - 47 - 34}));

  // Additional insets add to the window's own: 47 + 20 = 67 at the top, while the bottom stays 34.
  // The frame is compared only after another layout pass.
  controller->setAdditionalSafeAreaInsets({20, 0, 0, 0});
  window->layoutIfNeeded();
  EXPECT_EQ(controller->pageView()->frame(),
            (platform::ui::Rect{0, 67, bounds.width, bounds.height - 67 - 34}));

  EXPECT_EQ(awaitText("getComputedStyle(document.documentElement).overflow"), "hidden");
}

TEST_F(WebViewControllerTest, TheMainFrameStaysOnTheBridgeOriginWhileIframesOfAnyKindLoad) {
  // A second service has its own base URL, which gives the test an origin other than the bridge
  // page's.
  sandbox::SandboxService foreign;
  foreign.start();
  bootstrapBridgePage();
  const auto foreignFrame = foreign.baseURL() + "/capture/bridge/4.6.0/foreign-frame.html";
  // Each frame gets its onload handler before its source and before it joins the document, because
  // a blank frame can finish loading as soon as it is appended. The closing undefined keeps the
  // script's result plain.
  evaluate(
      "window.loadedFrames = [];"
      "for (const [name, set] of ["
      "    ['blank', (f) => f.src = 'about:blank'],"
      "    ['srcdoc', (f) => f.srcdoc = '<p>inline</p>'],"
      "    ['data', (f) => f.src = 'data:text/html,<p>data</p>'],"
      "    ['foreign', (f) => f.src = '" +
      foreignFrame +
      "']]) {"
      "  const frame = document.createElement('iframe');"
      "  frame.onload = () => window.loadedFrames.push(name);"
      "  set(frame);"
      "  document.body.appendChild(frame);"
      "}; undefined");
  // Frames finish in no fixed order, so the names are sorted before they are joined. Until all
  // four are in, the script answers undefined and awaitText asks again.
  EXPECT_EQ(awaitText("window.loadedFrames.length === 4 ? window.loadedFrames.sort().join() : "
                      "undefined"),
            "blank,data,foreign,srcdoc");
  // One request at the other service shows that the foreign frame really fetched its page.
  EXPECT_EQ(foreign.requests("/capture/bridge/4.6.0/foreign-frame.html").size(), 1u);

  // The page itself leads its main frame away: refused with a warning, the
  // page stays and keeps running.
  evaluate("location.href = '" + foreign.baseURL() + "/capture/bridge/4.6.0/plain.html'");
  ASSERT_TRUE(waitFor([&] {
    return logger->count(
               "warning Refused a main-frame navigation away from the bridge origin, "
               "to " +
               foreign.baseURL()) == 1;
  }));
  // The path is returned only while window.bridge exists, so one answer shows both that the
  // address stayed and that the bridge's script is still there.
  EXPECT_EQ(awaitText("window.bridge && location.pathname"), kBridgePath);
  EXPECT_EQ(controller->webView()->url(), bridgeURL());
  // A refused navigation is only logged; the runner's delegate must not hear of it as a failed
  // bootstrap or an error.
  EXPECT_TRUE(failures().empty());
}

}  // namespace
}  // namespace core::bridge_testing
