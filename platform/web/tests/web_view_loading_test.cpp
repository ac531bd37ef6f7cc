// Loads in the real engine: finished, failed, timed out, refused by the
// delegate, cut short by the page's process ending; window.open.

#include <glib.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/web/tests/web_view_fixture.h"

namespace platform::testing {
namespace {

// Runs loads in the engine against a loopback server and compares what the recording delegate
// collected: finished loads with their status, failed ones with their code, and the navigations
// and documents it was asked about. A test starts a load, pumps the main queue until a load has
// ended or the page has posted a message, and then checks the lists. The page's messages go
// through the handler named here, which the scripts in the served pages must use by the same name.
WebViewConfiguration loadingConfiguration() {
  WebViewConfiguration configuration;
  configuration.nonPersistentDataStore = true;
  configuration.scriptMessageHandlerName = "recorder";
  return configuration;
}

// Serves a plain page, a 404 with a document, and an address that holds its answer back until
// TearDown, so that a load of it can end only by timeout, replacement or the end of the web
// process.
class WebViewLoading : public WebViewFixture {
 protected:
  void SetUp() override {
    servePage(server, "/page", "<p>page</p>");
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("<p>not here</p>", "text/html");
    });
    // Answers only once the test is over: a load that never finishes.
    server.routes().Get("/silent", [this](const httplib::Request&, httplib::Response& response) {
      // Counted before the wait, so a test can see that the request has arrived although no answer
      // will come.
      ++silentRequests;
      while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      response.set_content("late", "text/plain");
    });
    startServer(server);
    makeView(loadingConfiguration());
  }
  void TearDown() override {
    // Has to be set before the server goes: a handler still looping on it would never return. The
    // base TearDown then drops the view while the server member still exists.
    released = true;
    WebViewFixture::TearDown();
  }

  LoopbackServer server;
  // Read by the handler of /silent while the test pumps the main queue, hence atomic.
  std::atomic<bool> released = false;
  std::atomic<int> silentRequests = 0;
};

TEST_F(WebViewLoading, AFinishedLoadCarriesTheDocumentsStatus) {
  loadAndWait(server.url("/page"));
  loadAndWait(server.url("/missing"));
  // An HTTP error status does not make a load fail: the 404 brought a document, so it counts as
  // finished.
  EXPECT_EQ(delegate->finishedLoads, (std::vector<int>{200, 404}));
  EXPECT_TRUE(delegate->failedLoads.empty());
  EXPECT_EQ(view->url(), server.url("/missing"));
}

TEST_F(WebViewLoading, AnUnreachableServerFailsTheLoadBeforeCommit) {
  // Starting and stopping a server gives an address where nothing listens any more, without
  // guessing at a free port.
  LoopbackServer gone;
  startServer(gone);
  const std::string url = gone.url("/page");
  gone.stop();
  loadAndWait(url);
  ASSERT_EQ(delegate->failedLoads.size(), 1u);
  EXPECT_EQ(delegate->failedLoads[0].code, WebEngineError::Code::loadFailed);
  EXPECT_TRUE(delegate->failedLoads[0].provisional);
  EXPECT_TRUE(delegate->finishedLoads.empty());
}

TEST_F(WebViewLoading, ASilentServerRunsIntoOurTimeoutOnce) {
  // The next load starts from the report itself, so whatever the engine
  // says about the stopped load comes while it runs: the stopped load
  // reports nothing more, and the next one is neither stopped nor ended by it.
  delegate->afterFailedLoad = [&] {
    // Restricts the follow-up load to the first failure; otherwise a failure of that load would
    // start yet another one.
    if (delegate->failedLoads.size() == 1)
      view->load(URLRequest(*URL::fromString(server.url("/page"))), std::chrono::seconds(15));
  };
  view->load(URLRequest(*URL::fromString(server.url("/silent"))), std::chrono::milliseconds(200));
  // Two ends are due: the failure by timeout and the finish of /page.
  ASSERT_TRUE(waitFor([&] { return delegate->loadsEnded() == 2; }));
  ASSERT_GE(delegate->failedLoads.size(), 1u);
  EXPECT_EQ(delegate->failedLoads[0].code, WebEngineError::Code::timedOut);
  EXPECT_TRUE(delegate->failedLoads[0].provisional);
  // The check for at least one failure above guards the indexing; this one catches a second report
  // for the stopped load and prints its detail.
  EXPECT_EQ(delegate->failedLoads.size(), 1u) << delegate->failedLoads.back().detail;
  EXPECT_EQ(delegate->finishedLoads, (std::vector<int>{200}));
  EXPECT_EQ(view->url(), server.url("/page"));
}

TEST_F(WebViewLoading, ARequestLoadedAloneKeepsToItsOwnTimeout) {
  URLRequest request(*URL::fromString(server.url("/silent")));
  request.timeoutInterval = std::chrono::milliseconds(200);
  // No timeout is passed along, so the request's own 200 ms have to end the load.
  view->load(request);
  // The default of 60 s would outlast the test's guard.
  ASSERT_TRUE(waitFor([&] { return delegate->loadsEnded() > 0; }));
  ASSERT_EQ(delegate->failedLoads.size(), 1u);
  EXPECT_EQ(delegate->failedLoads[0].code, WebEngineError::Code::timedOut);
}

TEST_F(WebViewLoading, ALoadReplacedByAnotherIsNotReported) {
  view->load(URLRequest(*URL::fromString(server.url("/silent"))), std::chrono::seconds(15));
  // Waits until the server holds the request, so that the load about to be replaced is really
  // under way.
  ASSERT_TRUE(waitFor([&] { return silentRequests > 0; }));
  // What the engine says about the replaced load comes before the new one's end.
  loadAndWait(server.url("/page"));
  // The streamed detail is evaluated only when the check fails, that is, when there is a first
  // element to read.
  EXPECT_TRUE(delegate->failedLoads.empty()) << delegate->failedLoads[0].detail;
  EXPECT_EQ(delegate->finishedLoads, (std::vector<int>{200}));
}

TEST_F(WebViewLoading, RefusedNavigationsLeaveThePageWhereItIs) {
  // Once loaded, the page navigates away by itself and posts its path 300 ms later. The delay
  // gives the refusal time to take effect; had the navigation gone through, this page would not be
  // there to post "/leaving".
  servePage(server, "/leaving",
            "<script>addEventListener('load', () => setTimeout(() => {"
            "  location.href = '/forbidden';"
            "  setTimeout(() => window.webkit.messageHandlers.recorder.postMessage("
            "    location.pathname), 300);"
            "}));</script>");
  delegate->refuseNavigation = [](const std::string& target) {
    return target.find("/forbidden") != std::string::npos;
  };
  loadAndWait(server.url("/leaving"));
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  EXPECT_EQ(delegate->messages[0].body, ScriptValue("/leaving"));
  // The refused navigation is listed as well, since the recorder notes an action before it
  // answers.
  ASSERT_EQ(delegate->navigations.size(), 2u);
  EXPECT_EQ(delegate->navigations[0].targetURL, server.url("/leaving"));
  EXPECT_EQ(delegate->navigations[1].targetURL, server.url("/forbidden"));
}

TEST_F(WebViewLoading, ARefusedLoadOrRedirectEndsTheLoadAsRefused) {
  server.routes().Get("/redirect", [&](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(server.url("/forbidden"));
  });
  delegate->refuseNavigation = [](const std::string& target) {
    return target.find("/forbidden") != std::string::npos;
  };
  // This load is refused at its first question, the next one only at its redirect, because
  // "/redirect" itself passes the predicate. Both must still report an end, or loadAndWait would
  // run into the guard.
  loadAndWait(server.url("/forbidden"));
  loadAndWait(server.url("/redirect"));
  ASSERT_EQ(delegate->failedLoads.size(), 2u);
  for (const auto& failure : delegate->failedLoads) {
    EXPECT_EQ(failure.code, WebEngineError::Code::navigationRefused) << failure.detail;
    EXPECT_TRUE(failure.provisional);
  }
  EXPECT_TRUE(delegate->navigations.back().isRedirect);
  EXPECT_TRUE(delegate->finishedLoads.empty());
}

TEST_F(WebViewLoading, OnlyMainFrameDocumentsAreAskedAbout) {
  servePage(server, "/framed", "<p>framed</p>");
  // One iframe has an address and the other is inline; neither may show up among the main-frame
  // documents. The posted array proves that the host page stayed in place and that both frames
  // were filled.
  servePage(server, "/host",
            "<iframe src='/framed'></iframe><iframe srcdoc='<p>inline</p>'></iframe>"
            "<script>addEventListener('load', () => {"
            "  location.href = '/elsewhere';"
            "  setTimeout(() => window.webkit.messageHandlers.recorder.postMessage("
            "    [location.pathname, frames[0].document.body.textContent,"
            "     frames[1].document.body.textContent]), 300);"
            "});</script>");
  server.routes().Get("/away", [&](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(server.url("/elsewhere"));
  });
  // Refuses the document, not the navigation: refuseNavigation stays unset, so /elsewhere is
  // requested and the question comes with the server's answer.
  delegate->refuseMainFrameDocument = [](const std::string& url) {
    return url.find("/elsewhere") != std::string::npos;
  };
  loadAndWait(server.url("/host"));
  // The page's message may come before the refused document's answer on a
  // busy machine: wait for both.
  ASSERT_TRUE(waitFor(
      [&] { return !delegate->messages.empty() && delegate->mainFrameDocuments.size() >= 2; }));
  EXPECT_EQ(delegate->messages[0].body,
            ScriptValue(ScriptValue::Array{ScriptValue("/host"), ScriptValue("framed"),
                                           ScriptValue("inline")}));
  // No route serves /elsewhere, hence its 404. The status is known at the time of the refusal.
  EXPECT_EQ(
      delegate->mainFrameDocuments,
      (std::vector<std::string>{server.url("/host") + " 200", server.url("/elsewhere") + " 404"}));
  // The page's own refused navigation adds no finished load. That it adds no failure either shows
  // below, where the failure of /away has to be the only one.
  EXPECT_EQ(delegate->finishedLoads, (std::vector<int>{200}));

  // A load of ours whose document is refused (here after a redirect) ends as refused.
  loadAndWait(server.url("/away"));
  ASSERT_EQ(delegate->failedLoads.size(), 1u);
  EXPECT_EQ(delegate->failedLoads[0].code, WebEngineError::Code::navigationRefused)
      << delegate->failedLoads[0].detail;
  EXPECT_TRUE(delegate->failedLoads[0].provisional);
}

TEST_F(WebViewLoading, WindowOpenOpensNothing) {
  // window.open gives null when no window was made, so the page posts true in that case.
  servePage(server, "/opener",
            "<script>window.webkit.messageHandlers.recorder.postMessage("
            "window.open('/page') === null);</script>");
  loadAndWait(server.url("/opener"));
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  EXPECT_EQ(delegate->messages[0].body, ScriptValue(true));
  // The one navigation is the load of /opener; the address given to window.open never became a
  // question to the delegate.
  ASSERT_EQ(delegate->navigations.size(), 1u);
}

TEST_F(WebViewLoading, AnEndedWebProcessIsReported) {
  loadAndWait(server.url("/page"));
  view->terminateWebProcess();
  ASSERT_TRUE(waitFor([&] { return delegate->terminations == 1; }));
}

TEST_F(WebViewLoading, AProcessEndingDuringALoadEndsItsTimeoutToo) {
  // The end of the process has to be reported before this runs out; otherwise the timeout itself
  // would end the load and be recorded.
  constexpr std::chrono::seconds timeout{2};
  view->load(URLRequest(*URL::fromString(server.url("/silent"))), timeout);
  // Due no earlier than the load's timeout, and run after it by the main
  // loop: once it has run, a timeout still in place would have been reported.
  auto due = std::make_shared<bool>(false);
  // GLib takes a plain function and a pointer, so the lambda captures nothing and the flag travels
  // as a heap-allocated shared_ptr. The last argument deletes that copy when the source is
  // removed, and the flag stays valid even if an assertion ends the test early.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(std::chrono::milliseconds(timeout).count()),
      [](gpointer flag) {
        **static_cast<std::shared_ptr<bool>*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<bool>(due),
      [](gpointer flag) { delete static_cast<std::shared_ptr<bool>*>(flag); });
  view->terminateWebProcess();
  ASSERT_TRUE(waitFor([&] { return delegate->terminations == 1; }));
  ASSERT_TRUE(waitFor([&] { return *due; }));
  // The termination is reported in place of a load's end, neither as finished nor as failed. This
  // is why the test does not use loadAndWait, which would wait in vain.
  EXPECT_EQ(delegate->loadsEnded(), 0u);
}

TEST_F(WebViewLoading, HidingAndShowingTheView) {
  servePage(server, "/visibility",
            "<script>document.addEventListener('visibilitychange', () =>"
            "  window.webkit.messageHandlers.recorder.postMessage(document.visibilityState));"
            "</script>");
  loadAndWait(server.url("/visibility"));
  view->setHidden(true);
  EXPECT_TRUE(view->isHidden());
  // Waits for the page to notice before showing the view again; without this the two changes could
  // follow each other too quickly for the page to see both.
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  view->setHidden(false);
  EXPECT_FALSE(view->isHidden());
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 2; }));
  EXPECT_EQ(delegate->messages[0].body, ScriptValue("hidden"));
  EXPECT_EQ(delegate->messages[1].body, ScriptValue("visible"));
}

}  // namespace
}  // namespace platform::testing
