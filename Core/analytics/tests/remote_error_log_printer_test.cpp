// Error reports in batches against the local service: what triggers a send,
// how bodies are cut, what happens to reports whose send fails, and the
// last flush when the printer is released.

#include "Core/analytics/remote_error_log_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Core/analytics/error_batcher.h"
#include "Core/analytics/tests/error_reporting_test_support.h"
#include "Core/foundation/error_description.h"
#include "Core/network/max_retry_attempts_reached_error.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/http/url_error.h"
#include "platform/notifications/application_notifications.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::kErrorsPath;
using testing::numbered;
using testing::sentValues;
using Batches = std::vector<std::vector<std::string>>;

// Place, label and time are constants, so reports built here differ in level and message alone,
// and the message is what the tests compare.
PrintableLog reportRecord(PrintableLog::Level level, std::string message) {
  PrintableLog record;
  record.place = {"Core/capture_run.cpp", "void core::CaptureRun::run()", 7};
  record.level = level;
  record.log = std::move(message);
  record.labels = {LoggerLabel::core};
  record.generatedAt = testing::kFixedNow;
  return record;
}

// The printer gets the fixture's own batcher, context, center and upload queue, so a test can fill
// the queue, make the context fail or post a notification without going through the printer. No
// printer exists until the test makes one.
class RemoteErrorLogPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    token = core::testing::makeToken(service.baseURL());
  }

  // The order matters: releasing the printer can start a last send on the upload queue, so the
  // queue is shut down after it. Both come before the members go, since a running send still uses
  // the service and the sleeper.
  void TearDown() override {
    printer.reset();
    uploads->shutDown();
  }

  std::shared_ptr<ErrorReportingApiServicing> apiService() {
    return std::make_shared<ErrorReportingApiService>(
        core::testing::makeReportingClient(token, sleeper));
  }

  void makePrinter(std::shared_ptr<ErrorReportingApiServicing> api = nullptr) {
    printer = RemoteErrorLogPrinter::make(api ? api : apiService(), context, mapper, batcher,
                                          center, uploads);
  }

  void print(PrintableLog::Level level, const std::vector<std::string>& messages) {
    for (const auto& message : messages) printer->print(reportRecord(level, message));
  }

  // Reports already in the queue, in this order.
  void pending(const std::vector<std::string>& messages) {
    // These go straight to the batcher, so the printer does not see them arrive and starts no
    // send: 45 reports can wait together, although 20 printed ones would already have been sent.
    for (const auto& message : messages) {
      batcher->add(mapper->map(reportRecord(PrintableLog::Level::error, message)));
    }
  }

  std::vector<std::string> pendingValues() {
    // Reading means emptying the queue and putting the reports back. A send that starts in between
    // would find nothing, so call this after settle(), when no upload is running.
    auto all = batcher->drain();
    std::vector<std::string> values;
    for (const auto& payload : all) values.push_back(payload.errorInformation->value);
    batcher->requeue(std::move(all));
    return values;
  }

  // Tests call this before they look at the service or the queue, because a send, and the return
  // of its reports after a failure, happens on the upload queue.
  void settle() { uploads->waitForSubmittedTasks(); }

  sandbox::SandboxService service;
  SDKToken token;
  core::testing::RecordingSleeper sleeper;
  std::shared_ptr<core::testing::SwitchableContext> context =
      std::make_shared<core::testing::SwitchableContext>();
  std::shared_ptr<ErrorPayloadMapper> mapper = std::make_shared<ErrorPayloadMapper>();
  // Twenty reports trigger a send, and twenty is also the largest body: 45 pending reports leave
  // as 20, 20 and 5.
  std::shared_ptr<ErrorBatcher> batcher = std::make_shared<ErrorBatcher>(20, 200);
  std::shared_ptr<platform::NotificationCenter> center =
      std::make_shared<platform::NotificationCenter>();
  std::shared_ptr<UploadQueue> uploads = std::make_shared<UploadQueue>();
  std::shared_ptr<RemoteErrorLogPrinter> printer;
};

TEST_F(RemoteErrorLogPrinterTest, NineteenErrorsWaitAndTheTwentiethSendsThemAll) {
  makePrinter();
  print(PrintableLog::Level::error, numbered("e", 1, 19));
  settle();
  EXPECT_TRUE(service.requests(kErrorsPath).empty());

  print(PrintableLog::Level::error, {"e20"});
  settle();

  const auto sent = sentValues(service);
  ASSERT_EQ(sent.size(), 1u);
  auto values = sent.front();
  // Both lists are sorted as text (e1, e10, e11, ..., e2), so the test checks which reports were
  // sent and leaves their order open.
  std::sort(values.begin(), values.end());
  auto expected = numbered("e", 1, 20);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(values, expected);
  EXPECT_TRUE(pendingValues().empty());
}

TEST_F(RemoteErrorLogPrinterTest, AFatalRecordSendsEverythingPendingWithItselfLast) {
  makePrinter();
  // Seven waiting reports and the fatal one make eight, well below the twenty that would send by
  // themselves, so the level alone must trigger this send.
  pending(numbered("e", 1, 7));

  print(PrintableLog::Level::fatal, {"crash"});
  settle();

  const auto sent = sentValues(service);
  ASSERT_EQ(sent.size(), 1u);
  auto expected = numbered("e", 1, 7);
  expected.push_back("crash");
  EXPECT_EQ(sent.front(), expected);
  const auto body = nlohmann::json::parse(service.requests(kErrorsPath).front().body);
  EXPECT_EQ(body.at("errors").back().at("handled"), false);
  EXPECT_EQ(body.at("context"), testing::writtenJSON(testing::sampleContext()));
}

TEST_F(RemoteErrorLogPrinterTest, OnlyErrorAndFatalRecordsBecomeReports) {
  makePrinter();
  print(PrintableLog::Level::debug, {"d"});
  print(PrintableLog::Level::info, {"i"});
  print(PrintableLog::Level::warning, {"w"});
  settle();
  EXPECT_TRUE(pendingValues().empty());

  // An error that does stay in the queue shows that the lower levels were dropped, and not that
  // this printer stores nothing.
  print(PrintableLog::Level::error, {"e"});
  settle();
  EXPECT_EQ(pendingValues(), std::vector<std::string>{"e"});
}

TEST_F(RemoteErrorLogPrinterTest, GoingToTheBackgroundSendsEverythingInBodiesOfTwentyInOrder) {
  // Built by hand because makePrinter() passes the fixture's own center, while this test posts to
  // the process-wide one.
  printer = RemoteErrorLogPrinter::make(apiService(), context, mapper, batcher,
                                        platform::NotificationCenter::defaultCenter(), uploads);
  pending(numbered("e", 1, 45));

  platform::NotificationCenter::defaultCenter()->post(
      platform::ApplicationNotifications::didEnterBackground);
  settle();

  EXPECT_EQ(sentValues(service),
            (Batches{numbered("e", 1, 20), numbered("e", 21, 40), numbered("e", 41, 45)}));
}

TEST_F(RemoteErrorLogPrinterTest, TerminatingSendsEverythingAndOtherNotificationsNothing) {
  makePrinter();
  center->post(platform::ApplicationNotifications::willTerminate);
  settle();
  EXPECT_TRUE(service.requests(kErrorsPath).empty()) << "nothing pending, nothing sent";

  pending(numbered("e", 1, 3));
  // These three must leave the reports where they are; willTerminate below then shows that they
  // were still there to send.
  for (const char* name : {platform::ApplicationNotifications::willResignActive,
                           platform::ApplicationNotifications::didBecomeActive,
                           platform::ApplicationNotifications::willEnterForeground}) {
    center->post(name);
  }
  settle();
  EXPECT_TRUE(service.requests(kErrorsPath).empty());

  center->post(platform::ApplicationNotifications::willTerminate);
  settle();
  EXPECT_EQ(sentValues(service), Batches{numbered("e", 1, 3)});
}

struct FailedUploadCase {
  std::string name;
  std::vector<sandbox::ScriptedResponse> answers;
  // Waits between the attempts of the first send. Four 503 answers are one attempt and three
  // retries, so three waits; a 400 ends the send after one attempt, so none.
  std::size_t retryWaits;
};

class FailedUploadTest : public RemoteErrorLogPrinterTest,
                         public ::testing::WithParamInterface<FailedUploadCase> {};

TEST_P(FailedUploadTest, ItsReportsAreSentFirstAtTheNextTrigger) {
  auto answers = GetParam().answers;
  // The failing answers are used up by the first trigger; this last one lets the second trigger
  // succeed.
  answers.push_back(sandbox::ScriptedResponse::builtInAnswer());
  service.script("POST", kErrorsPath, answers);
  makePrinter();
  pending(numbered("a", 1, 3));
  center->post(platform::ApplicationNotifications::didEnterBackground);
  settle();
  EXPECT_EQ(pendingValues(), numbered("a", 1, 3));

  pending({"b1"});
  center->post(platform::ApplicationNotifications::didEnterBackground);
  settle();

  const auto sent = sentValues(service);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
  // The service sees one body per attempt: the first trigger makes retryWaits + 1 and the second
  // makes one. With four 503 answers that is 4 + 1 = 5, which is 3 + 2.
  EXPECT_EQ(sent.size(), GetParam().retryWaits + 2);
  EXPECT_EQ(sleeper.waits().size(), GetParam().retryWaits);
  EXPECT_TRUE(pendingValues().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailedUploadTest,
    ::testing::Values(FailedUploadCase{"clientErrorIsNotRetried", {{400, R"({"error":"no"})"}}, 0},
                      FailedUploadCase{
                          "serverErrorAfterEveryRetry", {{503}, {503}, {503}, {503}}, 3},
                      FailedUploadCase{"answerThatIsNotJSON", {{404, "<html>"}}, 0}),
    kit::testing::RowName());

TEST_F(RemoteErrorLogPrinterTest, AContextThatFailsSendsNothingAndKeepsTheReportsFirst) {
  makePrinter();
  context->failing = true;
  // The twentieth record triggers a send, but the context fails before a request is made, so the
  // twenty reports must return to the queue.
  print(PrintableLog::Level::error, numbered("e", 1, 20));
  settle();
  EXPECT_TRUE(service.requests(kErrorsPath).empty());
  EXPECT_EQ(pendingValues().size(), 20u);

  context->failing = false;
  // The queue now holds 21 reports, one more than a body takes, so the newest must travel alone in
  // a second body.
  pending({"late"});
  center->post(platform::ApplicationNotifications::didEnterBackground);
  settle();

  const auto sent = sentValues(service);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), 20u);
  EXPECT_EQ(std::count(sent[0].begin(), sent[0].end(), "late"), 0);
  EXPECT_EQ(sent[1], std::vector<std::string>{"late"});
}

TEST_F(RemoteErrorLogPrinterTest, ReleasingThePrinterSendsWhatIsPendingOnceMore) {
  makePrinter();
  pending(numbered("e", 1, 25));

  // The last flush runs on the upload queue, which belongs to the fixture and outlives the
  // printer, so settle() can still wait for it after the release.
  printer.reset();
  settle();

  EXPECT_EQ(sentValues(service), (Batches{numbered("e", 1, 20), numbered("e", 21, 25)}));
  center->post(platform::ApplicationNotifications::didEnterBackground);
  settle();
  EXPECT_EQ(service.requests(kErrorsPath).size(), 2u) << "its observers are gone";
}

TEST_F(RemoteErrorLogPrinterTest, RecordsFromManyThreadsAreAllSentInFullBatches) {
  makePrinter();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      // The prefix makes the 4 x 50 = 200 values unique, from t0-1 to t3-50. Ten bodies of twenty
      // hold 200 values, so 200 distinct ones mean that no report was lost and none was sent
      // twice.
      print(PrintableLog::Level::error, numbered("t" + std::to_string(t) + "-", 1, 50));
    });
  }
  for (auto& thread : threads) thread.join();
  settle();

  const auto sent = sentValues(service);
  EXPECT_EQ(sent.size(), 10u);
  std::set<std::string> values;
  for (const auto& batch : sent) {
    EXPECT_EQ(batch.size(), 20u);
    values.insert(batch.begin(), batch.end());
  }
  EXPECT_EQ(values.size(), 200u);
}

// Records the outcome of every send it passes on.
struct RecordingApiService : ErrorReportingApiServicing {
  explicit RecordingApiService(std::shared_ptr<ErrorReportingApiServicing> inner)
      : inner(std::move(inner)) {}
  void send(const ErrorsPayload& payload, std::stop_token stopToken) const override {
    try {
      inner->send(payload, std::move(stopToken));
      outcomes.push_back(nullptr);
    } catch (...) {
      // The exception is kept and then thrown on, because the printer must see the failure to put
      // the reports back.
      outcomes.push_back(std::current_exception());
      throw;
    }
  }
  std::shared_ptr<ErrorReportingApiServicing> inner;
  // Filled on an upload thread without a lock. The test reads it after shutDown(), which must have
  // waited for the send to end.
  mutable std::vector<std::exception_ptr> outcomes;
};

// The request's cancellation, also as the first failure of a retried send
// (whose remaining waits and attempts then fail at once).
bool endedByCancellation(const std::exception_ptr& outcome) {
  const auto* retried = core::testing::as<MaxRetryAttemptsReachedError>(outcome);
  const auto first = retried ? retried->encounteredErrors().front() : outcome;
  // Cancellation can show up as two types: the platform's CancellationError, or a URLError with
  // the code cancelled.
  const auto* urlError = core::testing::as<platform::URLError>(first);
  return core::testing::as<platform::CancellationError>(first) ||
         (urlError && urlError->code() == platform::URLError::Code::cancelled);
}

TEST_F(RemoteErrorLogPrinterTest, ShuttingTheUploadsDownCancelsASendInFlight) {
  service.script("POST", kErrorsPath, {{200, "{}", std::chrono::seconds(30)}});
  auto recording = std::make_shared<RecordingApiService>(apiService());
  makePrinter(recording);
  pending({"slow"});
  center->post(platform::ApplicationNotifications::didEnterBackground);
  // Waits until the request has arrived, so that there is a send to cancel. The pauses add up to
  // 2000 x 10 ms = 20 s at most, less than the 30 s scripted for the answer.
  for (int i = 0; i < 2000 && service.requests(kErrorsPath).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(service.requests(kErrorsPath).size(), 1u);

  uploads->shutDown();

  ASSERT_EQ(recording->outcomes.size(), 1u);
  EXPECT_TRUE(endedByCancellation(recording->outcomes.front()))
      << "the send ended without being cancelled: "
      << errorDescription(recording->outcomes.front());
  // A cancelled send counts as a failed one, so its report is back in the queue. TearDown() then
  // releases the printer and calls shutDown() again, so both must cope with a queue that is
  // already shut down.
  EXPECT_EQ(pendingValues(), std::vector<std::string>{"slow"});
}

}  // namespace
}  // namespace core
