// The web bridge against the web engine wired by hand (WebKitGTK 6.0 used
// directly), both driving the local service's bridge page, in turns in the
// same run (which goes first alternating from one iteration to the next):
//
// - Message round trip: the page asks for a biometric token
//   (customCallback.biometricsTokenRequested), the runner's delegate
//   answers by evaluating provideBiometricToken, and the page's
//   promise settles, which makes it ask again: a ping-pong of kRoundTrips
//   per iteration. Kit: a web view controller with its runner, the page
//   bootstrapped by the bootstrap script (nonce, origin guard), the answer
//   through WebViewController::evaluateJavaScript. By hand: the same page
//   with the same callbacks posting straight to a message handler, read
//   from the JSCValue and answered with webkit_web_view_evaluate_javascript.
//   Goal: kit at most 1.2x the hand-wired one and under 1 ms a round trip
//   ("us", "plain_us", "ratio").
// - 5 MB media: the page hands a 5,000,000-byte document image to
//   customCallback.media until the integrator's onMedia has the media result.
//   Kit: a hosted step run by the web module executor (its page built by the
//   same controller and runner; the bootstrap script posts the bytes of the
//   Uint8Array as base64 text), the media result built off the main thread.
//   By hand: the same post with the bytes as base64 text, read from the
//   JSCValue at once and decoded (GLib) into a std::vector<uint8_t>. Goal:
//   under 300 ms and at most 1.5x ("ms", "plain_ms", "ratio"), with no
//   stall of the main queue over 16 ms
//   ("stall_ms", "plain_stall_ms": the largest gap between ticks of a 1 ms
//   main-queue timer, less the 1 ms).
//
// Needs a display: run as
//   xvfb-run -a env WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 build/ci/bench/web_bridge_bench

#include <benchmark/benchmark.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Core/configuration/i18n.h"
#include "Core/runtime/instruction.h"
#include "Core/runtime/media_callback_handler.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "Core/web-bridge/biometric_token_script.h"
#include "Core/web-bridge/capture_sdk_config_provider.h"
#include "Core/web-bridge/capture_sdk_request_builder.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/web_module_executor.h"
#include "Core/web-bridge/web_view_controller.h"
#include "Core/web-bridge/web_view_script_engine.h"
#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/window.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips = 100;
constexpr int kMediaBytes = 5'000'000;
constexpr std::chrono::seconds kGuard{60};
const std::string kToken = "bench/biometric \"token\"";

// The page's part, the same on both sides: a token request that asks again
// once answered, and an image posted as a capture module posts it.
const std::string kPageScript =
    "window.benchPing = function () {"
    "  window.bridge.context.customCallback.biometricsTokenRequested('user-hash')"
    "    .then(window.benchPing);"
    "};"
    "window.benchImage = new Uint8Array(" +
    std::to_string(kMediaBytes) +
    ").map(function (_, i) { return (i * 31) & 255; });"
    "window.benchMedia = function () {"
    "  window.bridge.context.customCallback.media({ type: 'document', bytes: window.benchImage,"
    "    fileType: 'jpeg', metadata: { side: 'front', type: 'passport', issuingCountry: 'NL' } });"
    "};"
    "0";

// What the kit's bootstrap script gives the page, posting straight to the
// handler: the same envelopes, no guard.
const std::string kPlainCallbacks =
    "(function () {"
    "  const handler = window.webkit.messageHandlers.callbackHandler;"
    "  const nonce = '00112233445566778899aabbccddeeff';"
    "  const post = (type, body) =>"
    "    handler.postMessage({ type: type, body: body, nonce: nonce });"
    "  window.bridge.context.customCallback = {"
    "    media: function (media) {"
    "      const view = media.bytes;"
    "      let text;"
    "      if (typeof view.toBase64 === 'function') {"
    "        text = view.toBase64();"
    "      } else {"
    "        let binary = '';"
    "        for (let at = 0; at < view.length; at += 0x8000)"
    "          binary += String.fromCharCode.apply(null, view.subarray(at, at + 0x8000));"
    "        text = btoa(binary);"
    "      }"
    "      post('onMedia', [{ ...media, bytes: text }]);"
    "    },"
    "    biometricsTokenRequested: function (customerUserHash) {"
    "      post('onBiometricTokenRequested', [customerUserHash]);"
    "      return new Promise(function (resolve) { window.provideBiometricToken = resolve; });"
    "    },"
    "  };"
    "})();"
    "0";

bool pump(const std::function<bool()>& until) {
  return platform::MainQueue::runUntil(until, kGuard);
}

double ratio(std::chrono::nanoseconds kit, std::chrono::nanoseconds plain) {
  return static_cast<double>(kit.count()) / static_cast<double>(plain.count());
}

double milliseconds(std::chrono::nanoseconds duration) {
  return static_cast<double>(duration.count()) / 1e6;
}

// The largest gap between ticks of a 1 ms timer on the main context while
// it runs, less the tick itself.
class StallWatch {
 public:
  StallWatch() { source_ = g_timeout_add(1, tick, this); }
  ~StallWatch() { g_source_remove(source_); }
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  // Counts the time since the last tick too: the work that ended the wait
  // ran there, and no tick has followed it yet.
  std::chrono::nanoseconds longest() const {
    const auto gap = std::max<std::chrono::nanoseconds>(longest_, Clock::now() - last_);
    return std::max(gap - std::chrono::nanoseconds(std::chrono::milliseconds(1)),
                    std::chrono::nanoseconds(0));
  }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<StallWatch*>(data);
    const auto now = Clock::now();
    self->longest_ = std::max(self->longest_, now - self->last_);
    self->last_ = now;
    return G_SOURCE_CONTINUE;
  }

  guint source_ = 0;
  Clock::time_point last_ = Clock::now();
  std::chrono::nanoseconds longest_{0};
};

struct DroppingLogger final : core::Logging {
  void log(Level, std::exception_ptr, core::LogMessageProducer message, core::UntypedMap,
           core::SourceLocation) const override {
    benchmark::DoNotOptimize(message());
  }
};

bool isImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != kMediaBytes) return false;
  for (std::size_t i = 0; i < bytes.size(); i += 4099) {
    if (bytes[i] != static_cast<std::uint8_t>((i * 31) & 255)) return false;
  }
  return true;
}

// Waits for the evaluation; false when it failed.
bool evaluate(core::WebViewController& page, const std::string& script) {
  bool done = false, ok = false;
  page.evaluateJavaScript(script, [&](auto, std::exception_ptr error) {
    ok = !error;
    done = true;
  });
  return pump([&] { return done; }) && ok;
}

// The kit's controller of the bridge page, with its runner and script
// engine, as the container's builder makes it.
std::shared_ptr<core::WebViewController> makeBridgeController(
    const std::shared_ptr<const core::Logging>& logger, const std::string& bridgeURL,
    core::WebViewConfigurationParameters parameters,
    std::weak_ptr<core::CaptureSDKRunnerDelegate> delegate,
    std::shared_ptr<core::PermissionsManaging> permissions) {
  auto provider = std::make_shared<core::CaptureSDKConfigProvider>();
  provider->sdkToken = "bench.sdk-token";
  provider->osVersion = "12";
  provider->sdkVersion = "100.16.0";
  provider->language = "en-GB";
  provider->enableMediaCallback = true;
  provider->enableBiometricCallback = true;
  provider->integrationMetadata = {"bundled", "native", std::nullopt};
  provider->logger = logger;
  auto runner = core::CaptureSDKRunner::make(
      logger, std::make_shared<core::CaptureSDKRequestBuilder>(logger, bridgeURL), provider,
      std::nullopt, std::nullopt,
      std::make_shared<core::WebViewScriptEngine>(
          logger, std::make_shared<core::CaptureSDKScriptBuilder>()));
  runner->setDelegate(std::move(delegate));
  return std::make_shared<core::WebViewController>(std::move(runner), std::move(parameters),
                                                   std::move(permissions), std::nullopt, logger);
}

// The bridge page with the kit's runner, this as the runner's delegate
// (the executor's place) answering token requests itself.
class KitPage final : public core::CaptureSDKRunnerDelegate,
                      public std::enable_shared_from_this<KitPage> {
 public:
  // False when the page did not bootstrap.
  bool open(const std::string& bridgeURL) {
    controller_ = makeBridgeController(
        logger_, bridgeURL,
        {core::WebViewConfigurationParameters::ManuallyMapped{
            {"document", "1.2.0", core::JSON::object({}), "task-def-1", "task-1", "run-1"}}},
        weak_from_this(), nullptr);
    controller_->bootstrapWebModule();
    if (!pump([&] { return bootstrapped_ || failed_; }) || failed_) return false;
    return evaluate(*controller_, kPageScript);
  }

  // kRoundTrips token requests answered; ends at the one after them.
  bool pingPong() {
    requests_ = 0;
    controller_->evaluateJavaScript("benchPing(); 0", [](auto, auto) {});
    return pump([&] { return requests_ > kRoundTrips; });
  }

  void didRequestBiometricToken(const std::string&) override {
    if (++requests_ > kRoundTrips) return;
    controller_->evaluateJavaScript(core::provideBiometricTokenScript(kToken), [](auto, auto) {});
  }
  void didFinishBootstrapping() override { bootstrapped_ = true; }
  void didFailBootstrapping(std::optional<core::UntypedValue>) override { failed_ = true; }
  void didError(std::optional<core::UntypedValue>) override { failed_ = true; }
  void didReceiveOnMediaPayload(std::optional<core::UntypedValue>) override {}
  void didFinishModule(std::optional<core::UntypedValue>) override {}
  void didFailWithUnsupportedModule(std::optional<core::UntypedValue>) override {}
  void didNavigateToExternalLink(const platform::URL&, portica::LinkTarget) override {}
  void didTriggerExit() override {}
  void didSendAnalyticsV2(std::optional<core::UntypedValue>) override {}
  void didGenerateBiometricToken(const std::string&, const std::string&) override {}
  void didReceivePermissionDenied(std::optional<core::UntypedValue>) override {}

 private:
  std::shared_ptr<const core::Logging> logger_ = std::make_shared<DroppingLogger>();
  std::shared_ptr<core::WebViewController> controller_;
  bool bootstrapped_ = false, failed_ = false;
  int requests_ = 0;
};

// Camera and microphone denied: the step primes nothing.
struct NoCapturePermissions final : core::PermissionsManaging {
  core::PermissionAuthorisationStatus permissionStatus(core::Permission) const override {
    return core::PermissionAuthorisationStatus::denied;
  }
  void request(core::Permission, std::function<void(bool)> onComplete) const override {
    onComplete(false);
  }
};

struct NoTranslations final : core::I18NProtocol {
  std::shared_ptr<core::ModuleTranslations> moduleTranslations(const std::string&,
                                                               std::stop_token) override {
    return std::make_shared<core::ModuleTranslations>(
        std::vector<std::shared_ptr<core::TranslationProviding>>{});
  }
  core::CorvaneLocale displayedLocale(std::stop_token) override {
    return core::CorvaneLocale("en");
  }
};

struct NoAnalytics final : core::AnalyticsTrackerProtocol {
  void track(const eventline::AnalyticsEvent&) const override {}
  void track(const core::UntypedMap&, const core::UntypedMap&) const override {}
};

// A hosted step on the bridge page run by the kit's executor, on a thread
// of its own as the capture run does; the page stays up until close.
class ExecutorStep {
 public:
  bool open(const std::string& bridgeURL) {
    auto onMedia = [this](const portica::MediaResult& media) {
      mediaIsImage_ = isImage(media.mediaFile().fileData.bytes);
      received_ = true;
    };
    executor_ = std::make_shared<core::WebModuleExecutor>(
        logger_, navigation_,
        [this, bridgeURL](const core::WebViewControllerParameters& parameters) {
          page_ = makeBridgeController(logger_, bridgeURL, parameters.configurationParameters,
                                       parameters.runnerDelegate, permissions_);
          return page_;
        },
        std::nullopt, std::nullopt, std::make_shared<NoTranslations>(),
        std::make_shared<NoAnalytics>(), permissions_,
        std::make_shared<core::MediaCallbackHandler>(std::make_shared<NoAnalytics>(), "document",
                                                     onMedia),
        nullptr, nullptr);
    window_->setRootViewController(navigation_);
    step_ = std::jthread([executor = executor_, this](std::stop_token stopToken) {
      try {
        executor->execute(
            core::Instruction("document-step", std::nullopt, core::JSON::emptyObject(), nullptr,
                              portica::Module::hosted("document", "1"),
                              core::WebBridgeVersion::manuallyMapped),
            stopToken);
      } catch (...) {
      }
      ended_ = true;
    });
    // The page is shown once the module has started.
    if (!pump([&] { return ended_ || (page_ && navigation_->topViewController() == page_); }) ||
        ended_)
      return false;
    return evaluate(*page_, kPageScript);
  }

  // Whether the integrator's media result held the image.
  bool postMedia() {
    received_ = false;
    page_->evaluateJavaScript("benchMedia(); 0", [](auto, auto) {});
    return pump([&] { return received_; }) && mediaIsImage_;
  }

  // The page finishes the step.
  void close() {
    page_->evaluateJavaScript("window.bridge.context.captureModuleFinish({}, {complete: true}); 0",
                              [](auto, auto) {});
    pump([&] { return ended_.load(); });
  }

 private:
  std::shared_ptr<const core::Logging> logger_ = std::make_shared<DroppingLogger>();
  std::shared_ptr<core::PermissionsManaging> permissions_ =
      std::make_shared<NoCapturePermissions>();
  std::shared_ptr<core::CorvaneNavigationController> navigation_ =
      std::make_shared<core::CorvaneNavigationController>(false);
  std::shared_ptr<platform::ui::controllers::Window> window_ =
      std::make_shared<platform::ui::controllers::Window>();
  std::shared_ptr<core::WebModuleExecutor> executor_;
  std::shared_ptr<core::WebViewController> page_;
  bool received_ = false, mediaIsImage_ = false;
  std::atomic<bool> ended_ = false;
  std::jthread step_;
};

// The same page in WebKitGTK wired by hand: one message handler, its
// messages read from the JSCValue, answers evaluated in the page.
class PlainPage {
 public:
  PlainPage() {
    gtk_init_check();
    manager_ = webkit_user_content_manager_new();
    g_signal_connect(manager_, "script-message-received::callbackHandler", G_CALLBACK(onMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler(manager_, "callbackHandler",
                                                                nullptr);
    WebKitNetworkSession* session = webkit_network_session_new_ephemeral();
    view_ = WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager_,
                                       "network-session", session, nullptr)));
    g_object_unref(session);
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    window_ = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window_), 390, 844);
    gtk_window_set_child(GTK_WINDOW(window_), GTK_WIDGET(view_));
    gtk_window_present(GTK_WINDOW(window_));
  }
  ~PlainPage() {
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(view_);
    g_object_unref(manager_);
  }
  PlainPage(const PlainPage&) = delete;
  PlainPage& operator=(const PlainPage&) = delete;

  bool open(const std::string& url) {
    webkit_web_view_load_uri(view_, url.c_str());
    return pump([&] { return loaded_; }) && evaluateAndWait(kPlainCallbacks) &&
           evaluateAndWait(kPageScript);
  }

  bool pingPong() {
    requests_ = 0;
    evaluate("benchPing(); 0", nullptr);
    return pump([&] { return requests_ > kRoundTrips; });
  }

  std::vector<std::uint8_t> postMedia() {
    media_.reset();
    evaluate("benchMedia(); 0", nullptr);
    if (!pump([&] { return media_.has_value(); })) return {};
    return std::move(*media_);
  }

 private:
  void evaluate(const std::string& script, bool* done) {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, onEvaluated, done);
  }
  bool evaluateAndWait(const std::string& script) {
    bool done = false;
    evaluate(script, &done);
    return pump([&] { return done; });
  }

  static void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value != nullptr) g_object_unref(value);
    if (data != nullptr) *static_cast<bool*>(data) = error == nullptr;
    if (error != nullptr) g_error_free(error);
  }

  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) static_cast<PlainPage*>(data)->loaded_ = true;
  }

  static std::string stringMember(JSCValue* object, const char* name) {
    JSCValue* member = jsc_value_object_get_property(object, name);
    char* text = jsc_value_to_string(member);
    std::string copy = text;
    g_free(text);
    g_object_unref(member);
    return copy;
  }

  static void onMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    auto* self = static_cast<PlainPage*>(data);
    const std::string type = stringMember(value, "type");
    if (type == "onBiometricTokenRequested") {
      JSCValue* body = jsc_value_object_get_property(value, "body");
      JSCValue* hash = jsc_value_object_get_property_at_index(body, 0);
      char* text = jsc_value_to_string(hash);
      const bool asked = text[0] != '\0';
      g_free(text);
      g_object_unref(hash);
      g_object_unref(body);
      if (asked && ++self->requests_ <= kRoundTrips) {
        self->evaluate(core::provideBiometricTokenScript(kToken), nullptr);
      }
    } else if (type == "onMedia") {
      JSCValue* body = jsc_value_object_get_property(value, "body");
      JSCValue* media = jsc_value_object_get_property_at_index(body, 0);
      JSCValue* bytes = jsc_value_object_get_property(media, "bytes");
      char* text = jsc_value_to_string(bytes);
      gsize length = 0;
      guchar* data = g_base64_decode(text, &length);
      self->media_ = std::vector<std::uint8_t>(data, data + length);
      g_free(data);
      g_free(text);
      g_object_unref(bytes);
      g_object_unref(media);
      g_object_unref(body);
    }
  }

  WebKitUserContentManager* manager_;
  WebKitWebView* view_;
  GtkWidget* window_;
  bool loaded_ = false;
  int requests_ = 0;
  std::optional<std::vector<std::uint8_t>> media_;
};

// Both pages, loaded once from one local service.
struct Pages {
  sandbox::SandboxService service;
  std::shared_ptr<KitPage> kit = std::make_shared<KitPage>();
  ExecutorStep step;
  std::unique_ptr<PlainPage> plain;
  bool ready = false;

  Pages() {
    service.start();
    const std::string url = service.baseURL() + "/capture/bridge/4.6.0/bridge.html";
    // The kit's web view opens the display; the plain one follows.
    if (!kit->open(url) || !step.open(url)) return;
    plain = std::make_unique<PlainPage>();
    ready = plain->open(url);
  }
};

Pages* opened = nullptr;

Pages& pages() {
  if (!opened) opened = new Pages();
  return *opened;
}

void MessageRoundTrip(benchmark::State& state) {
  auto& both = pages();
  if (!both.ready) return state.SkipWithError("the pages did not load");
  std::vector<std::chrono::nanoseconds> kit, plain;
  const char* failure = nullptr;
  for (auto _ : state) {
    const auto times = bench::timeInTurn<bench::WallInstant>(
        kit.size(),
        [&] {
          if (!both.kit->pingPong()) failure = "the kit's ping-pong stalled";
        },
        [&] {
          if (!both.plain->pingPong()) failure = "the plain ping-pong stalled";
        });
    if (failure) return state.SkipWithError(failure);
    kit.push_back((times.oursEnd.at - times.oursStart.at) / kRoundTrips);
    plain.push_back((times.theirsEnd.at - times.theirsStart.at) / kRoundTrips);
  }
  const auto ours = bench::median(kit), theirs = bench::median(plain);
  state.counters["us"] = static_cast<double>(ours.count()) / 1000;
  state.counters["plain_us"] = static_cast<double>(theirs.count()) / 1000;
  state.counters["ratio"] = ratio(ours, theirs);
}
BENCHMARK(MessageRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void MediaToOnMedia(benchmark::State& state) {
  auto& both = pages();
  if (!both.ready) return state.SkipWithError("the pages did not load");
  std::vector<std::chrono::nanoseconds> kit, plain;
  std::chrono::nanoseconds kitStall{0}, plainStall{0};
  const char* failure = nullptr;
  for (auto _ : state) {
    bench::timeInTurn<bench::Untimed>(
        kit.size(),
        [&] {
          StallWatch watch;
          const auto start = Clock::now();
          const bool delivered = both.step.postMedia();
          kit.push_back(Clock::now() - start);
          kitStall = std::max(kitStall, watch.longest());
          if (!delivered) failure = "the kit's media result is not the image";
        },
        [&] {
          StallWatch watch;
          const auto start = Clock::now();
          const auto bytes = both.plain->postMedia();
          plain.push_back(Clock::now() - start);
          plainStall = std::max(plainStall, watch.longest());
          if (!isImage(bytes)) failure = "the plain bytes are not the image";
        });
    if (failure) return state.SkipWithError(failure);
  }
  const auto ours = bench::median(kit), theirs = bench::median(plain);
  state.counters["ms"] = milliseconds(ours);
  state.counters["plain_ms"] = milliseconds(theirs);
  state.counters["ratio"] = ratio(ours, theirs);
  state.counters["stall_ms"] = milliseconds(kitStall);
  state.counters["plain_stall_ms"] = milliseconds(plainStall);
}
BENCHMARK(MediaToOnMedia)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The step ends before the process does.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (opened && opened->ready) opened->step.close();
  benchmark::Shutdown();
  return 0;
}
