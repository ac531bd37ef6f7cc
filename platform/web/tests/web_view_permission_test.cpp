// Camera and microphone requests of a page go to the delegate, whose answer
// (on any thread, later) the page sees; without a display, making a web view
// fails with an error rather than ending the process.

#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/web/tests/web_view_fixture.h"

namespace platform::testing {
namespace {

// Posts the outcome of getUserMedia: "granted", or the error's name.
constexpr const char* askingPage = R"(<script>
  window.ask = (constraints) => navigator.mediaDevices.getUserMedia(constraints).then(
    (stream) => { stream.getTracks().forEach((track) => track.stop()); return 'granted'; },
    (error) => error.name).then((outcome) =>
      window.webkit.messageHandlers.recorder.postMessage(outcome));
</script>)";

// Loads a page whose window.ask posts the outcome of getUserMedia, so a test sees both sides of a
// request: what the delegate was asked and what the page was told.
class WebViewPermissions : public WebViewFixture {
 protected:
  void SetUp() override {
    servePage(server, "/ask", askingPage);
    startServer(server);
    WebViewConfiguration configuration;
    configuration.nonPersistentDataStore = true;
    configuration.scriptMessageHandlerName = "recorder";
    configuration.mediaStreamsEnabled = true;
    // Mock devices let a granted request succeed on a machine without camera or microphone, which
    // leaves the outcome to the delegate's answer.
    configuration.mockCaptureDevices = true;
    makeView(configuration);
    loadAndWait(server.url("/ask"));
  }

  std::string ask(const std::string& constraints) {
    // Earlier outcomes stay in the list, so a second ask has to wait for growth rather than for a
    // message as such.
    const auto before = delegate->messages.size();
    // The trailing undefined becomes the result of the evaluation in place of the promise; the
    // outcome arrives later as a message.
    evaluate("window.ask(" + constraints + "); undefined");
    EXPECT_TRUE(waitFor([&] { return delegate->messages.size() > before; }));
    // The expectation above does not end the function, so back() needs this guard.
    if (delegate->messages.size() == before) return "<no answer>";
    const auto* outcome = delegate->messages.back().body.get<std::string>();
    return outcome != nullptr ? *outcome : "<not a string>";
  }

  LoopbackServer server;
};

TEST_F(WebViewPermissions, TheDelegateDecidesOnAnyThreadAndLater) {
  // Lives outside the callback so that the thread can outlast it; a jthread joins when it is
  // destroyed.
  std::jthread decider;
  delegate->answerPermission = [&](std::function<void(bool)> decide) {
    decider = std::jthread([decide = std::move(decide)] { decide(false); });
  };
  EXPECT_EQ(ask("{ video: true }"), "NotAllowedError");
  ASSERT_EQ(delegate->permissionRequests.size(), 1u);
  EXPECT_TRUE(delegate->permissionRequests[0].camera);
  EXPECT_FALSE(delegate->permissionRequests[0].microphone);
  EXPECT_EQ(delegate->permissionRequests[0].mainFrameURL, server.url("/ask"));

  delegate->answerPermission = [](std::function<void(bool)> decide) { decide(true); };
  EXPECT_EQ(ask("{ video: true, audio: true }"), "granted");
  ASSERT_EQ(delegate->permissionRequests.size(), 2u);
  EXPECT_TRUE(delegate->permissionRequests[1].camera);
  EXPECT_TRUE(delegate->permissionRequests[1].microphone);
}

TEST_F(WebViewPermissions, AnUnansweredRequestIsDeniedWhenTheViewGoes) {
  // The helper ask() would wait for an outcome that does not come while the request is unanswered.
  evaluate("window.ask({ audio: true }); undefined");
  // With no answerPermission set, the recorder keeps the decision here, so a filled function means
  // the request has been recorded.
  ASSERT_TRUE(waitFor([&] { return static_cast<bool>(delegate->pendingDecision); }));
  EXPECT_TRUE(delegate->permissionRequests[0].microphone);
  view.reset();
  // A late answer reaches nothing.
  delegate->pendingDecision(true);
  // The predicate is never true, so this pumps for the full 50 ms and runs whatever the late
  // answer may have queued.
  MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
}

TEST(WebViewWithoutDisplay, MakingOneThrowsInsteadOfAborting) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The block runs in a child process, so neither the changed environment nor the exit touches the
  // other tests.
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("GDK_BACKEND", "x11", 1);
        try {
          WebView::make(WebViewConfiguration());
        } catch (const WebEngineError& error) {
          // The expected "no display" is matched against the child's standard error.
          std::cerr << error.what() << std::endl;
          // Exit code 0 stands for the right error, 2 for another WebEngineError and 3, below, for
          // a view that was made after all.
          std::exit(error.code() == WebEngineError::Code::noDisplay ? 0 : 2);
        }
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "no display");
}

}  // namespace
}  // namespace platform::testing
