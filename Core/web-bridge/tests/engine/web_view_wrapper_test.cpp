// The plain web view of the declarative layer: it loads its address, again
// at every update, and has none of the bridge's scripts or handlers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "Core/web-bridge/web_view.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/tests/loopback_server.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"

namespace core {
namespace {

using platform::ui::PlatformViewImpl;

// A host whose state holds the address shown.
struct WrapperHost {
  platform::URL first;
  // Points at an optional owned by the test, which body() fills so that the test can change the
  // address from outside. It must outlive the tree.
  std::optional<platform::ui::State<platform::URL>>* shown;
  platform::ui::View body() const {
    // The first address is only the initial value: once the state has been set, a later update
    // builds the WebView from the new one.
    auto url = platform::ui::useState(first);
    *shown = url;
    return platform::ui::PlatformViewWrapper(WebView{url.get()});
  }
};

// What the page shows and whether the kit's handler reached it; nullopt
// until the page answers.
std::optional<std::string> pageState(platform::WebView& view) {
  // The answer joins the body's text and the handler check, as in "first|false". It is an empty
  // string while the document has no body.
  std::optional<std::string> state;
  bool answered = false;
  view.evaluateJavaScript(
      "document.body ? document.body.textContent + '|' + "
      "String(!!(window.webkit && window.webkit.messageHandlers &&"
      " window.webkit.messageHandlers.callbackHandler)) : ''",
      [&](platform::WebView::EvaluationResult result) {
        // Set before the result is examined, so a failed evaluation also ends the wait and gives
        // nullopt.
        answered = true;
        if (auto* value = std::get_if<std::optional<platform::ScriptValue>>(&result)) {
          if (*value && (*value)->get<std::string>()) state = *(*value)->get<std::string>();
        }
      });
  platform::MainQueue::runUntil([&] { return answered; }, std::chrono::seconds(20));
  return state;
}

bool showsPage(platform::WebView& view, const std::string& expected) {
  // A load takes time, and until it is done the view may still answer with the previous page or an
  // empty one, so the state is asked for again until it matches.
  return platform::MainQueue::runUntil([&] { return pageState(view) == expected; },
                                       std::chrono::seconds(20));
}

TEST(WebViewWrapperTest, LoadsItsAddressAtEveryUpdateWithoutTheBridge) {
  platform::testing::LoopbackServer server;
  // One request per connection, so no connection stays open between the loads.
  server.routes().set_keep_alive_max_count(1);
  // Atomic because the server's handlers run on its own threads while the test reads the count.
  std::atomic<int> firstLoads = 0;
  server.routes().Get("/first", [&](const httplib::Request&, httplib::Response& response) {
    ++firstLoads;
    response.set_content("<p>first</p>", "text/html");
  });
  server.routes().Get("/second", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<p>second</p>", "text/html");
  });
  server.start();

  std::optional<platform::ui::State<platform::URL>> shown;
  auto first = *platform::URL::fromString(server.url("/first"));
  {
    // The tree lives in an inner scope so that it is gone before the last pump below, which lets
    // remaining callbacks run while the server still exists.
    platform::ui::testing::TestTree tree(WrapperHost{first, &shown});
    auto* node = platform::ui::testing::findFirst(tree.root(), "PlatformView");
    ASSERT_TRUE(node);
    const auto view = PlatformViewImpl<WebView>::platformView(*node);
    ASSERT_TRUE(view);
    EXPECT_TRUE(showsPage(view->page(), "first|false"));

    shown->set(*platform::URL::fromString(server.url("/second")));
    tree.tree->update();
    EXPECT_EQ(PlatformViewImpl<WebView>::platformView(*node), view) << "made once";
    EXPECT_TRUE(showsPage(view->page(), "second|false"));

    shown->set(first);
    tree.tree->update();
    EXPECT_TRUE(showsPage(view->page(), "first|false"));
    // One load from the first build and one from the return to the address: going back must
    // request the page again.
    EXPECT_EQ(firstLoads, 2);
  }
  platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
}

}  // namespace
}  // namespace core
