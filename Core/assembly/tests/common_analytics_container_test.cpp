// The common container's logging, error reporting, analytics and crash
// reporting services: what a run shares, what a new run replaces, and the
// values the default closures fix. Error reports go to the local service.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/crash_reporter.h"
#include "Core/analytics/default_logger.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/analytics/tests/error_reporting_test_support.h"
#include "Core/analytics/tests/tracking_test_support.h"
#include "Core/analytics/upload_queue.h"
#include "Core/assembly/common_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/foundation/kit_identity.h"
#include "platform/diagnostics/journal_crash_diagnostics.h"
#include "platform/diagnostics/tests/coredump_journal.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"
#include "tests/support/temporary_directory.h"

namespace core::common_analytics_container_test {
namespace {

using core::testing::analyticsToken;
using core::testing::kErrorsPath;
using core::testing::ModuleStep;

// Upper bound of the waits for work on other threads. They end as soon as their condition holds,
// so the 20 seconds are used up only when a test is about to fail.
const auto kPatience = std::chrono::seconds(20);

// A value of the manager for a key, whatever container declares it.
template <class T>
void provide(const std::shared_ptr<platform::di::ContainerManager>& manager, const char* key,
             std::function<T()> closure) {
  // The Factory is a temporary that is gone after this statement; the registration stays with the
  // manager under the key.
  platform::di::Factory<T>(manager, key, nullptr).registerClosure(std::move(closure));
}

std::shared_ptr<const portica::SdkParameters> classicParameters(
    std::vector<std::shared_ptr<const portica::Step>> steps = {}) {
  // This token text is not what the container runs with: makeContainer is handed an SDKToken
  // separately.
  return std::make_shared<portica::ClassicParameters>("token", std::move(steps),
                                                      portica::Configuration{});
}

std::shared_ptr<const portica::SdkParameters> workflowParameters() {
  return std::make_shared<portica::TalvenParameters>("token", portica::Configuration{});
}

// The manager comes from the caller, so a test can register values on it or reset it while the
// same container stays in use.
std::shared_ptr<CommonContainer> makeContainer(
    const std::shared_ptr<platform::di::ContainerManager>& manager, SDKToken token,
    std::shared_ptr<const portica::SdkParameters> parameters = classicParameters()) {
  return std::make_shared<CommonContainer>(manager, std::move(token), std::move(parameters), false,
                                           false, nullptr, nullptr);
}

// The printers a resolved logger prints through.
std::vector<std::shared_ptr<LogPrinting>> printersOf(const std::shared_ptr<const Logging>& logger) {
  // An empty result can mean another logger type, another printer type or a MultiLogPrinter
  // without loggers. Callers compare with a list of one printer, so each of these fails them. The
  // death test below does the casts itself, because there the empty list is the outcome wanted and
  // must be told from a failed cast.
  auto defaultLogger = std::dynamic_pointer_cast<const DefaultLogger>(logger);
  if (!defaultLogger) return {};
  auto multi = std::dynamic_pointer_cast<MultiLogPrinter>(defaultLogger->printer);
  return multi ? multi->loggers : std::vector<std::shared_ptr<LogPrinting>>{};
}

// A run whose error reports reach the local service through the kit's own
// client, written with whatever encoder the container asks for.
class CommonAnalyticsLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    container = makeContainer(manager, analyticsToken(service.baseURL()));
    // The encoder is passed on from whoever resolves the factory rather than chosen here. The
    // dates in the received reports therefore show which encoder the container asked for;
    // apiEncoder() goes to the headers alone.
    container->pralixNetworkingWithEncoder().registerClosure(
        [this](platform::JSONEncoder encoder) -> std::shared_ptr<const PralixNetworking> {
          return std::make_shared<PralixNetworkClient>(
              core::testing::makeNetworkClient(sleeper.sleeper(), std::move(encoder)),
              analyticsToken(service.baseURL()),
              std::make_shared<DefaultAPIHeaders>(
                  analyticsToken(service.baseURL()),
                  std::make_shared<core::testing::HostIntegration>(),
                  std::make_shared<core::testing::HostApplication>(), core::testing::apiEncoder()),
              nullptr);
        });
    container->sdkContextProvider().registerClosure(
        []() -> std::shared_ptr<const SdkContextProviding> {
          return std::make_shared<core::testing::SwitchableContext>();
        });
  }
  void TearDown() override {
    // Drops the run's printer (nothing is pending) before the service goes.
    // Its sends run on the process's upload queue: they end here, against
    // the service, not in the next test.
    container.reset();
    manager->reset();
    UploadQueue::shared()->waitForSubmittedTasks();
    service.stop();
  }

  std::vector<nlohmann::json> waitForReports(std::size_t count) const {
    // Polls until enough requests are in or the deadline passes, then returns whatever has
    // arrived. That may be fewer than count, or more, so the caller has to assert the size before
    // it indexes the result.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (service.requests(kErrorsPath).size() < count &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<nlohmann::json> bodies;
    for (const auto& request : service.requests(kErrorsPath)) {
      bodies.push_back(nlohmann::json::parse(request.body));
    }
    return bodies;
  }

  // Members are destroyed in reverse order, so the service and the sleeper outlast the manager and
  // the container. The closure registered in SetUp captures this and uses both of them.
  sandbox::SandboxService service;
  core::testing::RecordingSleeper sleeper;
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<CommonContainer> container;
};

// Twenty error records fill one batch whatever order the two loggers' records
// arrive in: a batch with both labels shows one batcher behind both.
TEST_F(CommonAnalyticsLoggingTest, LoggersOfTwoLabelsFeedOneBatcher) {
  // The first call returns the factory, the second resolves it with the label. Factories without
  // an argument are resolved with an empty second pair of parentheses.
  const auto coreLogger = container->logger()(LoggerLabel::core);
  const auto documentLogger = container->logger()(LoggerLabel::document);
  ASSERT_NE(coreLogger, documentLogger);
  const auto printer = container->remoteErrorLogPrinter()();
  // Pointers are compared: the printer resolved on its own must be the very object that both
  // loggers print through.
  EXPECT_EQ(printersOf(coreLogger), std::vector{printer});
  EXPECT_EQ(printersOf(documentLogger), std::vector{printer});

  // Ten rounds of two records make 20. With a batcher for each label, either one would hold only
  // 10, and no single request could carry 20 errors.
  for (int i = 0; i < 10; ++i) {
    coreLogger->error("core failure");
    documentLogger->error("document failure");
  }

  const auto bodies = waitForReports(1);
  ASSERT_EQ(bodies.size(), 1u);
  const auto& errors = bodies[0].at("errors");
  ASSERT_EQ(errors.size(), 20u);
  // Keeps repeats, so the counts below tell ten records of a label from one.
  std::multiset<std::string> modules;
  // Exactly six fractional digits are required: 2024-03-05T14:07:09.250000Z matches, the same time
  // written with .250 does not. The zone is either Z or an offset such as +05:30.
  const std::regex analyticsDate(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}(Z|[+-]\d\d:\d\d))");
  for (const auto& error : errors) {
    modules.insert(error.at("errorInformation").at("module").get<std::string>());
    // Written with the analytics encoder.
    EXPECT_TRUE(std::regex_match(error.at("generatedAt").get<std::string>(), analyticsDate))
        << error.at("generatedAt");
  }
  EXPECT_EQ(modules.count("Core"), 10u);
  EXPECT_EQ(modules.count("Document"), 10u);
}

TEST_F(CommonAnalyticsLoggingTest, ANewRunGivesLoggersANewPrinterAndModuleProvider) {
  const auto firstLogger = container->logger()(LoggerLabel::core);
  const auto firstPrinter = container->remoteErrorLogPrinter()();
  const auto firstModules = container->currentModuleInfoProvider()();
  // Two resolutions within one run give the same object. Without this check, the inequality after
  // the reset could also come from a factory that makes a new provider on each call.
  EXPECT_EQ(container->currentModuleInfoProvider()(), firstModules);
  EXPECT_EQ(std::dynamic_pointer_cast<const DefaultLogger>(firstLogger)->currentModuleInfoProvider,
            firstModules);

  // Plays the part of a new run: manager and container stay the same, and what is resolved from
  // here on is compared with what was resolved before.
  manager->reset(core::flow());

  const auto secondLogger = container->logger()(LoggerLabel::core);
  const auto secondPrinters = printersOf(secondLogger);
  ASSERT_EQ(secondPrinters.size(), 1u);
  // firstPrinter still owns the old printer, so the new one cannot have been given the same
  // address; different pointers do mean different printers.
  EXPECT_NE(secondPrinters[0], firstPrinter);
  EXPECT_EQ(secondPrinters[0], container->remoteErrorLogPrinter()());
  EXPECT_NE(std::dynamic_pointer_cast<const DefaultLogger>(secondLogger)->currentModuleInfoProvider,
            firstModules);
  // A logger of the run before keeps that run's printer.
  EXPECT_EQ(printersOf(firstLogger), std::vector{firstPrinter});
}

// The test-runner flag is worked out once per process: the child sets the
// variable before anything reads it.
TEST(CommonAnalyticsLoggerDeathTest, UnderATestRunnerLoggersHaveNoPrinter) {
  // The threadsafe style starts the test program afresh for the child instead of only forking, so
  // a flag the parent has already worked out is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the outcomes apart: 0 for a multi printer without loggers, 3 if the remote
  // printer is resolved at all, 4 for any other logger or printer. _Exit ends the child at once,
  // without running static destructors.
  EXPECT_EXIT(
      {
        ::setenv("XCTestSessionIdentifier", "session", 1);
        auto manager = std::make_shared<platform::di::ContainerManager>();
        auto container = makeContainer(manager, analyticsToken("http://127.0.0.1:9"));
        container->remoteErrorLogPrinter().registerClosure(
            []() -> std::shared_ptr<LogPrinting> { std::_Exit(3); });
        const auto logger = container->logger()(LoggerLabel::core);
        auto defaultLogger = std::dynamic_pointer_cast<const DefaultLogger>(logger);
        auto multi = defaultLogger
                         ? std::dynamic_pointer_cast<MultiLogPrinter>(defaultLogger->printer)
                         : nullptr;
        std::_Exit(multi && multi->loggers.empty() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

// --- Analytics ---

// The services the analytics context reads, fixed.
void provideContextSources(const std::shared_ptr<CommonContainer>& container,
                           const core::testing::TemporaryDefaults& defaults) {
  // One clock and one UUID source serve the separate providers and the session service alike, so
  // these do not disagree on the time or count UUIDs separately.
  auto clock = std::make_shared<core::testing::FixedDate>();
  auto uuids = std::make_shared<core::testing::CountingUUIDs>();
  container->dateProvider().registerClosure(
      [clock]() -> std::shared_ptr<const DateProviding> { return clock; });
  container->uuidProvider().registerClosure(
      [uuids]() -> std::shared_ptr<const UUIDProviding> { return uuids; });
  container->sessionUUIDService().registerClosure(
      [clock, uuids, store = defaults.store()]() -> std::shared_ptr<SessionUUIDServicing> {
        return std::make_shared<SessionUUIDService>(clock, uuids, 3600, store);
      });
  container->applicationInfoProvider().registerClosure(
      []() -> std::shared_ptr<const ApplicationInfoProviding> {
        return std::make_shared<core::testing::FixedApplication>();
      });
  container->networkInfoProvider().registerClosure(
      []() -> std::shared_ptr<const NetworkInfoProviding> {
        return std::make_shared<core::testing::FixedNetwork>();
      });
  container->screen().registerClosure([] {
    return std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, 3);
  });
  container->device().registerClosure([] { return std::make_shared<platform::Device>(); });
  container->nfcAvailabilityChecker().registerClosure(
      []() -> std::shared_ptr<const NFCAvailabilityChecking> {
        return std::make_shared<core::testing::FixedNFC>();
      });
  container->localizationInfoProvider().registerClosure(
      []() -> std::shared_ptr<const LocalizationInfoProviding> {
        return std::make_shared<core::testing::FixedLocalization>();
      });
  container->deviceLocale().registerClosure([] { return CorvaneLocale("en_GB"); });
}

// Counts the uploads service's construction and what it was handed.
class RecordingUploads : public AnalyticsSQSApiServicing {
 public:
  // Drops the event and counts it. The method is const, hence the mutable members, and it may run
  // on another thread than the waiting test, hence the lock.
  void track(AnalyticsSQSEvent) const override {
    std::lock_guard lock(mutex_);
    ++tracked_;
    changed_.notify_all();
  }
  bool waitFor(int count) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait, so events tracked earlier count too. The
    // result is false only if fewer than count have come when the time is up.
    return changed_.wait_for(lock, kPatience, [&] { return tracked_ >= count; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable int tracked_ = 0;
};

TEST(CommonAnalyticsTrackerTest, TrackersOfOneRunShareOneUploadService) {
  core::testing::TemporaryDefaults defaults;
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = makeContainer(manager, analyticsToken("http://127.0.0.1:9"));
  provideContextSources(container, defaults);
  // The tracker cannot be resolved without this value: the death test below leaves it out and
  // expects the process to stop.
  provide<JSON>(manager, "sdkConfigurationJSON", [] { return JSON::object(JSON::Object{}); });
  // Counts how often the closure runs. It is atomic because the service may be resolved on another
  // thread, and shared because the closure keeps its own reference.
  auto made = std::make_shared<std::atomic<int>>(0);
  auto uploads = std::make_shared<RecordingUploads>();
  container->analyticsSQSService().registerClosure(
      [made, uploads]() -> std::shared_ptr<const AnalyticsSQSApiServicing> {
        ++*made;
        return uploads;
      });

  const auto first = container->analyticsTracker()();
  const auto second = container->analyticsTracker()();
  // The trackers must differ, or a single upload service would say nothing about sharing.
  EXPECT_NE(first, second);
  core::testing::offMainThread([&] {
    first->track(core::testing::ProbeEvent("first", eventline::EventType::essential));
    second->track(core::testing::ProbeEvent("second", eventline::EventType::essential));
  });

  // Waiting comes first: once both events have arrived, a service made only on first use has been
  // counted as well.
  EXPECT_TRUE(uploads->waitFor(2));
  EXPECT_EQ(*made, 1);
}

TEST(CommonAnalyticsTrackerDeathTest, StopsBeforeTheConfigurationIsRegistered) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The setup is that of the test above except for sdkConfigurationJSON. The context sources are
  // still provided, so that the missing configuration is what stops the child; the message is
  // matched against its error output.
  EXPECT_DEATH(
      {
        core::testing::TemporaryDefaults defaults;
        auto manager = std::make_shared<platform::di::ContainerManager>();
        auto container = makeContainer(manager, analyticsToken("http://127.0.0.1:9"));
        provideContextSources(container, defaults);
        container->analyticsTracker()();
      },
      "SDK Configuration not loaded");
}

// Analytics dates, in a child process whose device zone is set first.
struct DateZoneCase {
  const char* name;
  // A POSIX TZ value, whose sign is the reverse of the written offset: XYZ-5:30 lies east of UTC
  // and is written +05:30.
  const char* zone;
  const char* written;  // 2024-03-05T14:07:09.25Z in that zone
};

class CommonAnalyticsDateTest : public ::testing::TestWithParam<DateZoneCase> {};

TEST_P(CommonAnalyticsDateTest, WritesSixFractionalDigitsAndTheLocalOffset) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const DateZoneCase& row = GetParam();
  // The zone is set in the child, so the other tests keep theirs. The encoders and the decoder
  // work on JSON and need the quoted text, while the formatter gives the bare one. Exit code 0
  // needs all four comparisons to hold.
  EXPECT_EXIT(
      {
        ::setenv("TZ", row.zone, 1);
        ::tzset();
        auto manager = std::make_shared<platform::di::ContainerManager>();
        auto container = makeContainer(manager, analyticsToken("http://127.0.0.1:9"));
        const auto date = platform::Date::fromTimeIntervalSince1970(core::testing::kMarch5th);
        const std::string expected = std::string("\"") + row.written + "\"";
        bool ok = container->eventEncoder()().encodeToString(date) == expected &&
                  container->analyticsEventsEncoder()().encodeToString(date) == expected &&
                  container->dateFormatter()().string(date) == row.written &&
                  container->eventDecoder()().decode<platform::Date>(expected) == date;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The instant is 14:07:09.25 in UTC. Five and a half hours east makes it 19:37, three hours west
// 11:07, and the quarter second is padded to .250000. Zero offset is written as Z, not +00:00.
INSTANTIATE_TEST_SUITE_P(
    Zones, CommonAnalyticsDateTest,
    ::testing::Values(DateZoneCase{"Utc", "UTC0", "2024-03-05T14:07:09.250000Z"},
                      DateZoneCase{"EastHalfHour", "XYZ-5:30", "2024-03-05T19:37:09.250000+05:30"},
                      DateZoneCase{"West", "XYZ+3", "2024-03-05T11:07:09.250000-03:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Configuration helpers and crash reporting ---

TEST(CommonAnalyticsOrchestrationTest, AClassicRunCarriesItsStepsInOrder) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  const std::vector<std::shared_ptr<const portica::Step>> steps{
      ModuleStep::hosted("welcome"), ModuleStep::hosted("document"), ModuleStep::hosted("face")};
  auto container =
      makeContainer(manager, analyticsToken("http://127.0.0.1:9"), classicParameters(steps));

  const auto helper = container->orchestrationConfigHelper()();

  ASSERT_TRUE(helper.steps.has_value());
  // Compares shared pointers, so the helper must hold the same step objects in the same order, not
  // equal copies.
  EXPECT_EQ(*helper.steps, steps);
  EXPECT_EQ(helper.workflowIdentifierCache, nullptr);
}

TEST(CommonAnalyticsOrchestrationTest, AWorkflowRunCarriesItsIdentifierCacheAndNoSteps) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container =
      makeContainer(manager, analyticsToken("http://127.0.0.1:9"), workflowParameters());

  const auto helper = container->orchestrationConfigHelper()();

  EXPECT_FALSE(helper.steps.has_value());
  ASSERT_NE(helper.workflowIdentifierCache, nullptr);
  // The helper must hold the very cache the container resolves, so that both work on one
  // identifier.
  EXPECT_EQ(helper.workflowIdentifierCache, container->workflowIdentifierCache()());
}

TEST(CommonAnalyticsCrashReportingTest, TheFilterHoldsOneNameForAllOfTheKitsLibraries) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = makeContainer(manager, analyticsToken("http://127.0.0.1:9"));

  const auto filter = container->crashReportFilter()();

  auto byName = std::dynamic_pointer_cast<const ModuleNameCrashReportFilter>(filter);
  ASSERT_NE(byName, nullptr);
  // The whole list is compared, so an additional entry fails the test just as a wrong one does.
  EXPECT_EQ(byName->moduleNames, std::vector<std::string>{std::string(kitLibraryFilePrefix)});
}

// The file name of the library that holds the code at the address, as the
// loader (and so a crash's stack trace) names it.
std::string loadedFileName(const void* code) {
  Dl_info info{};
  // dladdr returns 0 when the address lies in no loaded object, unlike calls that return 0 on
  // success. Otherwise only the last path component is kept: /opt/lib/libx.so gives libx.so.
  if (::dladdr(code, &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).filename().string();
}

struct RecordingCrashDelegate : CrashReportingDelegate {
  // Keeps the calls apart, so that one call with two crashes can be told from two calls with one
  // each.
  void report(const CrashReports& crashes) override { calls.push_back(crashes); }
  std::vector<CrashReports> calls;
};

// The system's crashes as the container's reporter reads them: a crash whose
// stack passes through one of the kit's libraries, as built, is reported; a
// crash elsewhere, even in libraries of other packages that bear names like
// our targets', is not.
TEST(CommonAnalyticsCrashReportingTest, ReportsTheJournalsCrashesInsideTheKitOnly) {
  // Asks the loader for the names through a function of each library, so the test follows the file
  // names actually built instead of repeating them.
  const auto coreLibrary = loadedFileName(reinterpret_cast<const void*>(&crashReportsDescription));
  const auto platformLibrary =
      loadedFileName(reinterpret_cast<const void*>(&platform::CrashDiagnosticsSource::shared));
  const auto testProgram = loadedFileName(reinterpret_cast<const void*>(&loadedFileName));
  // Were a library linked into the test program itself, its name would be the program's, and the
  // frames below would no longer show that library's file name.
  ASSERT_NE(coreLibrary, testProgram);
  ASSERT_NE(platformLibrary, testProgram);
  // A crash each: its signal and the modules its frames lie in.
  const std::vector<std::pair<std::string, std::vector<std::string>>> crashes{
      {"11", {"libc.so.6", coreLibrary}},
      {"6", {"libc.so.6", "libcore.so.100"}},
      {"7", {platformLibrary, "libplatform.so.100"}},
      {"4", {"libgtk-4.so.1", "libplatform_ui.so"}}};
  std::vector<platform::testing::JournalEntry> entries;
  for (const auto& [signal, modules] : crashes) {
    // entries.size() is read before the entry is added, so it runs from 0 to 3 and the times rise
    // by 1'000'000 from entry to entry; no two crashes share a time.
    entries.push_back(platform::testing::coredumpEntry(
        "/opt/host/bin/host", 1'700'000'000'000'000 + entries.size() * 1'000'000, signal,
        platform::testing::coredumpStack(modules)));
  }
  // Declared before the settings and the container, so the directory is removed only after they
  // are gone.
  kit::testing::TemporaryDirectory directory;
  const auto journal = directory.path() / "crashes.journal";
  ASSERT_TRUE(platform::testing::writeJournal(journal, entries));
  // A file in the new directory, so no lastCrashReportTime from an earlier run of the tests is
  // found in it.
  auto settings = std::make_shared<platform::UserDefaults>(directory.path() / "settings.json");
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = makeContainer(manager, analyticsToken("http://127.0.0.1:9"));
  // The closure refers to settings and journal by reference, which holds because both are declared
  // before the manager and so outlive it. The program path is the one written into the entries.
  container->metricKitManager().registerClosure(
      [&]() -> std::shared_ptr<platform::CrashDiagnosticsSource> {
        return std::make_shared<platform::JournalCrashDiagnostics>(
            "/opt/host/bin/host", settings, "lastCrashReportTime", std::vector{journal});
      });
  auto delegate = std::make_shared<RecordingCrashDelegate>();
  const auto reporter = container->crashReporter()();
  reporter->setDelegate(delegate);

  reporter->reportCrashesIfNeeded();

  // Read without waiting: the test relies on the crashes being delivered before
  // reportCrashesIfNeeded returns, and on both coming in a single call.
  ASSERT_EQ(delegate->calls.size(), 1u);
  std::vector<std::optional<std::string>> reasons;
  for (const auto& report : delegate->calls[0]) reasons.push_back(report->terminationReason());
  // Signal 11 has the core library among its frames and signal 7 the platform library; one such
  // frame is enough, whatever the others are. Signals 6 and 4 pass only through libraries with
  // similar names, such as libcore.so.100, and are left out. The order is that of the journal.
  EXPECT_EQ(reasons, (std::vector<std::optional<std::string>>{"SIGSEGV", "SIGBUS"}));
}

}  // namespace
}  // namespace core::common_analytics_container_test
