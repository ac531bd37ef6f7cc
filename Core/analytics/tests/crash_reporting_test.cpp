// Crash reports from injected crash diagnostics: reading, filtering,
// reporting and observing; a kept crash sends every pending report at once.

#include <gtest/gtest.h>

#include <mutex>

#include "Core/analytics/crash_diagnostics_observer.h"
#include "Core/analytics/crash_reporter.h"
#include "Core/analytics/default_logger.h"
#include "Core/analytics/error_batcher.h"
#include "Core/analytics/remote_error_log_printer.h"
#include "Core/analytics/tests/error_reporting_test_support.h"
#include "platform/diagnostics/journal_crash_diagnostics.h"
#include "platform/diagnostics/tests/coredump_journal.h"
#include "platform/dispatch/concurrent_queue.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"

namespace core {
namespace {

using testing::kErrorsPath;
using testing::RecordingPrinter;

// Crash diagnostics a test scripts: past payloads, and new ones delivered
// to the subscribers on demand.
class ScriptedCrashDiagnostics : public platform::CrashDiagnosticsSource {
 public:
  explicit ScriptedCrashDiagnostics(std::vector<platform::DiagnosticPayload> past = {})
      : past_(std::move(past)) {}

  // Returns the same payloads on every call. A test that reports twice with this source sees the
  // same crashes again, unlike with the journal source.
  std::vector<platform::DiagnosticPayload> pastDiagnosticPayloads() const override { return past_; }
  void addSubscriber(std::weak_ptr<platform::CrashDiagnosticsSubscriber> subscriber) override {
    std::lock_guard lock(mutex_);
    // Only a weak reference is kept, so the source does not keep an observer alive.
    subscribers_.push_back(std::move(subscriber));
  }
  void removeSubscriber(const platform::CrashDiagnosticsSubscriber* subscriber) override {
    std::lock_guard lock(mutex_);
    // Also drops subscribers that no longer exist. They cannot be compared with the pointer given,
    // since a dead weak reference has no address to offer.
    std::erase_if(subscribers_, [&](const auto& each) {
      const auto locked = each.lock();
      return !locked || locked.get() == subscriber;
    });
  }

  void deliver(const std::vector<platform::DiagnosticPayload>& payloads) {
    std::vector<std::weak_ptr<platform::CrashDiagnosticsSubscriber>> subscribers;
    {
      std::lock_guard lock(mutex_);
      // Copied under the lock and called without it. A subscriber that adds or removes itself
      // inside didReceive would otherwise lock the same mutex twice on one thread.
      subscribers = subscribers_;
    }
    for (const auto& each : subscribers) {
      // A subscriber that died since the copy was made is skipped; a live one is held by the
      // locked pointer until its call returns.
      if (const auto subscriber = each.lock()) subscriber->didReceive(payloads);
    }
  }

 private:
  // Set in the constructor and not changed later, so it is read without the mutex, which guards
  // the subscribers.
  std::vector<platform::DiagnosticPayload> past_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<platform::CrashDiagnosticsSubscriber>> subscribers_;
};

// A crash without a reason is given as nullopt, which the description prints as nil.
platform::CrashDiagnostic crash(std::optional<std::string> reason, const std::string& stack) {
  return {std::move(reason), platform::Data::fromString(stack)};
}

const std::string kKitStack =
    R"({"callStacks":[{"callStackRootFrames":[{"binaryName":"Pralix","offsetIntoBinaryTextSegment":123}]}]})";
const std::string kOtherStack =
    R"({"callStacks":[{"callStackRootFrames":[{"binaryName":"HostApp","offsetIntoBinaryTextSegment":9}]}]})";

// Keeps one entry per call, even for an empty list, so a test can tell being told of no crashes
// from not being told. There is no lock or wait: the tests read the calls as soon as
// reportCrashesIfNeeded returns.
struct RecordingDelegate : CrashReportingDelegate {
  void report(const CrashReports& crashes) override { calls.push_back(crashes); }
  std::vector<CrashReports> calls;
};

TEST(CrashDiagnosticsObserverTest, PastPayloadsGiveEveryCrashInOrder) {
  // The first payload holds no crashes and the second holds two, so an empty payload must neither
  // add a report nor end the reading.
  auto source = std::make_shared<ScriptedCrashDiagnostics>(std::vector<platform::DiagnosticPayload>{
      {}, {{crash("SIGSEGV", kKitStack), crash(std::nullopt, kOtherStack)}}});
  const auto observer = std::make_shared<CrashDiagnosticsObserver>(
      source, std::make_shared<DefaultLogger>(LoggerLabel::crashReporting,
                                              std::make_shared<RecordingPrinter>()));

  const auto reports = observer->recentCrashReports();

  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]->terminationReason(), "SIGSEGV");
  EXPECT_EQ(reports[0]->stackTrace().toString(), kKitStack);
  EXPECT_EQ(reports[1]->terminationReason(), std::nullopt);
  // The description gives the size of each stack in bytes and not its text, which keeps the log
  // record short whatever the stack holds.
  EXPECT_EQ(crashReportsDescription(reports),
            "[DiagnosticCrashReport(terminationReason: \"SIGSEGV\", stackTrace: " +
                std::to_string(kKitStack.size()) +
                " bytes), DiagnosticCrashReport(terminationReason: nil, stackTrace: " +
                std::to_string(kOtherStack.size()) + " bytes)]");
}

// The system's crashes (systemd-coredump's journal entries) reach the
// delegate when a frame's module is one the filter names.
TEST(CrashReporterTest, JournalCrashesWhoseFramesNameTheModuleAreReported) {
  kit::testing::TemporaryDirectory directory;
  const std::string host = "/opt/host/bin/host";
  const auto stack = [](const std::string& module) {
    return platform::testing::coredumpStack({module});
  };
  const auto journal = directory.path() / "crashes.journal";
  // Both entries belong to the same executable and lie one second apart, in microseconds. Only the
  // module in the stack separates them, so the filter has to do the choosing.
  ASSERT_TRUE(platform::testing::writeJournal(
      journal,
      {platform::testing::coredumpEntry(host, 1'700'000'001'000'000, "11",
                                        stack("libidentitykit_core.so.100")),
       platform::testing::coredumpEntry(host, 1'700'000'002'000'000, "6", stack("libother.so"))}));
  auto settings = std::make_shared<platform::UserDefaults>(directory.path() / "settings.json");
  // The source remembers in the settings, under this key, how far it has read. The second report
  // at the end of the test depends on that.
  auto source = std::make_shared<platform::JournalCrashDiagnostics>(
      host, settings, "lastCrashReportTime", std::vector{journal});
  auto printer = std::make_shared<RecordingPrinter>();
  auto logger = std::make_shared<DefaultLogger>(LoggerLabel::crashReporting, printer);
  auto delegate = std::make_shared<RecordingDelegate>();
  // The filter's name is only the start of "libidentitykit_core.so.100": a part of the module's
  // name is enough, while "libother.so" does not contain it.
  CrashReporter reporter(
      delegate, std::make_shared<CrashDiagnosticsObserver>(source, logger),
      std::make_shared<ModuleNameCrashReportFilter>(std::vector<std::string>{"libidentitykit_"}),
      logger);

  reporter.reportCrashesIfNeeded();
  ASSERT_EQ(delegate->calls.size(), 1u);
  ASSERT_EQ(delegate->calls[0].size(), 1u);
  // Signal 11 from the journal entry comes out as the name SIGSEGV; the entry with signal 6 was
  // filtered out.
  EXPECT_EQ(delegate->calls[0][0]->terminationReason(), "SIGSEGV");
  // The record has to be waited for, as the logger may hand it to the printer after the report has
  // returned.
  ASSERT_TRUE(printer->waitFor(1));
  EXPECT_EQ(printer->records()[0].level, PrintableLog::Level::fatal);

  // Reported once: the next report finds nothing new.
  reporter.reportCrashesIfNeeded();
  ASSERT_EQ(delegate->calls.size(), 2u);
  // The delegate is told even when there is nothing new, with an empty list.
  EXPECT_TRUE(delegate->calls[1].empty());
}

struct FilterCase {
  std::string name;
  std::vector<std::string> moduleNames;
  // Raw bytes, which need be neither JSON nor valid UTF-8.
  std::string stack;
  bool kept;
};

class ModuleNameCrashReportFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ModuleNameCrashReportFilterTest, KeepsStacksThatNameAModule) {
  const ModuleNameCrashReportFilter filter(GetParam().moduleNames);
  // The reason is the same in each row, so only the stack and the names can decide.
  const CrashReports reports{std::make_shared<DiagnosticCrashReport>(
      "SIGABRT", platform::Data::fromString(GetParam().stack))};
  EXPECT_EQ(filter.filter(reports).size(), GetParam().kept ? 1u : 0u);
}

// A stack is kept when its text contains at least one of the names, with case respected. An empty
// list of names therefore keeps nothing. The row notUtf8NeverPasses does contain "Pralix", but its
// last two bytes are not valid UTF-8, so the stack is not searched as text.
INSTANTIATE_TEST_SUITE_P(
    Stacks, ModuleNameCrashReportFilterTest,
    ::testing::Values(FilterCase{"namesTheKit", {"Pralix"}, kKitStack, true},
                      FilterCase{"onlyOtherLibraries", {"Pralix"}, kOtherStack, false},
                      FilterCase{"caseSensitive", {"pralix"}, kKitStack, false},
                      FilterCase{"anyOfSeveralNames", {"Nothing", "HostApp"}, kOtherStack, true},
                      FilterCase{"noNamesKeepNothing", {}, kKitStack, false},
                      FilterCase{"notUtf8NeverPasses", {"Pralix"}, "Pralix\xFF\xFE", false},
                      FilterCase{"emptyStack", {"Pralix"}, "", false}),
    kit::testing::RowName());

TEST(CrashReporterTest, NothingKeptGivesOneDebugRecordAndTellsTheDelegate) {
  auto printer = std::make_shared<RecordingPrinter>();
  auto logger = std::make_shared<DefaultLogger>(LoggerLabel::crashReporting, printer);
  auto source = std::make_shared<ScriptedCrashDiagnostics>(
      std::vector<platform::DiagnosticPayload>{{{crash("SIGSEGV", kOtherStack)}}});
  auto delegate = std::make_shared<RecordingDelegate>();
  // The reporter starts without a delegate: the first report has to log its record all the same
  // and not fail for lack of one.
  CrashReporter reporter(
      nullptr, std::make_shared<CrashDiagnosticsObserver>(source, logger),
      std::make_shared<ModuleNameCrashReportFilter>(std::vector<std::string>{"Pralix"}), logger);

  reporter.reportCrashesIfNeeded();
  reporter.setDelegate(delegate);
  reporter.reportCrashesIfNeeded();

  // Two reports give two records, but the delegate was set between them and so hears only of the
  // second.
  ASSERT_TRUE(printer->waitFor(2));
  for (const auto& record : printer->records()) {
    EXPECT_EQ(record.level, PrintableLog::Level::debug);
    EXPECT_EQ(record.log, "No crash logs were collected in the last 24 hours");
    EXPECT_EQ(record.labels, std::vector{LoggerLabel::crashReporting});
  }
  ASSERT_EQ(delegate->calls.size(), 1u);
  EXPECT_TRUE(delegate->calls.front().empty());
}

TEST(CrashDiagnosticsObserverTest, NewCrashesWhileObservingGiveOneFatalRecordListingAll) {
  auto printer = std::make_shared<RecordingPrinter>();
  auto source = std::make_shared<ScriptedCrashDiagnostics>();
  // The test holds the logger's queue itself, so that it can wait below until the records have
  // been printed.
  auto logQueue = std::make_shared<platform::ConcurrentQueue>("test.crash.observer");
  const auto observer = std::make_shared<CrashDiagnosticsObserver>(
      source, std::make_shared<DefaultLogger>(LoggerLabel::crashReporting, printer, logQueue));

  observer->startObservingCrashes();
  // Three payloads in one delivery, two with a crash and one empty, must give one record that
  // lists both crashes, not one record for each payload.
  source->deliver({{{crash("SIGSEGV", kKitStack)}}, {{crash("SIGBUS", kOtherStack)}}, {}});
  // A delivery without any crash must add no record.
  source->deliver({{}});
  observer->stopObservingCrashes();
  // Delivered after the observer has stopped, so SIGILL must not appear in any record.
  source->deliver({{{crash("SIGILL", kKitStack)}}});
  // The barrier runs after the work queued before it, so every record logged so far has reached
  // the printer once it returns.
  logQueue->syncBarrier([] {});

  // The queue is concurrent, so the order of the records is not fixed and is not compared. A
  // multiset still counts repeats, so a second fatal record would fail the test.
  std::multiset<std::string> messages;
  for (const auto& record : printer->records()) {
    if (record.level == PrintableLog::Level::fatal) {
      EXPECT_EQ(record.log,
                "Crash diagnostics subscriber did receive a crash: "
                "[DiagnosticCrashReport(terminationReason: \"SIGSEGV\", stackTrace: " +
                    std::to_string(kKitStack.size()) +
                    " bytes), DiagnosticCrashReport(terminationReason: \"SIGBUS\", stackTrace: " +
                    std::to_string(kOtherStack.size()) + " bytes)]");
      messages.insert("fatal");
    } else {
      messages.insert(record.log);
    }
  }
  EXPECT_EQ(messages, (std::multiset<std::string>{
                          "Crash diagnostics started collecting diagnostics",
                          "Crash diagnostics stopped collecting diagnostics", "fatal"}));
}

TEST(CrashReporterTest, AKeptCrashSendsEveryPendingReportAtOnce) {
  sandbox::SandboxService service;
  service.start();
  const auto token = core::testing::makeToken(service.baseURL());
  core::testing::RecordingSleeper sleeper;
  auto uploads = std::make_shared<UploadQueue>();
  auto batcher = std::make_shared<ErrorBatcher>(20, 200);
  auto mapper = std::make_shared<ErrorPayloadMapper>();
  // The printer shares the batcher and the mapper with the test, so the errors added directly
  // below wait in the same batch that the crash will join.
  auto remote = RemoteErrorLogPrinter::make(
      std::make_shared<ErrorReportingApiService>(
          core::testing::makeReportingClient(token, sleeper)),
      std::make_shared<core::testing::SwitchableContext>(), mapper, batcher,
      std::make_shared<platform::NotificationCenter>(), uploads);
  for (const auto& message : core::testing::numbered("e", 1, 5)) {
    PrintableLog record;
    record.level = PrintableLog::Level::error;
    record.log = message;
    record.labels = {LoggerLabel::core};
    // Added to the batcher without passing through the printer, so these five errors stay pending
    // until the crash arrives.
    batcher->add(mapper->map(record));
  }
  auto logQueue = std::make_shared<platform::ConcurrentQueue>("test.crash.logs");
  auto logger = std::make_shared<DefaultLogger>(
      LoggerLabel::crashReporting,
      std::make_shared<MultiLogPrinter>(std::vector<std::shared_ptr<LogPrinting>>{remote}),
      logQueue);
  auto source = std::make_shared<ScriptedCrashDiagnostics>(std::vector<platform::DiagnosticPayload>{
      {{crash("SIGSEGV", kKitStack), crash("SIGBUS", kOtherStack)}}});
  auto delegate = std::make_shared<RecordingDelegate>();
  CrashReporter reporter(
      delegate, std::make_shared<CrashDiagnosticsObserver>(source, logger),
      std::make_shared<ModuleNameCrashReportFilter>(std::vector<std::string>{"Pralix"}), logger);

  reporter.reportCrashesIfNeeded();
  // The order of the two waits matters. The barrier lets the printer finish, which is what submits
  // the upload; only then can the queue of uploads be waited for. The other way round, that wait
  // could end before there was anything to wait for.
  logQueue->syncBarrier([] {});
  uploads->waitForSubmittedTasks();

  const auto requests = service.requests(kErrorsPath);
  // One request holds everything: the five pending errors and the crash make six. An earlier send
  // of the five would show up as a second request.
  ASSERT_EQ(requests.size(), 1u);
  const auto errors = nlohmann::json::parse(requests.front().body).at("errors");
  ASSERT_EQ(errors.size(), 6u);
  // The crash comes last because it was added after the pending errors.
  const auto& crashReport = errors.back();
  // A fatal record is sent as not handled.
  EXPECT_EQ(crashReport.at("handled"), false);
  EXPECT_EQ(crashReport.at("errorInformation").at("type"), "LoggedMessage");
  EXPECT_EQ(crashReport.at("errorInformation").at("module"), "Core");
  // Only the kept crash is listed: SIGBUS came from a stack that names HostApp and did not pass
  // the filter.
  EXPECT_EQ(crashReport.at("errorInformation").at("value"),
            "Crash diagnostics provided crashes from the past 24 hours: "
            "[DiagnosticCrashReport(terminationReason: \"SIGSEGV\", stackTrace: " +
                std::to_string(kKitStack.size()) + " bytes)]");
  // The frame names the source file that logged the record, not a frame of the crashed stack.
  EXPECT_EQ(crashReport.at("errorInformation").at("stackTrace").at("frames")[0].at("abs_path"),
            "Core/crash_reporter.cpp");
  ASSERT_EQ(delegate->calls.size(), 1u);
  ASSERT_EQ(delegate->calls.front().size(), 1u);
  EXPECT_EQ(delegate->calls.front().front()->terminationReason(), "SIGSEGV");
  remote.reset();
  // Stops the uploads while the service and the sleeper, declared at the top of the test, still
  // exist.
  uploads->shutDown();
}

}  // namespace
}  // namespace core
