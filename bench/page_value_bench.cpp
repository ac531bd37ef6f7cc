// A 5 MB image a hosted page posts ("onMedia", one number per byte) on its
// way to the integrator's media result: the page's message reaching the web
// view's delegate, its conversion to the kit's untyped value, and the
// message's receipt with the media result built from it; then the whole path
// at once. Each stage also reports how far it raised the process's peak
// resident memory ("peakMB", the most over its runs).
//
// Needs a display: run under `xvfb-run -a env
// WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1`, as the engine tests do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Core/web-bridge/bridge_message_receipt.h"
#include "Core/web-bridge/script_value_bridging.h"
#include "Core/web-bridge/web_media_result_builder.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/tests/loopback_server.h"
#include "platform/web/web_view.h"

namespace {

using namespace core;

constexpr int kImageBytes = 5'000'000;
constexpr const char* kNonce = "00112233445566778899aabbccddeeff";
constexpr std::chrono::seconds kGuard{60};

// The page keeps one image's bytes as a plain array of numbers and posts
// them as the capture module does.
std::string pageHTML() {
  return "<script>window.bytes = Array.from({ length: " + std::to_string(kImageBytes) +
         " }, (_, i) => (i * 31) & 255);"
         "window.postImage = () => window.webkit.messageHandlers.callbackHandler.postMessage({"
         "type: 'onMedia', nonce: '" +
         kNonce +
         "', body: [{ type: 'document', bytes: window.bytes, fileType: 'jpeg',"
         "metadata: { side: 'front', type: 'passport', issuingCountry: 'NL' } }] });"
         "</script>";
}

struct DroppingLogger : Logging {
  void log(Level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation) const override {
    benchmark::DoNotOptimize(message());
  }
};

// Hands each message to `onMessage`, as the kit's controller takes them.
struct ForwardingDelegate : platform::WebViewDelegate {
  std::function<void(platform::ScriptMessage&&)> onMessage;
  int received = 0;
  bool loaded = false;
  void webViewDidFinishLoad(platform::WebView&, int) override { loaded = true; }
  void webViewDidReceiveScriptMessage(platform::WebView&,
                                      platform::ScriptMessage&& message) override {
    ++received;
    if (onMessage) onMessage(std::move(message));
  }
};

long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// How far a stretch of work raises the peak resident memory above what was
// resident when it began (Linux resets the peak on request).
class PeakGrowth {
 public:
  void begin() {
    std::ofstream("/proc/self/clear_refs") << "5";
    baseline_ = statusKilobytes("VmRSS");
  }
  void end() { most_ = std::max(most_, statusKilobytes("VmHWM") - baseline_); }
  void report(benchmark::State& state) const { state.counters["peakMB"] = most_ / 1024.0; }

 private:
  long baseline_ = 0;
  long most_ = 0;
};

// One page, loaded once for every stage.
class PostingPage {
 public:
  PostingPage() {
    server_.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(pageHTML(), "text/html");
    });
    server_.start();
    platform::WebViewConfiguration configuration;
    configuration.nonPersistentDataStore = true;
    configuration.scriptMessageHandlerName = std::string(kCallbackHandlerName);
    view_ = platform::WebView::make(configuration);
    view_->setDelegate(delegate);
    view_->load(platform::URLRequest(*platform::URL::fromString(server_.url("/page"))), kGuard);
    platform::MainQueue::runUntil([&] { return delegate->loaded; }, kGuard);
  }

  // Posts the image and waits until the delegate has it.
  void post() {
    const int before = delegate->received;
    view_->evaluateJavaScript("postImage(); 0", [](auto) {});
    platform::MainQueue::runUntil([&] { return delegate->received > before; }, kGuard);
  }

  std::shared_ptr<ForwardingDelegate> delegate = std::make_shared<ForwardingDelegate>();

 private:
  platform::testing::LoopbackServer server_;
  std::unique_ptr<platform::WebView> view_;
};

PostingPage& page() {
  static PostingPage shared;
  return shared;
}

// The posted message as the web view hands it over, kept for later stages.
const platform::ScriptValue& postedMessage() {
  static const platform::ScriptValue message = [] {
    platform::ScriptValue kept;
    page().delegate->onMessage = [&](platform::ScriptMessage&& message) {
      kept = std::move(message.body);
    };
    page().post();
    page().delegate->onMessage = nullptr;
    return kept;
  }();
  return message;
}

std::shared_ptr<portica::MediaResult> mediaResult(UntypedValue posted) {
  static const auto logger = std::make_shared<DroppingLogger>();
  auto received = receiveBridgeMessage(kCallbackHandlerName, std::move(posted), kNonce, *logger);
  if (!received) return nullptr;
  return WebMediaResultBuilder(logger).makeMediaResult(received->body, "instruction");
}

void pageMessageReachesDelegate(benchmark::State& state) {
  PeakGrowth peak;
  for (auto _ : state) {
    peak.begin();
    page().post();
    peak.end();
  }
  peak.report(state);
}
BENCHMARK(pageMessageReachesDelegate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Times `work` on a fresh copy of `value` each run (it may move from it);
// neither the copying nor the freeing of what the work made is timed.
template <class Value, class Work>
void onEachCopy(benchmark::State& state, const Value& value, Work work) {
  PeakGrowth peak;
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = value;
    state.ResumeTiming();
    peak.begin();
    {
      const auto made = work(copy);
      peak.end();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  peak.report(state);
}

void scriptValueToUntypedValue(benchmark::State& state) {
  onEachCopy(state, postedMessage(),
             [](platform::ScriptValue& message) { return untypedValue(std::move(message)); });
}
BENCHMARK(scriptValueToUntypedValue)->Unit(benchmark::kMillisecond)->Iterations(3);

void receiptToMediaResult(benchmark::State& state) {
  onEachCopy(state, untypedValue(postedMessage()), [&](UntypedValue& posted) {
    auto result = mediaResult(std::move(posted));
    if (!result) state.SkipWithError("no media result");
    return result;
  });
}
BENCHMARK(receiptToMediaResult)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the page's post to the media result, the delegate converting the
// message as the kit's controller does.
void pageImageToMediaResult(benchmark::State& state) {
  std::shared_ptr<portica::MediaResult> result;
  page().delegate->onMessage = [&](platform::ScriptMessage&& message) {
    result = mediaResult(untypedValue(std::move(message.body)));
  };
  PeakGrowth peak;
  for (auto _ : state) {
    peak.begin();
    page().post();
    peak.end();
    if (!result) state.SkipWithError("no media result");
    result = nullptr;
  }
  page().delegate->onMessage = nullptr;
  peak.report(state);
}
BENCHMARK(pageImageToMediaResult)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
