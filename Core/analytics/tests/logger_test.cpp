// The logger: what a call does on the caller's thread and what reaches the
// printer; labels, levels, places; test-runner detection.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Core/analytics/default_logger.h"
#include "Core/analytics/execution_environment.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/analytics/unexpected_api_use_failure.h"
#include "Core/foundation/current_module_info_provider.h"
#include "Core/network/network_error.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/http/url_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::RecordingPrinter;

// Blocks every print until released; tells when a print is under way.
class BlockingPrinter : public LogPrinting {
 public:
  // Signals entry, waits for the release, stores the record and only then signals done. A
  // std::promise can be set only once, so an instance serves a single print; a second one would
  // throw std::future_error.
  void print(const PrintableLog& log) override {
    entered_.set_value();
    // Released by the test once the log call has returned; a log call that
    // waited for the printer would be released only by this guard.
    releasedInTime_ =
        release_.get_future().wait_for(testing::kPatience) == std::future_status::ready;
    // Written before done_ is set. Setting the promise synchronises with the thread that waits on
    // its future, so the test can read the record and releasedInTime_ without a lock.
    record_ = log;
    done_.set_value();
  }

  // A promise gives out its future only once, so a test may call this and done() one time each.
  std::future<void> entered() { return entered_.get_future(); }
  std::future<void> done() { return done_.get_future(); }
  void release() { release_.set_value(); }
  bool releasedInTime() const { return releasedInTime_; }
  const PrintableLog& record() const { return record_; }

 private:
  std::promise<void> entered_;
  std::promise<void> release_;
  std::promise<void> done_;
  // Stays false if the wait ran out, which is how a log call that blocked on the printer is told
  // apart from one that returned.
  bool releasedInTime_ = false;
  PrintableLog record_;
};

// The printer is held up while the call is made and let go only after the calling thread has been
// joined. The test then checks every part of the one record that came through.
TEST(DefaultLoggerTest, AWarningReturnsWhileThePrinterBlocks) {
  auto printer = std::make_shared<BlockingPrinter>();
  auto entered = printer->entered();
  auto done = printer->done();
  const DefaultLogger logger(LoggerLabel::core, printer,
                             std::make_shared<platform::ConcurrentQueue>("test.logger"));
  // Taken before the call; together with the time read at the end it brackets generatedAt, so no
  // exact time is needed.
  const auto before = platform::Date::now();
  std::uint_least32_t line = 0;

  std::thread caller([&] {
    // The + 1 stands for the logging call directly below. The two lines must stay next to each
    // other, since anything put between them would make the comparison with record.place.line
    // fail.
    line = SourceLocation::current().line() + 1;
    logger.warning("Disk nearly full");
  });
  // The join can come first only because the log call does not wait for the printer. If it did
  // wait, the thread would stay blocked until the printer's patience ran out. Joining also makes
  // the caller's write to line visible here.
  caller.join();
  ASSERT_EQ(entered.wait_for(testing::kPatience), std::future_status::ready);
  printer->release();
  ASSERT_EQ(done.wait_for(testing::kPatience), std::future_status::ready);

  EXPECT_TRUE(printer->releasedInTime());
  const PrintableLog& record = printer->record();
  EXPECT_EQ(record.level, PrintableLog::Level::warning);
  EXPECT_EQ(record.log, "Disk nearly full");
  EXPECT_EQ(record.labels, std::vector{LoggerLabel::core});
  EXPECT_TRUE(record.metadata.empty());
  EXPECT_FALSE(record.error);
  EXPECT_FALSE(record.moduleInfo.has_value());
  // The place has a shortened path: the folders between Core and the file name are left out, as
  // the logFileName rows further down show.
  EXPECT_EQ(record.place.file, "Core/logger_test.cpp");
  EXPECT_EQ(record.place.line, line);
  // GoogleTest builds a class name from the suite and test names, so renaming this test means
  // changing this text too. Only a part is searched for, because the full form of a function name
  // is not the same on every platform.
  EXPECT_NE(record.place.function.find("DefaultLoggerTest_AWarningReturnsWhileThePrinterBlocks"),
            std::string::npos)
      << record.place.function;
  EXPECT_GE(record.generatedAt, before);
  EXPECT_LE(record.generatedAt, platform::Date::now());
}

// The printer is a MultiLogPrinter with nothing in it, so no output can show that the message was
// made; only the side effect of the lambda can.
TEST(DefaultLoggerTest, TheMessageRunsOnceOnTheCallersThreadEvenWithoutPrinters) {
  const DefaultLogger logger(LoggerLabel::webView, std::make_shared<MultiLogPrinter>());
  // Keeps one entry per evaluation, so a single comparison checks both the number of runs and the
  // thread. It is read without any wait, which means the message has to be evaluated before
  // debug() returns.
  std::vector<std::thread::id> threads;
  logger.debug([&] {
    threads.push_back(std::this_thread::get_id());
    return "evaluated";
  });
  EXPECT_EQ(threads, std::vector{std::this_thread::get_id()});
}

TEST(DefaultLoggerTest, EachOperationGivesItsLevelAndKeepsTheError) {
  auto printer = std::make_shared<RecordingPrinter>();
  const DefaultLogger logger(LoggerLabel::nfc, printer);
  // One exception object is shared by the calls that take an error. Comparing exception_ptrs tests
  // for the same object, so the later check shows that the record holds this very error and not
  // merely an equal one.
  const auto error = std::make_exception_ptr(NetworkError::invalidSDKToken());

  // Each message is different because the records are looked up by message afterwards; emplace
  // would silently drop a second record with the same text.
  logger.debug("d");
  logger.info("i");
  logger.warning("w");
  logger.error("e");
  logger.error(error, "e2");
  logger.fatal(error, "f2");
  logger.fatal("f");

  // Records are awaited before they are read. This is an ASSERT because byMessage.at() would throw
  // for a record that never came.
  ASSERT_TRUE(printer->waitFor(7));
  std::map<std::string, PrintableLog> byMessage;
  for (const auto& record : printer->records()) byMessage.emplace(record.log, record);
  using Level = PrintableLog::Level;
  const std::vector<std::tuple<std::string, Level, bool>> expected{
      {"d", Level::debug, false}, {"i", Level::info, false},  {"w", Level::warning, false},
      {"e", Level::error, false}, {"e2", Level::error, true}, {"f2", Level::fatal, true},
      {"f", Level::fatal, false}};
  for (const auto& [message, level, hasError] : expected) {
    const auto& record = byMessage.at(message);
    EXPECT_EQ(record.level, level) << message;
    // For calls without an error the record's pointer has to differ from the shared one; for "e2"
    // and "f2" it has to be the same.
    EXPECT_EQ(record.error == error, hasError) << message;
    EXPECT_EQ(record.labels, std::vector{LoggerLabel::nfc}) << message;
  }
}

TEST(DefaultLoggerTest, RecordsCarryTheModuleRunningAtTheTimeOfTheCall) {
  auto printer = std::make_shared<RecordingPrinter>();
  auto modules = std::make_shared<CurrentModuleInfoProvider>();
  // The null stands where other tests pass a queue; it is there so that the module provider can be
  // given after it.
  const DefaultLogger withProvider(LoggerLabel::core, printer, nullptr, modules);
  const DefaultLogger withoutProvider(LoggerLabel::core, printer);

  withProvider.info("before any module");
  modules->setCurrentModuleInfo(testing::sampleModuleInfo());
  withProvider.info("while a module runs");
  withoutProvider.info("without a provider");
  // Cleared before the test waits for the printer. A record that asked for the module only when
  // printed could find none, so the module has to be taken at the time of the call.
  modules->setCurrentModuleInfo(std::nullopt);

  ASSERT_TRUE(printer->waitFor(3));
  for (const auto& record : printer->records()) {
    // Only the message logged between the two changes may carry a module. The logger without a
    // provider has none, even though a module was set when it logged.
    EXPECT_EQ(record.moduleInfo.has_value(), record.log == "while a module runs") << record.log;
    if (record.moduleInfo) {
      // Compares the module information in its written JSON form, field by field in effect.
      EXPECT_EQ(testing::writtenJSON(*record.moduleInfo),
                testing::writtenJSON(testing::sampleModuleInfo()));
    }
  }
}

TEST(DefaultLoggerTest, MergesTheErrorsMetadataUnderTheCallers) {
  auto printer = std::make_shared<RecordingPrinter>();
  const DefaultLogger logger(LoggerLabel::core, printer);
  const auto error = std::make_exception_ptr(platform::URLError(
      platform::URLError::Code::serverCertificateUntrusted, "https://127.0.0.1/v4", "Untrusted"));

  // The caller's code 1 competes with the code that the error brings, which is 7 in the rows of
  // the merging suite below. The caller's value has to win while the error still adds its domain
  // and userInfo.
  logger.error(error, "Upload failed", {{"code", 1}, {"attempt", 3}});

  ASSERT_TRUE(printer->waitFor(1));
  const UntypedMap expected{
      {"code", 1},
      {"attempt", 3},
      {"domain", "URLErrorDomain"},
      {"userInfo", UntypedMap{{"failingURL", "https://127.0.0.1/v4"},
                              {"description", "Untrusted (https://127.0.0.1/v4)"}}}};
  EXPECT_EQ(printer->records().front().metadata, expected);
}

// One merge: the caller's entries, the error, which may be null, and the map that should result.
struct MetadataCase {
  std::string name;
  UntypedMap caller;
  std::exception_ptr error;
  UntypedMap expected;
};

class MergedMetadataTest : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MergedMetadataTest, CallerWinsOverTheError) {
  EXPECT_EQ(mergedMetadata(GetParam().caller, GetParam().error), GetParam().expected);
}

// The merge goes key by key: in callerCodeKept the caller's code stays 1, but domain and userInfo
// still come from the error. An error of another kind adds a single "error" entry made of its type
// and description, and even that gives way to the caller's own: "mine" stays and "boom" is not
// added. With a null error the caller's map is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergedMetadataTest,
    ::testing::Values(
        MetadataCase{"noError", {{"a", 1}}, nullptr, {{"a", 1}}},
        MetadataCase{
            "errorObjectAddsCodeDomainUserInfo",
            {},
            std::make_exception_ptr(platform::URLError(
                platform::URLError::Code::serverCertificateUntrusted, "https://h/p", "No trust")),
            {{"code", 7},
             {"domain", "URLErrorDomain"},
             {"userInfo", UntypedMap{{"failingURL", "https://h/p"},
                                     {"description", "No trust (https://h/p)"}}}}},
        MetadataCase{
            "callerCodeKept",
            {{"code", 1}},
            std::make_exception_ptr(platform::URLError(
                platform::URLError::Code::serverCertificateUntrusted, "https://h/p", "No trust")),
            {{"code", 1},
             {"domain", "URLErrorDomain"},
             {"userInfo", UntypedMap{{"failingURL", "https://h/p"},
                                     {"description", "No trust (https://h/p)"}}}}},
        MetadataCase{"otherErrorsGiveTypeAndDescription",
                     {{"step", "document"}},
                     std::make_exception_ptr(NetworkError::responseDecodingError()),
                     {{"step", "document"}, {"error", "NetworkError.Failed to decode response"}}},
        MetadataCase{"callerErrorEntryKept",
                     {{"error", "mine"}},
                     std::make_exception_ptr(std::runtime_error("boom")),
                     {{"error", "mine"}}}),
    kit::testing::RowName());

// An exception that escaped from a worker thread would end the whole process through
// std::terminate, so the mere arrival of the second record is already part of the check.
TEST(DefaultLoggerTest, APrinterThatThrowsDoesNotStopLogging) {
  struct ThrowingPrinter : LogPrinting {
    void print(const PrintableLog&) override { throw std::runtime_error("printer broke"); }
  };
  auto recording = std::make_shared<RecordingPrinter>();
  const DefaultLogger logger(
      LoggerLabel::core,
      std::make_shared<MultiLogPrinter>(
          std::vector<std::shared_ptr<LogPrinting>>{std::make_shared<ThrowingPrinter>()}));
  // A separate logger with a working printer, because the first one has no printer that could show
  // that it carried on.
  const DefaultLogger after(LoggerLabel::core, recording);

  logger.error("first");
  after.error("second");

  EXPECT_TRUE(recording->waitFor(1));
}

// Several threads share one logger and one module provider. The test checks that no record is lost
// or doubled and that each thread's own records stay in order, while leaving open how the threads
// interleave.
TEST(DefaultLoggerTest, ManyThreadsLogAtOnceAndEveryRecordArrives) {
  auto printer = std::make_shared<RecordingPrinter>();
  auto modules = std::make_shared<CurrentModuleInfoProvider>();
  const DefaultLogger logger(LoggerLabel::core, printer, nullptr, modules);
  constexpr int kThreads = 6;
  constexpr int kCalls = 150;

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads are running; everything
    // else is shared by reference and outlives the threads thanks to the joins.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        // True for i = 0, 50 and 100, so each of the 6 threads sets the module three times while
        // others are logging and reading it.
        if (i % 50 == 0) modules->setCurrentModuleInfo(testing::sampleModuleInfo());
        // The message lambda refers to i by reference, which relies on the message being evaluated
        // before the call returns.
        logger.error(std::make_exception_ptr(NetworkError::invalidSDKToken()),
                     [&] { return std::to_string(t) + "/" + std::to_string(i); }, {{"thread", t}});
      }
    });
  }
  for (auto& thread : threads) thread.join();

  ASSERT_TRUE(printer->waitFor(kThreads * kCalls));
  std::set<std::string> messages;
  // Each thread's records come in the order it made them.
  std::vector<int> next(kThreads, 0);
  for (const auto& record : printer->records()) {
    messages.insert(record.log);
    // A message such as "4/17" means thread 4, call 17; the part before the slash chooses the
    // counter that the part after it is checked against.
    const auto slash = record.log.find('/');
    const int thread = std::stoi(record.log.substr(0, slash));
    // The counter goes up with each record of that thread, so the numbers must run 0, 1, 2 and so
    // on without a break. Records of other threads may come in between.
    EXPECT_EQ(std::stoi(record.log.substr(slash + 1)), next[thread]++) << record.log;
  }
  // Six threads with 150 calls each give 900 different messages. A set drops repeats, so a
  // duplicate standing in for a lost record would leave fewer.
  EXPECT_EQ(messages.size(), static_cast<std::size_t>(kThreads * kCalls));
}

// Counts prints with relaxed stores: whoever waits on it learns that a print
// happened and nothing of what the log queue did before it.
class CountingPrinter : public LogPrinting {
 public:
  void print(const PrintableLog&) override { printed_.fetch_add(1, std::memory_order_relaxed); }

  // Polls the counter with a time limit instead of using a mutex or condition variable. Those
  // would order the threads' memory accesses and so take away the very condition this class exists
  // to create.
  bool waitFor(int count) const {
    const auto deadline = std::chrono::steady_clock::now() + testing::kPatience;
    while (printed_.load(std::memory_order_relaxed) < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

 private:
  std::atomic<int> printed_ = 0;
};

TEST(DefaultLoggerTest, AnErrorLoggedFromACatchBlockMayBeDestroyedWhenTheBlockEnds) {
  auto printer = std::make_shared<CountingPrinter>();
  const DefaultLogger logger(LoggerLabel::core, printer,
                             std::make_shared<platform::SerialQueue>("test.logger"));
  try {
    throw platform::URLError(platform::URLError::Code::cannotConnectToHost,
                             "https://cdn.example/capture/i18n/index.json", "offline");
  } catch (...) {
    logger.error(std::current_exception(), [] { return "Could not load the index"; });
    // Printed in order: once the second is printed, the queue has read the
    // error and dropped its record, and the last reference is this block's.
    logger.info([] { return "after"; });
    // The wait has to be inside the catch block, while the handler still holds the exception. As
    // the counter is relaxed, it does not itself order the queue's reads of the error before the
    // destruction at the end of the block.
    ASSERT_TRUE(printer->waitFor(2));
  }
}

// A concurrent queue may run its tasks side by side, so keeping the order of the calls is up to
// the logger and cannot be left to the queue.
TEST(DefaultLoggerTest, RecordsArePrintedInTheOrderOfTheCallsOnAConcurrentQueue) {
  auto printer = std::make_shared<RecordingPrinter>();
  const DefaultLogger logger(LoggerLabel::core, printer,
                             std::make_shared<platform::ConcurrentQueue>("test.logger", 4));
  // A copy has to share the order with the logger it came from. Even numbers go through the
  // original and odd ones through the copy, so two independent orders would show up as swapped
  // neighbours.
  const DefaultLogger copy = logger;
  constexpr int kCalls = 600;

  for (int i = 0; i < kCalls; ++i) {
    (i % 2 == 0 ? logger : copy).info([&] { return std::to_string(i); });
  }

  ASSERT_TRUE(printer->waitFor(kCalls));
  const auto records = printer->records();
  // Has to hold before the loop below, which indexes the records up to kCalls.
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) EXPECT_EQ(records[i].log, std::to_string(i));
}

TEST(MultiLogPrinterTest, HandsEachRecordToEveryPrinterInOrder) {
  // Declared before the printers, which keep a reference to it, so it outlives them.
  std::vector<std::string> calls;
  struct Named : LogPrinting {
    Named(std::string name, std::vector<std::string>& calls)
        : name(std::move(name)), calls(calls) {}
    void print(const PrintableLog& log) override { calls.push_back(name + ":" + log.log); }
    std::string name;
    std::vector<std::string>& calls;
  };
  // The list order decides the call order: "a" has to record before "b". The calls are checked
  // straight after print(), with no wait, so the records are handed on synchronously.
  MultiLogPrinter printer(
      {std::make_shared<Named>("a", calls), std::make_shared<Named>("b", calls)});
  PrintableLog record;
  record.log = "x";

  printer.print(record);
  // With no printers the call must simply return; the comparison below shows that it added
  // nothing.
  MultiLogPrinter().print(record);

  EXPECT_EQ(calls, (std::vector<std::string>{"a:x", "b:x"}));
}

// Checks the raw values in both directions. The count of 13 has to be raised when a label is
// added.
TEST(LoggerLabelTest, RawValuesAreTheCaseNamesExceptInHouseAnalytics) {
  const auto cases = platform::allCases<LoggerLabel>();
  ASSERT_EQ(cases.size(), 13u);
  EXPECT_EQ(cases.front(), LoggerLabel::core);
  EXPECT_EQ(platform::rawValue(LoggerLabel::scopedConfig), "scopedConfig");
  EXPECT_EQ(platform::rawValue(LoggerLabel::inHouseAnalytics), "In-house analytics");
  EXPECT_EQ(platform::fromRawValue<LoggerLabel>("In-house analytics"),
            LoggerLabel::inHouseAnalytics);
  // Parsing goes by the raw value, so the case name is refused wherever the two differ. The next
  // check shows that case counts as well: "core" is a label, "Core" is not.
  EXPECT_EQ(platform::fromRawValue<LoggerLabel>("inHouseAnalytics"), std::nullopt);
  EXPECT_EQ(platform::fromRawValue<LoggerLabel>("Core"), std::nullopt);
}

// Pins down the order from least to most severe together with the texts, so moving a level fails
// here even if its name is kept.
TEST(LogLevelTest, LevelsInOrderWithTheirRawValues) {
  const auto levels = platform::allCases<PrintableLog::Level>();
  std::vector<std::string_view> raw;
  for (const auto level : levels) raw.push_back(platform::rawValue(level));
  EXPECT_EQ(raw, (std::vector<std::string_view>{"debug", "info", "warning", "error", "fatal"}));
}

struct FileNameCase {
  std::string name;
  std::string sourcePath;
  std::string expected;
};

class LogFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(LogFileNameTest, KeepsTheDeliverableAndTheFileName) {
  EXPECT_EQ(logFileName(GetParam().sourcePath), GetParam().expected);
}

// The folders between the deliverable and the file are dropped:
// "/work/build/src/Core/runtime/capture_run.cpp" keeps "Core" and "capture_run.cpp". A file under
// the entry folder gets a deliverable name that is not in its path at all. Where no deliverable is
// recognised, the folder directly above the file is used, and a bare file name or an empty path
// comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paths, LogFileNameTest,
    ::testing::Values(
        FileNameCase{"absoluteBuildPath", "/work/build/src/Core/runtime/capture_run.cpp",
                     "Core/capture_run.cpp"},
        FileNameCase{"relativeWithParents", "../../Core/analytics/default_logger.cpp",
                     "Core/default_logger.cpp"},
        FileNameCase{"checkoutInsideAFolderNamedCore", "/home/Core/kit/Core/ui/view.cpp",
                     "Core/view.cpp"},
        FileNameCase{"entryIsUmbrix", "/src/kit/entry/sdk_entry.cpp", "Umbrix/sdk_entry.cpp"},
        FileNameCase{"outsideTheKitKeepsOnlyItsFolder", "/home/dev/module/src/capture.cpp",
                     "src/capture.cpp"},
        FileNameCase{"bareFileName", "capture.cpp", "capture.cpp"}, FileNameCase{"empty", "", ""}),
    kit::testing::RowName());

TEST(UnexpectedAPIUseFailureDeathTest, StopsWithTheMessageAndThePlace) {
  // The statement runs in a child process, whose error output is matched against the pattern. The
  // digits are left open so that the check survives edits that move this call.
  EXPECT_DEATH(unexpectedAPIUseFailure([] { return "Started twice"; }),
               R"(Started twice \(Core/logger_test\.cpp:[0-9]+\))");
}

TEST(SDKAssertionTest, NeverEvaluatesItsMessage) {
  // The message would abort the process if it were evaluated, so reaching the next statement is
  // the proof. The return type is spelled out because a lambda that only aborts would otherwise
  // return void.
  SDKAssertion::failure([]() -> LogMessage { std::abort(); });
  SUCCEED();
}

// The flag is worked out once per process, so each check runs in a child
// process of its own that sets its environment first.
TEST(ExecutionEnvironmentDeathTest, DetectsTheTestRunnerOnceFromItsVariables) {
  // The threadsafe style starts the test binary afresh for each child. A child that was merely
  // forked would inherit a flag that an earlier test in this process had already worked out.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* name :
       {"XCTestConfigurationFilePath", "XCTestBundlePath", "XCTestSessionIdentifier"}) {
    // The variable is set to an empty value, so its presence alone has to count. It is then
    // removed before the second query, and the child exits with 0 only if both answers are true,
    // which requires the first answer to be remembered.
    EXPECT_EXIT(
        {
          ::setenv(name, "", 1);
          const bool first = ExecutionEnvironment::isRunningTests();
          ::unsetenv(name);
          std::exit(first && ExecutionEnvironment::isRunningTests() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << name;
  }
  // The opposite case: with all three variables removed, the assertion call works the flag out as
  // false. Setting a variable afterwards must not change it, so the child exits with 0 only if the
  // answer is still false.
  EXPECT_EXIT(
      {
        for (const char* name :
             {"XCTestConfigurationFilePath", "XCTestBundlePath", "XCTestSessionIdentifier"}) {
          ::unsetenv(name);
        }
        SDKAssertion::failure("works the flag out");
        ::setenv("XCTestBundlePath", "/late", 1);
        std::exit(ExecutionEnvironment::isRunningTests() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace core
