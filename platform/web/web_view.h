#pragma once
// A page of the web engine (WebKitGTK). It has no window of its own: the
// desktop window shows it over its placement, a view of the controller
// hierarchy. In a process without a desktop window (the engine driven
// alone, as in its tests) pages wait in one shared stand-by window. Main thread only: the
// engine runs on the main queue's GLib context, so pumping the main queue
// drives it.
//
//   auto view = platform::WebView::make(configuration);   // throws with no display
//   view->setDelegate(delegate);
//   view->load(request);   // within request.timeoutInterval

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/http/url_request.h"
#include "platform/web/script_value.h"
#include "platform/web/web_engine_error.h"
#include "platform/web/web_view_configuration.h"
#include "platform/web/web_view_delegate.h"

namespace platform::ui::controllers {
class View;
}

namespace platform {

class WebView {
 public:
  // A script's result (nullopt for undefined), or why it failed.
  using EvaluationResult = std::variant<std::optional<ScriptValue>, WebEngineError>;

  // Opens the display on first use: WebEngineError(noDisplay) when there is
  // none. Pages open no further windows (window.open gives null).
  static std::unique_ptr<WebView> make(const WebViewConfiguration& configuration);
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Held weakly. A delegate must not destroy the view from inside one of its
  // calls: it lets it go on a later turn of the main queue.
  void setDelegate(std::weak_ptr<WebViewDelegate> delegate);

  // Loads the request's URL with its header fields (a GET: the engine loads
  // no other method and no body). The engine has no timeout of its own: a
  // load that has not finished after `timeout` is stopped and reported as
  // failed with timedOut. A new load replaces the one in progress without
  // reporting it.
  void load(const URLRequest& request, std::chrono::milliseconds timeout);
  // The same with the request's own timeout.
  void load(const URLRequest& request) { load(request, request.timeoutInterval); }

  // Runs the script in the main frame; completion comes later on the main
  // thread, also when the view goes away first (cancelled).
  void evaluateJavaScript(const std::string& script,
                          std::function<void(EvaluationResult)> completion);

  void setHidden(bool hidden);
  bool isHidden() const;
  // Off: the page cannot be scrolled by the user (its root overflow is
  // hidden). On by default.
  void setScrollEnabled(bool enabled);

  // Where a window that hosts web views shows the page: on the view's
  // rectangle in its window, clipped to it, while the view is on screen and
  // nothing is presented over it. Held weakly.
  void setPlacement(std::weak_ptr<ui::controllers::View> view);
  std::shared_ptr<ui::controllers::View> placement() const;

  // The address the main frame shows, empty before the first load.
  std::string url() const;

  // Ends the page's process, as a crash would (the delegate is told).
  void terminateWebProcess();

 private:
  struct Impl;
  explicit WebView(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
