#include "platform/web/web_view.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/placed_views.h"
#include "platform/web/internal/first_control_focus.h"
#include "platform/web/internal/hosted_web_views.h"
#include "platform/web/internal/page_value_conversion.h"

namespace platform {
namespace {

// What setScrollEnabled(false) puts into the main frame.
constexpr const char* noScrollingStyle =
    "html, body { overflow: hidden !important; overscroll-behavior: none !important; }";

// The engine's own processes (pages, network) are children of this one.
constexpr std::chrono::seconds engineSettleLimit{5};

// The size of a page waiting in the stand-by window: a phone's portrait
// screen.
constexpr int standbyWidth = 390;
constexpr int standbyHeight = 844;

// Where pages wait while no desktop window hosts web views (a process that
// drives the engine alone, as its tests do): one window for all of them,
// where the engine counts them as shown. Main thread only.
GtkWidget* standbyWindow = nullptr;
GtkWidget* standbyPlace = nullptr;

void closeEmptyStandby() {
  if (standbyPlace == nullptr || gtk_widget_get_first_child(standbyPlace) != nullptr) return;
  gtk_window_destroy(GTK_WINDOW(standbyWindow));
  standbyWindow = nullptr;
  standbyPlace = nullptr;
}

void waitInStandby(GtkWidget* page) {
  if (standbyWindow == nullptr) {
    standbyWindow = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(standbyWindow), standbyWidth, standbyHeight);
    standbyPlace = gtk_fixed_new();
    gtk_window_set_child(GTK_WINDOW(standbyWindow), standbyPlace);
    gtk_window_present(GTK_WINDOW(standbyWindow));
  }
  gtk_widget_set_size_request(page, standbyWidth, standbyHeight);
  gtk_fixed_put(GTK_FIXED(standbyPlace), page, 0, 0);
}

// Views alive; main thread only.
std::size_t liveViews = 0;

bool engineProcessesRunning() {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream children(task.path() / "children");
    pid_t child = 0;
    while (children >> child) {
      std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
      std::string name;
      if (std::getline(comm, name) && name.rfind("WebKit", 0) == 0) return true;
    }
  }
  return false;
}

// At exit, with every view gone: the engine's processes end once the main
// loop hears from them, and until then its threads in this process still
// work. Exiting meanwhile leaves them running under whatever runs at exit
// (the leak checker stops every thread to scan memory), so they are given
// the loop until they have ended, within a bound.
void settleEngineAtExit() {
  if (!MainQueue::isMainThread() || liveViews != 0) return;
  MainQueue::runUntil([] { return !engineProcessesRunning(); }, engineSettleLimit);
}

void openDisplay() {
  if (!MainQueue::isMainThread()) fatalError("web views are made on the main thread");
  if (!detail::openDefaultDisplay()) {
    throw WebEngineError(WebEngineError::Code::noDisplay,
                         "could not open a display (set DISPLAY or WAYLAND_DISPLAY)");
  }
  static const bool settlesAtExit = std::atexit(settleEngineAtExit) == 0;
  (void)settlesAtExit;
}

WebKitUserScriptInjectionTime engineTime(UserScriptInjectionTime time) {
  return time == UserScriptInjectionTime::atDocumentStart
             ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
             : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END;
}

WebKitUserContentInjectedFrames engineFrames(bool mainFrameOnly) {
  return mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                       : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
}

std::string currentURL(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr ? uri : "";
}

// A permission request waiting for its answer; answered once.
struct PendingPermission {
  std::mutex mutex;
  WebKitPermissionRequest* request = nullptr;  // owned until answered

  // Main thread only.
  void answer(bool granted) {
    WebKitPermissionRequest* taken = nullptr;
    {
      std::lock_guard lock(mutex);
      taken = std::exchange(request, nullptr);
    }
    if (taken == nullptr) return;
    if (granted) {
      webkit_permission_request_allow(taken);
    } else {
      webkit_permission_request_deny(taken);
    }
    g_object_unref(taken);
  }
};

// A script evaluation waiting for the engine; completed once.
struct PendingEvaluation {
  std::function<void(WebView::EvaluationResult)> completion;
  bool done = false;

  void complete(WebView::EvaluationResult result) {
    if (std::exchange(done, true)) return;
    auto call = std::move(completion);
    if (call) call(std::move(result));
  }
};

// A posted message before its conversion.
class PostedMessage final : public PostedScriptMessage {
 public:
  PostedMessage(const std::string& handlerName, JSCValue* value)
      : handlerName_(handlerName), value_(value) {}
  const std::string& handlerName() const override { return handlerName_; }
  bool isObject() const override { return detail::isPlainPageObject(value_); }
  std::optional<std::string> textMember(std::string_view name,
                                        std::size_t maximumLength) const override {
    return detail::pageObjectTextMember(value_, name, maximumLength);
  }

 private:
  const std::string& handlerName_;
  JSCValue* value_;
};

// The script's value, nothing for undefined; a value that is no JSON value
// fails the evaluation.
WebView::EvaluationResult evaluationResult(JSCValue* value) {
  if (jsc_value_is_undefined(value)) return std::optional<ScriptValue>();
  ScriptValueRefusal refusal{};
  auto converted = detail::convertPageValue(value, refusal);
  if (!converted) {
    return WebEngineError(WebEngineError::Code::javaScriptError,
                          "the result is refused: " + describe(refusal));
  }
  return converted;
}

}  // namespace

// A desktop window lays the page over its placement.
struct WebView::Impl final : ui::controllers::PlacedView {
  WebView* owner = nullptr;
  std::weak_ptr<ui::controllers::View> placedOn;
  WebKitWebView* view = nullptr;
  // The page's background hides what lies under it.
  bool opaque = true;
  WebKitUserContentManager* manager = nullptr;
  WebKitUserStyleSheet* noScrolling = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  std::string handlerName;
  std::weak_ptr<WebViewDelegate> delegate;
  std::vector<gulong> viewSignals;
  gulong messageSignal = 0;

  // The load in progress: the address the engine makes of its URL, its
  // timeout, whether the engine has taken it up and committed it, and
  // whether its end has been reported (the engine reports a failed load
  // finished too). The engine names no load in what it reports: it takes a
  // load up with the first navigation decision for its address, which
  // comes after whatever the engine still had to say about a load it
  // stopped or replaced, so that is not reported as ours.
  std::string loadAddress;
  guint timeoutSource = 0;
  bool loadStarted = false;
  bool loadCommitted = false;
  bool loadReported = true;
  // The page took the keyboard as it showed, before its next load ended:
  // whether the first control of the loaded document shows its ring.
  std::optional<bool> firstControlOnceLoaded;

  std::list<std::shared_ptr<PendingPermission>> permissions;
  std::list<std::shared_ptr<PendingEvaluation>> evaluations;

  ~Impl() {
    cancelTimeout();
    g_cancellable_cancel(cancellable);
    for (gulong id : viewSignals) g_signal_handler_disconnect(view, id);
    if (messageSignal != 0) g_signal_handler_disconnect(manager, messageSignal);
    for (const auto& permission : permissions) permission->answer(false);
    // Completions promised for later: they run on a later turn of the main
    // queue, never inside the destructor.
    for (const auto& evaluation : evaluations) {
      mainQueue()->async([evaluation] {
        evaluation->complete(
            WebEngineError(WebEngineError::Code::cancelled, "the web view went away"));
      });
    }
    if (noScrolling != nullptr) webkit_user_style_sheet_unref(noScrolling);
    detail::removeFromWindow(GTK_WIDGET(view));
    g_object_unref(view);
    g_object_unref(manager);
    g_object_unref(cancellable);
  }

  std::shared_ptr<WebViewDelegate> currentDelegate() const { return delegate.lock(); }

  std::shared_ptr<ui::controllers::View> placement() const override { return placedOn.lock(); }
  void* toolkitWidget() const override { return GTK_WIDGET(view); }
  bool isOpaque() const override { return opaque; }
  void leaveContainer() override { detail::removeFromWindow(GTK_WIDGET(view)); }
  // Told of the page's loss of focus and its return in one turn, the engine
  // tells the page nothing and the page stays without focus: its window
  // takes the focus back itself.
  void takeKeyboardFocus() override {
    gtk_widget_grab_focus(GTK_WIDGET(view));
    webkit_web_view_evaluate_javascript(view, "window.focus()", -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
  void takeKeyboardFocusAsItShows(bool ringed) override {
    gtk_widget_grab_focus(GTK_WIDGET(view));
    focusFirstControl(ringed);
    // A document loading now, or to load next, has no controls yet: its
    // own first control takes the keyboard once it has loaded.
    firstControlOnceLoaded = ringed;
  }

  void focusFirstControl(bool ringed) {
    const std::string script = detail::firstControlFocusScript(ringed);
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Unless the keyboard went elsewhere meanwhile.
  void focusFirstControlOnceLoaded() {
    const auto ringed = std::exchange(firstControlOnceLoaded, std::nullopt);
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view));
    GtkWidget* focus = root != nullptr ? gtk_root_get_focus(root) : nullptr;
    if (!ringed || focus == nullptr ||
        (focus != GTK_WIDGET(view) && !gtk_widget_is_ancestor(focus, GTK_WIDGET(view)))) {
      return;
    }
    focusFirstControl(*ringed);
  }

  void cancelTimeout() {
    if (timeoutSource != 0) g_source_remove(std::exchange(timeoutSource, 0));
  }

  // Reports the end of the load in progress once.
  void finishLoad(const std::function<void(WebViewDelegate&)>& report) {
    if (std::exchange(loadReported, true)) return;
    cancelTimeout();
    if (auto target = currentDelegate()) report(*target);
  }

  void connect(const char* signal, GCallback handler) {
    viewSignals.push_back(g_signal_connect(view, signal, handler, this));
  }

  static gboolean onTimeout(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->timeoutSource = 0;
    const bool provisional = !self->loadCommitted;
    // Stopped before it is reported: a delegate may load anew from the
    // report, and that load must not be the one stopped. The stopped load's
    // own end, now or later, is not reported again.
    self->loadStarted = false;
    webkit_web_view_stop_loading(self->view);
    self->finishLoad([self, provisional](WebViewDelegate& target) {
      target.webViewDidFailLoad(
          *self->owner, WebEngineError(WebEngineError::Code::timedOut, currentURL(self->view)),
          provisional);
    });
    return G_SOURCE_REMOVE;
  }

  // Whether the engine has taken up a load of ours that has not ended: what
  // it reports is about that load.
  bool loadInProgress() const { return !loadReported && loadStarted; }

  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (!self->loadInProgress()) return;
    if (event == WEBKIT_LOAD_COMMITTED) self->loadCommitted = true;
    if (event != WEBKIT_LOAD_FINISHED) return;
    self->focusFirstControlOnceLoaded();
    int status = 0;
    if (WebKitWebResource* resource = webkit_web_view_get_main_resource(view)) {
      if (WebKitURIResponse* response = webkit_web_resource_get_response(resource)) {
        status = static_cast<int>(webkit_uri_response_get_status_code(response));
      }
    }
    self->finishLoad([self, status](WebViewDelegate& target) {
      target.webViewDidFinishLoad(*self->owner, status);
    });
  }

  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error,
                               gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // Handled either way: the engine shows no error page of its own.
    if (!self->loadInProgress()) return TRUE;
    const bool provisional = event != WEBKIT_LOAD_COMMITTED;
    auto code = WebEngineError::Code::loadFailed;
    if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
      code = WebEngineError::Code::navigationRefused;
    }
    const std::string detail = std::string(uri != nullptr ? uri : "") + ": " + error->message;
    self->finishLoad([self, code, detail, provisional](WebViewDelegate& target) {
      target.webViewDidFailLoad(*self->owner, WebEngineError(code, detail), provisional);
    });
    return TRUE;
  }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      return decideMainFrameResponse(*self, WEBKIT_RESPONSE_POLICY_DECISION(decision));
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    NavigationAction navigation;
    navigation.targetURL = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    navigation.isRedirect = webkit_navigation_action_is_redirect(action);
    navigation.isUserGesture = webkit_navigation_action_is_user_gesture(action);
    // Before its commit a load has no iframes yet: the decision that takes
    // it up and its redirects are the main frame's own.
    bool ownLoad = false;
    if (!self->loadReported && !self->loadStarted && !navigation.isRedirect &&
        navigation.targetURL == self->loadAddress) {
      self->loadStarted = true;
      ownLoad = true;
    } else if (self->loadInProgress() && !self->loadCommitted && navigation.isRedirect) {
      ownLoad = true;
    }
    auto target = self->currentDelegate();
    if (!target || target->webViewShouldAllowNavigation(*self->owner, navigation)) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    webkit_policy_decision_ignore(decision);
    // The engine drops a refused load without a word: ours ends here.
    if (ownLoad) {
      self->finishLoad([self, &navigation](WebViewDelegate& refused) {
        refused.webViewDidFailLoad(
            *self->owner,
            WebEngineError(WebEngineError::Code::navigationRefused, navigation.targetURL), true);
      });
    }
    return TRUE;
  }

  // Left to the engine's default (shown when it can show the type) unless
  // the delegate refuses a main-frame document.
  static gboolean decideMainFrameResponse(Impl& self, WebKitResponsePolicyDecision* decision) {
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return FALSE;
    auto target = self.currentDelegate();
    if (!target) return FALSE;
    const std::string url =
        webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
    const auto status = static_cast<int>(webkit_uri_response_get_status_code(
        webkit_response_policy_decision_get_response(decision)));
    if (target->webViewShouldShowMainFrameDocument(*self.owner, url, status)) return FALSE;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return TRUE;
  }

  static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // A load in progress ends with the process: no finish, no timeout.
    self->cancelTimeout();
    self->loadReported = true;
    if (auto target = self->currentDelegate()) target->webViewWebProcessDidTerminate(*self->owner);
  }

  static gboolean onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request,
                                      gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
      webkit_permission_request_deny(request);
      return TRUE;
    }
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    MediaCaptureRequest asked;
    asked.camera = webkit_user_media_permission_is_for_video_device(media);
    asked.microphone = webkit_user_media_permission_is_for_audio_device(media);
    asked.mainFrameURL = currentURL(view);
    auto target = self->currentDelegate();
    if (!target || webkit_user_media_permission_is_for_display_device(media) ||
        (!asked.camera && !asked.microphone)) {
      webkit_permission_request_deny(request);
      return TRUE;
    }
    self->permissions.remove_if([](const auto& earlier) {
      std::lock_guard lock(earlier->mutex);
      return earlier->request == nullptr;
    });
    auto pending = std::make_shared<PendingPermission>();
    pending->request = WEBKIT_PERMISSION_REQUEST(g_object_ref(request));
    self->permissions.push_back(pending);
    std::weak_ptr<PendingPermission> weakPending = pending;
    target->webViewRequestMediaCapturePermission(*self->owner, asked, [weakPending](bool granted) {
      // Answered on the main thread whichever thread decides; a view
      // gone meanwhile has denied it already.
      mainQueue()->async([weakPending, granted] {
        if (auto pending = weakPending.lock()) pending->answer(granted);
      });
    });
    return TRUE;
  }

  static void onScriptMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    auto target = self->currentDelegate();
    if (!target) return;
    // Asked first: a message the delegate does not want (another frame's,
    // without its secret) is never converted.
    if (!target->webViewShouldReceiveScriptMessage(*self->owner,
                                                   PostedMessage(self->handlerName, value))) {
      return;
    }
    ScriptValueRefusal refusal{};
    auto body = detail::convertPageValue(value, refusal);
    if (!body) {
      target->webViewDidRefuseScriptMessage(*self->owner, self->handlerName, refusal);
      return;
    }
    ScriptMessage message;
    message.handlerName = self->handlerName;
    message.body = std::move(*body);
    message.mainFrameURL = currentURL(self->view);
    target->webViewDidReceiveScriptMessage(*self->owner, std::move(message));
  }

  static void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    auto* box = static_cast<std::shared_ptr<PendingEvaluation>*>(data);
    std::shared_ptr<PendingEvaluation> pending = std::move(*box);
    delete box;
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (pending->done) {
      // The view went away and has answered already.
      if (error != nullptr) g_error_free(error);
      if (value != nullptr) g_object_unref(value);
      return;
    }
    if (error != nullptr) {
      pending->complete(WebEngineError(WebEngineError::Code::javaScriptError, error->message));
      g_error_free(error);
      return;
    }
    pending->complete(evaluationResult(value));
    g_object_unref(value);
  }
};

std::unique_ptr<WebView> WebView::make(const WebViewConfiguration& configuration) {
  openDisplay();
  auto impl = std::make_unique<Impl>();

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_media_playback_allows_inline(settings,
                                                   configuration.allowsInlineMediaPlayback);
  webkit_settings_set_media_playback_requires_user_gesture(
      settings, configuration.mediaPlaybackRequiresUserAction);
  webkit_settings_set_enable_media_stream(settings, configuration.mediaStreamsEnabled);
  webkit_settings_set_enable_mock_capture_devices(settings, configuration.mockCaptureDevices);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

  impl->manager = webkit_user_content_manager_new();
  for (const auto& script : configuration.userScripts) {
    WebKitUserScript* userScript =
        webkit_user_script_new(script.source.c_str(), engineFrames(script.forMainFrameOnly),
                               engineTime(script.injectionTime), nullptr, nullptr);
    webkit_user_content_manager_add_script(impl->manager, userScript);
    webkit_user_script_unref(userScript);
  }

  WebKitNetworkSession* session =
      configuration.nonPersistentDataStore
          ? webkit_network_session_new_ephemeral()
          : WEBKIT_NETWORK_SESSION(g_object_ref(webkit_network_session_get_default()));
  impl->view = WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "user-content-manager",
                   impl->manager, "network-session", session, nullptr)));
  g_object_unref(session);
  g_object_unref(settings);
  if (configuration.transparentBackground) {
    impl->opaque = false;
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(impl->view, &clear);
  }

  if (configuration.scriptMessageHandlerName) {
    impl->handlerName = *configuration.scriptMessageHandlerName;
    const std::string signal = "script-message-received::" + impl->handlerName;
    impl->messageSignal = g_signal_connect(impl->manager, signal.c_str(),
                                           G_CALLBACK(Impl::onScriptMessage), impl.get());
    webkit_user_content_manager_register_script_message_handler(impl->manager,
                                                                impl->handlerName.c_str(), nullptr);
  }
  impl->connect("load-changed", G_CALLBACK(Impl::onLoadChanged));
  impl->connect("load-failed", G_CALLBACK(Impl::onLoadFailed));
  impl->connect("decide-policy", G_CALLBACK(Impl::onDecidePolicy));
  impl->connect("create", G_CALLBACK(Impl::onCreate));
  impl->connect("web-process-terminated", G_CALLBACK(Impl::onWebProcessTerminated));
  impl->connect("permission-request", G_CALLBACK(Impl::onPermissionRequest));

  // No window of its own: a window that hosts web views takes it up on its
  // placement.
  if (!ui::controllers::placedViewsHosted()) waitInStandby(GTK_WIDGET(impl->view));
  auto* raw = impl.get();
  std::unique_ptr<WebView> webView(new WebView(std::move(impl)));
  raw->owner = webView.get();
  return webView;
}

WebView::WebView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  ++liveViews;
  ui::controllers::addPlacedView(*impl_);
}

WebView::~WebView() {
  ui::controllers::removePlacedView(*impl_);
  --liveViews;
  impl_.reset();
}

void WebView::setPlacement(std::weak_ptr<ui::controllers::View> view) {
  impl_->placedOn = std::move(view);
}

std::shared_ptr<ui::controllers::View> WebView::placement() const {
  return impl_->placement();
}

namespace detail {

bool openDefaultDisplay() {
  // Not once only: a display that appears later (a test's own) is still
  // found. After a first failure the toolkit reports itself initialised
  // without a display.
  gtk_init_check();
  if (gdk_display_get_default() == nullptr) {
    if (GdkDisplay* display = gdk_display_open(nullptr)) {
      gdk_display_manager_set_default_display(gdk_display_manager_get(), display);
    }
  }
  return gdk_display_get_default() != nullptr;
}

void removeFromWindow(GtkWidget* page) {
  GtkWidget* parent = gtk_widget_get_parent(page);
  if (parent == nullptr) return;
  if (GTK_IS_FIXED(parent)) {
    gtk_fixed_remove(GTK_FIXED(parent), page);
  } else {
    gtk_widget_unparent(page);
  }
  if (parent == standbyPlace) closeEmptyStandby();
}

}  // namespace detail

void WebView::setDelegate(std::weak_ptr<WebViewDelegate> delegate) {
  impl_->delegate = std::move(delegate);
}

void WebView::load(const URLRequest& request, std::chrono::milliseconds timeout) {
  impl_->cancelTimeout();
  impl_->loadStarted = false;
  impl_->loadCommitted = false;
  impl_->loadReported = false;
  WebKitURIRequest* engineRequest = webkit_uri_request_new(request.url.absoluteString().c_str());
  impl_->loadAddress = webkit_uri_request_get_uri(engineRequest);
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(engineRequest)) {
    for (const auto& [name, value] : request.allHTTPHeaderFields) {
      soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
  }
  webkit_web_view_load_request(impl_->view, engineRequest);
  g_object_unref(engineRequest);
  const auto milliseconds = std::max<std::chrono::milliseconds::rep>(timeout.count(), 0);
  impl_->timeoutSource =
      g_timeout_add(static_cast<guint>(milliseconds), Impl::onTimeout, impl_.get());
}

void WebView::evaluateJavaScript(const std::string& script,
                                 std::function<void(EvaluationResult)> completion) {
  auto pending = std::make_shared<PendingEvaluation>();
  pending->completion = std::move(completion);
  impl_->evaluations.remove_if([](const auto& earlier) { return earlier->done; });
  impl_->evaluations.push_back(pending);
  webkit_web_view_evaluate_javascript(
      impl_->view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
      impl_->cancellable, Impl::onEvaluated, new std::shared_ptr<PendingEvaluation>(pending));
}

void WebView::setHidden(bool hidden) {
  gtk_widget_set_visible(GTK_WIDGET(impl_->view), !hidden);
}

bool WebView::isHidden() const {
  return !gtk_widget_get_visible(GTK_WIDGET(impl_->view));
}

void WebView::setScrollEnabled(bool enabled) {
  if (enabled == (impl_->noScrolling == nullptr)) return;
  if (enabled) {
    webkit_user_content_manager_remove_style_sheet(impl_->manager, impl_->noScrolling);
    webkit_user_style_sheet_unref(std::exchange(impl_->noScrolling, nullptr));
    return;
  }
  impl_->noScrolling =
      webkit_user_style_sheet_new(noScrollingStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(impl_->manager, impl_->noScrolling);
}

std::string WebView::url() const {
  return currentURL(impl_->view);
}

void WebView::terminateWebProcess() {
  webkit_web_view_terminate_web_process(impl_->view);
}

}  // namespace platform
