/*
 * Lets tests track events and compare what arrives, with time, identifiers, settings and device
 * data under the test's control. AnalyticsHarness starts a service, makes a token that points at
 * it, and builds mappers, uploaders and trackers on request; these share its clock, settings store
 * and upload queue, so objects built separately still agree. Uploads reach the service through
 * that queue, and waitForUploads() polls for them, while IntegratorRecorder collects what the
 * callback gets. The queue has to end before the service, and a recorder must outlive its
 * callback.
 */
#pragma once
// Shared pieces of the analytics tracking tests: a fixed clock and
// identifiers, user defaults in a temporary folder, fixed sources for the
// context, and trackers wired like the kit's own against the local service on
// loopback.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Core/analytics/analytics_event_mapper.h"
#include "Core/analytics/analytics_sqs_api_service.h"
#include "Core/analytics/analytics_tracker.h"
#include "Core/analytics/event_coders.h"
#include "Core/analytics/session_uuid_service.h"
#include "Core/network/default_api_headers.h"
#include "Core/network/pralix_network_client.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/network/workflow_task_id_store.h"
#include "analytics-events/analytics_event_base.h"
#include "platform/coding/encoder.h"
#include "platform/dispatch/main_queue.h"
#include "public-api/step.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::testing {

// Generous: only a hang would reach it.
constexpr auto kAnalyticsPatience = std::chrono::seconds(10);

constexpr const char* kClientId = "11111111-2222-4333-8444-555555555555";
// Upper case, as the tests find identifiers in the encoded output, so it can be compared as text.
constexpr const char* kApplicantId = "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE";
constexpr const char* kWorkflowRunId = "0F0F0F0F-1E1E-4D2D-8C3C-4B4B4B4B4B4B";
constexpr const char* kWorkflowId = "12345678-9ABC-4DEF-8123-456789ABCDEF";
// 2024-03-05T14:07:09.25Z.
constexpr double kMarch5th = 1709647629.25;
constexpr const char* kAnalyticsPath = "/v4/sdk/analytics";

// A clock that stands still until moved.
class FixedDate : public DateProviding {
 public:
  explicit FixedDate(double secondsSince1970 = kMarch5th) : seconds_(secondsSince1970) {}
  platform::Date currentDate() const override {
    return platform::Date::fromTimeIntervalSince1970(seconds_.load());
  }
  void set(double secondsSince1970) { seconds_ = secondsSince1970; }

 private:
  // Atomic, so a test can move the clock while another thread reads it.
  std::atomic<double> seconds_;
};

// Identifiers 0000000G-0000-4000-8000-000000000001, ...002, and so on, where G
// tells the series apart.
class CountingUUIDs : public UUIDProviding {
 public:
  explicit CountingUUIDs(int series = 0) : series_(series) {}
  // Counts up before use, so the first identifier ends in 1, and atomically, so calls from two
  // threads get different ones.
  platform::UUID uuid() const override { return nth(++made_, series_); }
  int made() const { return made_; }
  // Static, so a test can name the identifier it expects without using one up: nth(2, 5) is
  // 00000005-0000-4000-8000-000000000002.
  static platform::UUID nth(int n, int series = 0) {
    // Room for 36 characters and the terminator. A series of up to eight digits and a number that
    // is not negative keep the text a valid UUID, which the dereference below relies on.
    char text[37];
    std::snprintf(text, sizeof text, "%08d-0000-4000-8000-%012d", series, n);
    return *platform::UUID::fromString(text);
  }

 private:
  int series_;
  mutable std::atomic<int> made_ = 0;
};

// A user defaults file of its own in a temporary folder, removed afterwards.
class TemporaryDefaults {
 public:
  TemporaryDefaults() {
    // Needs a running test, so make one inside a test or as a fixture member. Process id, suite
    // and test name keep parallel test processes apart, but two instances in one test would share
    // a folder.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    directory_ = std::filesystem::temp_directory_path() /
                 ("core-analytics-" + std::to_string(::getpid()) + "-" +
                  kit::testing::testName(test->test_suite_name()) + "-" +
                  kit::testing::testName(test->name()));
    // Clears what a run that ended early may have left under the same name, so the store starts
    // empty.
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    store_ = std::make_shared<platform::UserDefaults>(directory_ / "user-defaults.json");
  }
  ~TemporaryDefaults() { std::filesystem::remove_all(directory_); }
  // The destructor deletes the folder, so a copy would take it away from the instance still using
  // it.
  TemporaryDefaults(const TemporaryDefaults&) = delete;
  TemporaryDefaults& operator=(const TemporaryDefaults&) = delete;

  const std::shared_ptr<platform::UserDefaults>& store() const { return store_; }

 private:
  std::filesystem::path directory_;
  std::shared_ptr<platform::UserDefaults> store_;
};

// A step carried out by the given module.
class ModuleStep final : public portica::Step {
 public:
  explicit ModuleStep(portica::Module module) : module_(std::move(module)) {}
  static std::shared_ptr<const portica::Step> hosted(const std::string& name) {
    return std::make_shared<ModuleStep>(portica::Module::hosted(name, "1"));
  }
  const portica::Module& module() const override { return module_; }
  // The key is the module's name, so steps hosted under one name share a key.
  const std::string& key() const override { return module_.name(); }
  void encode(platform::Encoder&) const override {}

 private:
  portica::Module module_;
};

// An event of the integrator's own kind, with a number that may fail to encode.
class ProbeEvent final : public eventline::AnalyticsEventBase {
 public:
  // JSON has no way to write infinity or NaN, which is why the score can be chosen by the caller.
  ProbeEvent(std::string identifier, std::optional<eventline::EventType> eventType,
             bool customerFacing = true, double score = 1.5)
      : AnalyticsEventBase(std::move(identifier), std::nullopt, customerFacing, eventType),
        score_(score) {}

  // Copies as ProbeEvent, so a copy held through the base type keeps its score.
  std::unique_ptr<eventline::AnalyticsEvent> clone() const override {
    return std::make_unique<ProbeEvent>(*this);
  }

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override {
    object.encode("score", score_);
  }
  double score_;
};

struct FixedApplication : ApplicationInfoProviding {
  std::string minimumOSVersion() const override { return "12"; }
  std::string targetVersion() const override { return "13"; }
  std::string applicationId() const override { return "com.example.host"; }
  std::string applicationVersion() const override { return "2.4.1"; }
};

// One object implements both interfaces, and the harness passes it to the mapper in each of its
// device roles.
struct FixedDevice : DeviceInfoProviding, MobileHardwareProviding {
  std::string modelName() const override { return "UNKNOWN"; }
  std::string systemName() const override { return "Debian GNU/Linux"; }
  std::string systemVersion() const override { return "12"; }
  std::string modelIdentifier() const override { return "UNKNOWN"; }
  eventline::MobileHardware makeMobileHardware(bool nfcCapable) const override {
    // Passes the flag through, so the answer to the NFC question can be seen in the result.
    return eventline::MobileHardware("Apple", "UNKNOWN", "Unknown GPU", std::nullopt, std::nullopt,
                                     nfcCapable);
  }
};

struct FixedLocalization : LocalizationInfoProviding {
  // Holds en-GB twice, so the input includes a repeated language; a test may replace the list.
  std::vector<std::string> languages{"en-GB", "de-DE", "en-GB"};
  std::vector<std::string> preferredLanguages() const override { return languages; }
};

// Counts the questions, so a test can tell which parts of the context were built.
struct FixedNFC : NFCAvailabilityChecking {
  bool available = false;
  // Mutable because the check is const, and atomic because it may run on another thread than the
  // test's.
  mutable std::atomic<int> asked = 0;
  bool isNFCReadAvailable() const override {
    ++asked;
    return available;
  }
};

struct FixedLanguage : LanguageInfoHelping {
  eventline::LanguageInformation languageInformation() const override {
    return eventline::LanguageInformation("en", "en_GB", false, std::nullopt);
  }
};

struct FixedNetwork : NetworkInfoProviding {
  NetworkConnectionType type = NetworkConnectionType::wifi;
  NetworkConnectionType connectionType() const override { return type; }
  std::optional<std::string> ipAddress() const override { return std::nullopt; }
};

// The token of a run. Its raw text is what no upload body may hold.
inline SDKToken analyticsToken(const std::string& apiURL,
                               std::optional<std::string> workflowRunId = std::nullopt,
                               std::string clientId = kClientId,
                               std::string applicantId = kApplicantId) {
  // The decoded fields are set by hand, not read from rawToken, so both must be changed together.
  // The workflow run is in the fields alone; the raw text has none.
  SDKToken token;
  token.jwtToken.urls.pralixApiUrl = apiURL;
  token.jwtToken.payload.clientUUID = clientId;
  token.jwtToken.payload.applicantId = applicantId;
  token.jwtToken.workflowRunId = workflowRunId;
  // Three parts joined by dots, as in a JWT. The arguments go into the JSON unescaped, so they
  // must hold no quotes or backslashes. The last part is a constant, not computed from the other
  // two.
  token.rawToken =
      base64url(R"({"alg":"HS256","typ":"JWT"})") + "." +
      base64url(R"({"urls":{"pralix_api_url":")" + apiURL + R"("},"payload":{"client_uuid":")" +
                clientId + R"(","app":")" + applicantId + R"("}})") +
      ".c2VjcmV0LXNpZ25hdHVyZS1ieXRlcw";
  return token;
}

// What a run sets up and the context reports.
struct RunSetup {
  std::optional<std::vector<std::shared_ptr<const portica::Step>>> steps;
  std::shared_ptr<const WorkflowIdentifierCache> workflowIdentifierCache;
  std::shared_ptr<const NetworkInfoProviding> network = std::make_shared<FixedNetwork>();
  std::optional<portica::Theme> theme;
  // Goes to two places in the harness: the mapper's configuration part and the tracker itself.
  bool disableAnalytics = false;
  bool mediaCallback = false;
  bool analyticsCallback = true;
};

// The local service, and trackers and mappers wired like the kit's own
// against it. The device is an hour east of UTC; uploads run one at a time by
// default, so an upload started later also arrives later.
class AnalyticsHarness {
 public:
  explicit AnalyticsHarness(std::size_t uploadWorkers = 1)
      : uploads(std::make_shared<UploadQueue>(uploadWorkers)) {
    // The service starts first because its address goes into the token.
    service.start();
    token = analyticsToken(service.baseURL());
  }
  ~AnalyticsHarness() {
    // Cancels what is still in flight before the service goes.
    uploads.reset();
    // The explicit order is needed because this body runs before the members are destroyed. The
    // reset gives up the harness's own share of the queue; another owner would keep it alive, so
    // release trackers before the harness.
    service.stop();
  }

  // A new service per call, but on one store, so mappers built separately report the same session
  // until it expires.
  std::shared_ptr<SessionUUIDService> sessionService() const {
    return std::make_shared<SessionUUIDService>(clock, sessionUUIDs, 3600, defaults.store());
  }

  // The clock, localization and NFC sources are shared objects, so a test can change them after
  // the mapper is built; the values in run have to be set before this call.
  std::shared_ptr<AnalyticsEventMapper> mapper(const RunSetup& run = {}) const {
    auto device = std::make_shared<FixedDevice>();
    return std::make_shared<AnalyticsEventMapper>(
        SDKInfoMapper{},
        RuntimeInfoMapper{IdentifierProvider{token, sessionService()},
                          std::make_shared<FixedApplication>(), clock},
        DynamicRuntimeInfoMapper{run.network, screen, run.theme, clock},
        DeviceMapper{DeviceInfoHelper{device, localization}, device, device, nfc},
        ConfigurationMapper{AnalyticsConfigHelper{run.disableAnalytics},
                            CallbackConfigHelper{run.mediaCallback, run.analyticsCallback},
                            OrchestrationConfigHelper{run.steps, run.workflowIdentifierCache},
                            UIConfigurationHelper{screen, run.theme},
                            std::make_shared<FixedLanguage>()},
        eventEncoder(zone), eventDecoder(zone));
  }

  std::shared_ptr<AnalyticsSQSApiService> uploadService() const {
    auto client = std::make_shared<PralixNetworkClient>(
        makeNetworkClient(sleeper.sleeper(), eventEncoder(zone)), token,
        std::make_shared<DefaultAPIHeaders>(token, std::make_shared<NativeIntegration>(),
                                            std::make_shared<FixedApplication>(), apiEncoder()),
        std::make_shared<WorkflowTaskIdStore>());
    return std::make_shared<AnalyticsSQSApiService>(client, uploads);
  }

  // Builds a mapper and an upload service of its own per call. Two trackers still share the clock,
  // the event identifiers and the upload queue, so their uploads line up together.
  std::shared_ptr<AnalyticsTracker> tracker(
      portica::Callbacks::OnAnalytics onAnalytics = {}, const RunSetup& run = {},
      SDKConfigResponse::SdkFeatures features = SDKConfigResponse::SdkFeatures{}) const {
    SDKConfigResponse configuration;
    configuration.sdkFeatures = features;
    return std::make_shared<AnalyticsTracker>(mapper(run), uploadService(), configuration,
                                              run.disableAnalytics, std::move(onAnalytics),
                                              eventEncoder(zone), eventDecoder(zone), clock, uuids);
  }

  // The bodies of the analytics uploads received so far, parsed.
  std::vector<nlohmann::json> received() const {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : service.requests(kAnalyticsPath)) {
      // A body that is not JSON makes parse() throw, which fails the test.
      bodies.push_back(nlohmann::json::parse(request.body));
    }
    return bodies;
  }
  // Waits until `count` uploads have arrived; fails the test on the guard.
  std::vector<nlohmann::json> waitForUploads(std::size_t count) const {
    // Measured on the steady clock, since the harness's own clock stands still and would not end
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + kAnalyticsPatience;
    while (service.requests(kAnalyticsPath).size() < count &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Read again after the loop, so the result can hold more than count bodies, or fewer if time
    // ran out. EXPECT_GE does not stop the test, so a caller that indexes the result should check
    // its size first.
    auto bodies = received();
    EXPECT_GE(bodies.size(), count) << "uploads did not arrive";
    return bodies;
  }

  struct NativeIntegration : IntegrationMetadataProviding {
    SDKIntegrationMetadata integrationMetadata() const override {
      return {"core", "native", "100.16.0"};
    }
  };

  sandbox::SandboxService service;
  SDKToken token;
  std::shared_ptr<FixedDate> clock = std::make_shared<FixedDate>();
  // Runtime ids of stamped events.
  std::shared_ptr<CountingUUIDs> uuids = std::make_shared<CountingUUIDs>();
  // Series 5 gives sessions such as 00000005-0000-4000-8000-000000000001, while event ids begin
  // with 00000000.
  std::shared_ptr<CountingUUIDs> sessionUUIDs = std::make_shared<CountingUUIDs>(5);
  TemporaryDefaults defaults;
  std::shared_ptr<FixedLocalization> localization = std::make_shared<FixedLocalization>();
  std::shared_ptr<FixedNFC> nfc = std::make_shared<FixedNFC>();
  std::shared_ptr<platform::Screen> screen =
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, 3);
  // An hour ahead of UTC, so a time written in the wrong zone shows: kMarch5th is 14:07:09.25 in
  // UTC and 15:07:09.25 here.
  platform::TimeZone zone = platform::TimeZone::fixed(3600);
  // Mutable because uploadService() is const and takes its sleep function from here.
  mutable RecordingSleeper sleeper;
  std::shared_ptr<UploadQueue> uploads;
};

// Runs `body` on a thread of its own and waits for it: tracking called off the
// main thread runs where it is called.
template <class F>
void offMainThread(F&& body) {
  // Joined at once, so body may capture locals by reference. An exception that leaves body ends
  // the process, as with any std::thread.
  std::thread(std::forward<F>(body)).join();
}

// What the integrator received, and on which threads.
class IntegratorRecorder {
 public:
  portica::Callbacks::OnAnalytics callback() {
    // Captures this, so the recorder must outlive whatever holds the callback.
    return [this](const portica::IdvEvent& event) {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
      // Not reset afterwards, so a single delivery on the main thread is enough to show.
      if (platform::MainQueue::isMainThread()) calledOnMain_ = true;
      changed_.notify_all();
    };
  }
  std::vector<portica::IdvEvent> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  bool calledOnMain() const {
    std::lock_guard lock(mutex_);
    return calledOnMain_;
  }
  bool waitFor(std::size_t count) const {
    std::unique_lock lock(mutex_);
    // Gives false when time runs out and does not fail the test, so the caller has to check the
    // result. Events that came before the call count too.
    return changed_.wait_for(lock, kAnalyticsPatience, [&] { return events_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<portica::IdvEvent> events_;
  bool calledOnMain_ = false;
};

}  // namespace core::testing
