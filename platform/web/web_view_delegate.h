#pragma once
// What a web view tells and asks its owner. Every call comes on the main
// thread; every operation has a default, so a delegate overrides only what
// it needs.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/script_value.h"
#include "platform/web/web_engine_error.h"

namespace platform {

class WebView;

// A message as posted, before anything of its body is converted: what a
// delegate may look at to decide whether to take it. Valid only during the
// delegate's call.
class PostedScriptMessage {
 public:
  virtual ~PostedScriptMessage() = default;
  virtual const std::string& handlerName() const = 0;
  // Whether the posted value is a plain object (what arrives as an Object).
  virtual bool isObject() const = 0;
  // The posted object's own member `name` when it is a string of at most
  // `maximumLength` characters; nothing else of the value is read.
  virtual std::optional<std::string> textMember(std::string_view name,
                                                std::size_t maximumLength) const = 0;
};

// A message posted through window.webkit.messageHandlers.<name>.postMessage.
struct ScriptMessage {
  std::string handlerName;
  ScriptValue body;
  // The address the main frame showed when the message arrived. The engine
  // does not name the frame that posted: an iframe's messages look alike.
  std::string mainFrameURL;
};

struct NavigationAction {
  // The address the frame is about to show.
  std::string targetURL;
  // The engine asks for main-frame and iframe navigations alike and does not
  // say which one this is (webViewShouldShowMainFrameDocument does).
  bool isRedirect = false;
  bool isUserGesture = false;
};

struct MediaCaptureRequest {
  bool camera = false;
  bool microphone = false;
  // The address the main frame showed when the request came (the engine
  // names no requesting frame).
  std::string mainFrameURL;
};

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;

  // Whether to take a message the page posted, asked before anything of its
  // body is converted: a message refused here costs nothing more and is
  // neither received nor refused below.
  virtual bool webViewShouldReceiveScriptMessage(WebView&, const PostedScriptMessage&) {
    return true;
  }
  // A message of the page, handed over to keep; delivered in the order the
  // page posted them.
  virtual void webViewDidReceiveScriptMessage(WebView&, ScriptMessage&&) {}
  // A message whose body is no JSON value (a cycle, a function, a map, NaN...),
  // nests deeper than ScriptValue::maximumDepth or is larger than
  // ScriptValue::maximumSize; nothing of it is kept.
  virtual void webViewDidRefuseScriptMessage(WebView&, const std::string& /*handlerName*/,
                                             ScriptValueRefusal) {}

  // Whether the navigation may go ahead; refused ones end quietly.
  virtual bool webViewShouldAllowNavigation(WebView&, const NavigationAction&) { return true; }
  // The main frame is about to show the document at `url` (its response
  // arrived with the HTTP status, 0 when it came from no HTTP server;
  // nothing of it is shown, no script of it has run): the one place where
  // the engine tells the main frame from an iframe. Refused, the document is
  // not shown; a load of ours in progress then ends as navigationRefused.
  virtual bool webViewShouldShowMainFrameDocument(WebView&, const std::string& /*url*/,
                                                  int /*httpStatusCode*/) {
    return true;
  }

  // The main frame's page has loaded, with the HTTP status of its document (0
  // when it came from no HTTP server). An error page (404...) is a finished
  // load: its status tells.
  virtual void webViewDidFinishLoad(WebView&, int /*httpStatusCode*/) {}
  // The load failed before content arrived (provisional: unreachable host,
  // refused connection, timeout) or after.
  virtual void webViewDidFailLoad(WebView&, const WebEngineError&, bool /*provisional*/) {}

  // The page's process went away (crashed, out of memory, terminated); the
  // page is gone and its scripts run no more.
  virtual void webViewWebProcessDidTerminate(WebView&) {}

  // The page asks for the camera and/or the microphone: answer through
  // decide, at once or later, on any thread; exactly once. Without an
  // answer before the view goes away, the request is denied.
  virtual void webViewRequestMediaCapturePermission(WebView&, const MediaCaptureRequest&,
                                                    std::function<void(bool granted)> decide) {
    decide(false);
  }
};

}  // namespace platform
