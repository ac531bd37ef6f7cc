#pragma once
// A web view, a recording delegate and a page server on loopback for the
// engine's tests. The engine runs on the main queue, which the helpers pump.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/http/tests/loopback_server.h"
#include "platform/web/tests/recording_web_view_delegate.h"
#include "platform/web/web_view.h"

namespace platform::testing {

// Only a guard against a hang: each wait normally ends within a second.
constexpr std::chrono::seconds webTestGuard{20};

class WebViewFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    view.reset();
    // Let the engine's last callbacks run before the server goes.
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
  }

  void makeView(const WebViewConfiguration& configuration) {
    view = WebView::make(configuration);
    view->setDelegate(delegate);
  }

  // One request per connection: the engine keeps connections open, and a
  // server stopping would wait for each of them to time out.
  static void startServer(LoopbackServer& server) {
    server.routes().set_keep_alive_max_count(1);
    server.start();
  }

  // Serves the page at the path of `server`.
  static void servePage(LoopbackServer& on, const std::string& path, const std::string& html) {
    on.routes().Get(path, [html](const httplib::Request&, httplib::Response& response) {
      response.set_content(html, "text/html");
    });
  }

  void loadAndWait(const std::string& url,
                   std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto before = delegate->loadsEnded();
    view->load(URLRequest(*URL::fromString(url)), timeout);
    ASSERT_TRUE(waitFor([&] { return delegate->loadsEnded() > before; }));
  }

  static bool waitFor(const std::function<bool()>& predicate) {
    return MainQueue::runUntil(predicate, webTestGuard);
  }

  WebView::EvaluationResult evaluate(const std::string& script) {
    // Its own home: an answer after the wait gave up lands there, not on
    // this call's finished frame.
    auto result = std::make_shared<std::optional<WebView::EvaluationResult>>();
    view->evaluateJavaScript(script, [result](WebView::EvaluationResult outcome) {
      result->emplace(std::move(outcome));
    });
    EXPECT_TRUE(waitFor([&] { return result->has_value(); }));
    if (!*result) return WebEngineError(WebEngineError::Code::cancelled, "no answer");
    return std::move(**result);
  }

  std::shared_ptr<RecordingWebViewDelegate> delegate = std::make_shared<RecordingWebViewDelegate>();
  std::unique_ptr<WebView> view;
};

}  // namespace platform::testing
