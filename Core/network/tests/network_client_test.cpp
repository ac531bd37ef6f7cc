// The transport against the sandbox service over loopback: status checks,
// the retry schedule and its limit, cancellation in flight.

#include "Core/network/network_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Core/network/max_retry_attempts_reached_error.h"
#include "Core/network/network_error.h"
#include "Core/network/tests/network_test_support.h"
#include "platform/dispatch/sleep.h"
#include "tests/support/raw_loopback_server.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using namespace std::chrono_literals;
using testing::as;
using testing::failureOf;

// Runs a NetworkClient against a scripted service on loopback and checks both what the caller gets
// back and what the service received. A test scripts answers for a path, sends, and captures what
// was thrown with failureOf; as then picks the error type out of the exception pointer. A script
// gives its answers in order and repeats the last one, so a single 503 can fail four attempts.
// Delays go to a sleeper that records them and returns at once, so the retry schedule is compared
// exactly without real waiting. The cancellation tests swap in a sleeper that blocks until it is
// stopped.
struct RunProbe {
  std::string workflowRunId;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("workflowRunId", &RunProbe::workflowRunId)};
  }
};

class NetworkClientTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }

  // Reads the service's base URL, so call it after SetUp has started the service. It returns a
  // fresh value each time, which tests may change before sending.
  DefaultRequest request(RequestRetryStrategy strategy = RequestRetryStrategy::standard()) const {
    return {.path = "/v3.6/probe",
            .host = RequestHost::custom(service.baseURL()),
            .retryStrategy = std::move(strategy)};
  }

  // Members are destroyed in reverse order: the client and its session go before the service they
  // are connected to. Keep the service declared first.
  sandbox::SandboxService service;
  testing::RecordingSleeper sleeper;
  // The initializer uses the sleeper above, so the sleeper must stay declared before the client.
  std::shared_ptr<NetworkClient> client = testing::makeNetworkClient(sleeper.sleeper());
};

// How a send may end: with a value, with the plain NetworkError of its one attempt, or with a
// MaxRetryAttemptsReachedError that collects the error of each attempt.
enum class Outcome { success, unsuccessful, maxRetries };

// One script and what it must lead to. Waits fall between attempts, so a row lists one wait fewer
// than attempts: 4 attempts go with 500ms, 2s and 7s, and 1 attempt goes with none.
struct RetryCase {
  const char* name;
  std::vector<sandbox::ScriptedResponse> answers;
  RequestRetryStrategy strategy;
  std::size_t attempts;
  std::vector<std::chrono::nanoseconds> waits;
  Outcome outcome;
};

class RetryScheduleTest : public NetworkClientTest,
                          public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryScheduleTest, TriesAsTheStrategySays) {
  const auto& c = GetParam();
  service.script("GET", "/v3.6/probe", c.answers);
  // Stays empty when send throws, so it may be read only once the error is known to be null.
  std::optional<RunProbe> probe;
  const auto error = failureOf([&] { probe = client->send<RunProbe>(request(c.strategy)); });

  EXPECT_EQ(service.requests("/v3.6/probe").size(), c.attempts);
  // Compares length, order and exact durations. The full standard schedule adds up to 9.5 seconds,
  // none of which is really spent, because the recording sleeper returns at once.
  EXPECT_EQ(sleeper.waits(), c.waits);
  switch (c.outcome) {
    case Outcome::success:
      // ASSERT leaves the test on failure, which keeps the next line from reading an empty
      // optional.
      ASSERT_EQ(error, nullptr);
      EXPECT_EQ(probe->workflowRunId, "r-1");
      break;
    case Outcome::unsuccessful: {
      const auto* network = as<NetworkError>(error);
      ASSERT_NE(network, nullptr);
      EXPECT_EQ(network->kind(), NetworkError::Kind::unsuccessfulRequestError);
      // The rows with this outcome script a single answer, so the last answer is also the one that
      // was received.
      EXPECT_EQ(network->data().toString(), c.answers.back().body);
      EXPECT_STREQ(network->what(), "Unsuccessful request");
      break;
    }
    case Outcome::maxRetries: {
      const auto* limit = as<MaxRetryAttemptsReachedError>(error);
      ASSERT_NE(limit, nullptr);
      // The count is part of the text: one first try plus three retries. A new row with this
      // outcome must also make 4 attempts, or this branch needs the number from the row.
      EXPECT_STREQ(limit->what(), "Exceeded maximum retry attempts after 4 failed attempt(s).");
      ASSERT_EQ(limit->encounteredErrors().size(), 4u);
      for (const auto& each : limit->encounteredErrors()) {
        const auto* network = as<NetworkError>(each);
        ASSERT_NE(network, nullptr);
        // The body is fixed here and not taken from the row, so a row that expects maxRetries has
        // to answer "busy" each time.
        EXPECT_EQ(network->data().toString(), "busy");
      }
      // Comparing exception pointers checks identity: both must refer to the same exception
      // object, not to two equal ones.
      EXPECT_EQ(limit->underlyingError(), limit->encounteredErrors().back());
      EXPECT_EQ(limit->debugDescription(),
                "Exceeded maximum retry attempts. Encountered errors: [NetworkError(Unsuccessful "
                "request), NetworkError(Unsuccessful request), NetworkError(Unsuccessful request), "
                "NetworkError(Unsuccessful request)]");
      break;
    }
  }
}

// The keys are in snake case because the client decodes with snakeDecoder, which matches
// workflow_run_id to the field workflowRunId.
const std::string kRun = R"({"workflow_run_id":"r-1"})";

// The rows mark the edges of what the standard strategy retries: 500, 502, 503 and 599 are tried
// again, while 404, 409 and 600 end after one attempt. In lastRetrySucceeds the fourth answer is
// good, so three earlier failures leave no trace in the result. With noRetry a 503 comes back as
// its own NetworkError, not wrapped in the retry limit error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetryScheduleTest,
    ::testing::Values(RetryCase{"serverErrorEveryTime",
                                {{503, "busy"}},
                                RequestRetryStrategy::standard(),
                                4,
                                {500ms, 2s, 7s},
                                Outcome::maxRetries},
                      RetryCase{"serverErrorOnceThenSuccess",
                                {{503, "busy"}, {200, kRun}},
                                RequestRetryStrategy::standard(),
                                2,
                                {500ms},
                                Outcome::success},
                      RetryCase{"lastRetrySucceeds",
                                {{500}, {502}, {599}, {200, kRun}},
                                RequestRetryStrategy::standard(),
                                4,
                                {500ms, 2s, 7s},
                                Outcome::success},
                      RetryCase{"clientErrorNotRetried",
                                {{404, R"({"error":"nope"})"}},
                                RequestRetryStrategy::standard(),
                                1,
                                {},
                                Outcome::unsuccessful},
                      RetryCase{"conflictNotRetried",
                                {{409, "taken"}},
                                RequestRetryStrategy::standard(),
                                1,
                                {},
                                Outcome::unsuccessful},
                      RetryCase{"statusAboveTheRangeNotRetried",
                                {{600, "odd"}},
                                RequestRetryStrategy::standard(),
                                1,
                                {},
                                Outcome::unsuccessful},
                      RetryCase{"noRetry",
                                {{503, "busy"}},
                                RequestRetryStrategy::noRetry(),
                                1,
                                {},
                                Outcome::unsuccessful},
                      // Without delays the first error reaches the caller unwrapped.
                      RetryCase{"rangesWithoutDelays",
                                {{503, "busy"}},
                                RequestRetryStrategy::retryWithErrorCodes({{500, 600}}, {}),
                                1,
                                {},
                                Outcome::unsuccessful}),
    kit::testing::RowName());

// The same 204 serves both sends, so only the expected type differs. VoidResponse needs no
// content, while RunProbe has to be decoded and an empty text is not valid JSON.
TEST_F(NetworkClientTest, AnEmptyAnswerSucceedsOnlyWhenNoBodyIsExpected) {
  service.script("GET", "/v3.6/probe", {{204, ""}});
  EXPECT_NO_THROW(client->send<VoidResponse>(request()));
  const auto error = failureOf([&] { client->send<RunProbe>(request()); });
  ASSERT_NE(as<NetworkError>(error), nullptr);
  EXPECT_EQ(as<NetworkError>(error)->kind(), NetworkError::Kind::responseDecodingError);
  EXPECT_STREQ(as<NetworkError>(error)->what(), "Failed to decode response");
}

// The body would fail any JSON decoding, so a send that succeeds shows that decoding was skipped.
TEST_F(NetworkClientTest, AVoidResponseNeverReadsTheBody) {
  service.script("GET", "/v3.6/probe", {{200, "not json at all"}});
  EXPECT_NO_THROW(client->send<VoidResponse>(request()));
}

TEST_F(NetworkClientTest, TransportFailuresAreRetriedToo) {
  // Starting and stopping a service yields a port on which it no longer listens, so a connection
  // to it is refused instead of hanging.
  sandbox::SandboxService gone;
  const int port = gone.start();
  gone.stop();
  const DefaultRequest unreachable{
      .path = "/v3.6/probe",
      .host = RequestHost::custom("http://127.0.0.1:" + std::to_string(port)),
      .retryStrategy = RequestRetryStrategy::standard()};
  const auto error = failureOf([&] { client->send<VoidResponse>(unreachable); });
  const auto* limit = as<MaxRetryAttemptsReachedError>(error);
  ASSERT_NE(limit, nullptr);
  ASSERT_EQ(limit->encounteredErrors().size(), 4u);
  for (const auto& each : limit->encounteredErrors()) {
    // The session's own error is collected as it is, not wrapped in a NetworkError as a bad status
    // is.
    ASSERT_NE(as<platform::URLError>(each), nullptr);
    EXPECT_EQ(as<platform::URLError>(each)->code(), platform::URLError::Code::cannotConnectToHost);
  }
  // Three waits lie between four attempts; none follows the last failure.
  EXPECT_EQ(sleeper.waits().size(), 3u);
}

// A sleeper that waits until the send is stopped, whatever the delay, and
// counts the waits begun.
class StopOnlySleeper {
 public:
  // The closure holds a plain pointer to this object, so the sleeper must outlive any client that
  // uses it.
  NetworkOperationExecutor::Sleeper sleeper() {
    return [this](std::chrono::nanoseconds, std::stop_token stopToken) {
      // Counted before blocking, because the test watches this number to learn that the send has
      // reached its wait. Counting afterwards would leave the test polling forever.
      ++waits;
      platform::sleepFor(std::chrono::hours(24), std::move(stopToken));
    };
  }
  // Atomic because the sending thread raises it while the test thread polls it.
  std::atomic<int> waits{0};
};

enum class StopWhen { requestReceived, waiting };
// A stop during the exchange surfaces as a URLError with the code cancelled; a stop during the
// delay before a retry surfaces as a CancellationError.
enum class Cancellation { sessionCancelled, cancelledWait };

// The field waits is the number of delays begun before the stop: 0 when the first request is still
// in flight, 1 when its 503 has already led to a delay.
struct CancellationCase {
  const char* name;
  sandbox::ScriptedResponse answer;
  RequestRetryStrategy strategy;
  StopWhen stopWhen;
  Cancellation reported;
  int waits;
};

class CancellationTest : public NetworkClientTest,
                         public ::testing::WithParamInterface<CancellationCase> {};

TEST_P(CancellationTest, ACancelledSendReportsTheCancellation) {
  const auto& c = GetParam();
  StopOnlySleeper waiting;
  // Declared after the sleeper it points into, so it is destroyed first.
  const auto cancellable = testing::makeNetworkClient(waiting.sleeper());
  service.script("GET", "/v3.6/probe", {c.answer});
  // Written by the sender thread and read after join, which orders the two accesses. Being
  // declared before the thread, it also outlives it.
  std::exception_ptr error;
  // The jthread passes in its own stop token, which is handed on to send; request_stop below
  // therefore reaches the transfer or the delay.
  std::jthread sender([&](std::stop_token stopToken) {
    error = failureOf([&] { cancellable->send<VoidResponse>(request(c.strategy), stopToken); });
  });
  // Stopping too early would test a send that has not begun. The request counts as in flight once
  // the service has recorded it, and as waiting once the sleeper has been entered.
  const auto ready = [&] {
    return c.stopWhen == StopWhen::waiting ? waiting.waits > 0
                                           : !service.requests("/v3.6/probe").empty();
  };
  while (!ready()) std::this_thread::sleep_for(1ms);
  sender.request_stop();
  sender.join();

  // In the waiting row one 503 has already failed, yet the cancellation must come out by itself
  // and not as an exhausted retry limit.
  EXPECT_EQ(as<MaxRetryAttemptsReachedError>(error), nullptr);
  if (c.reported == Cancellation::sessionCancelled) {
    ASSERT_NE(as<platform::URLError>(error), nullptr);
    EXPECT_EQ(as<platform::URLError>(error)->code(), platform::URLError::Code::cancelled);
  } else {
    EXPECT_NE(as<platform::CancellationError>(error), nullptr);
  }
  EXPECT_EQ(waiting.waits, c.waits);
  // A cancelled send makes no further attempt, even under the standard strategy.
  EXPECT_EQ(service.requests("/v3.6/probe").size(), 1u);
}

// The in-flight rows carry 60s in their answer so that it is still outstanding when the stop
// arrives.
INSTANTIATE_TEST_SUITE_P(Cases, CancellationTest,
                         ::testing::Values(CancellationCase{"inFlight",
                                                            {200, "{}", 60s},
                                                            RequestRetryStrategy::standard(),
                                                            StopWhen::requestReceived,
                                                            Cancellation::sessionCancelled,
                                                            0},
                                           CancellationCase{"inFlightWithoutRetry",
                                                            {200, "{}", 60s},
                                                            RequestRetryStrategy::noRetry(),
                                                            StopWhen::requestReceived,
                                                            Cancellation::sessionCancelled,
                                                            0},
                                           CancellationCase{"duringTheWaitForARetry",
                                                            {503, "busy"},
                                                            RequestRetryStrategy::standard(),
                                                            StopWhen::waiting,
                                                            Cancellation::cancelledWait,
                                                            1}),
                         kit::testing::RowName());

// The same 404 through send would throw a NetworkError; data gives back the body instead.
TEST_F(NetworkClientTest, DataFetchesABodyWithoutHeadersOrStatusCheck) {
  service.script("GET", "/files/a.json", {{404, "missing"}});
  const auto body =
      client->data(*platform::URL::fromString(service.baseURL() + "/files/a.json"), {});
  EXPECT_EQ(body.toString(), "missing");
  const auto received = service.requests("/files/a.json").at(0);
  EXPECT_FALSE(received.hasHeader("Authorization"));
  EXPECT_FALSE(received.hasHeader("Content-Type"));
}

// The 500 forces a second attempt, so the loop compares the first try and its retry. A body used
// up or a header dropped by the first try would show here.
TEST_F(NetworkClientTest, EveryAttemptSendsTheSameRequest) {
  service.script("POST", "/v3.6/probe", {{500}, {200}});
  DefaultRequest post = request();
  post.method = RequestMethod::post;
  post.body = RequestBody::encodable(std::map<std::string, std::string>{{"k", "v"}});
  post.headers = RequestHeaders{{RequestHeader::custom("X-Trace"), "t-1"}};
  client->send<VoidResponse>(post);
  const auto received = service.requests("/v3.6/probe");
  ASSERT_EQ(received.size(), 2u);
  for (const auto& each : received) {
    EXPECT_EQ(each.body, R"({"k":"v"})");
    EXPECT_EQ(each.header("X-Trace"), "t-1");
    EXPECT_EQ(each.header("Content-Type"), "application/json");
  }
}

// The session's error inside a NetworkError, if any.
std::optional<platform::URLError::Code> nestedURLErrorCode(const NetworkError& error) {
  // rethrow_if_nested does nothing when the error carries no nested exception, and control then
  // reaches the final return. A nested exception of another type ends there too.
  try {
    std::rethrow_if_nested(error);
  } catch (const platform::URLError& urlError) {
    return urlError.code();
  } catch (...) {
  }
  return std::nullopt;
}

TEST_F(NetworkClientTest, ARedirectOffTheOriginIsAnInvalidAnswerAndNotRetried) {
  sandbox::SandboxService elsewhere;
  elsewhere.start();
  // A 307 asks for the same method and body at the new address, so following it would repeat this
  // POST on the other service.
  sandbox::ScriptedResponse redirect(307, "");
  redirect.headers = {{"Location", elsewhere.baseURL() + "/v3.6/probe"}};
  service.script("POST", "/v3.6/probe", {redirect});
  DefaultRequest post = request();
  post.method = RequestMethod::post;
  post.body = RequestBody::encodable(std::map<std::string, std::string>{{"k", "v"}});
  post.headers = RequestHeaders{{RequestHeader::custom("Authorization"), "Bearer secret"}};

  const auto error = failureOf([&] { client->send<VoidResponse>(post); });
  const auto* network = as<NetworkError>(error);
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->kind(), NetworkError::Kind::invalidHTTPResponse);
  // The outer error says only that the answer was invalid; the reason, a refused redirect, is
  // nested inside it.
  EXPECT_EQ(nestedURLErrorCode(*network), platform::URLError::Code::redirectRefused);
  EXPECT_EQ(service.requests("/v3.6/probe").size(), 1u);
  EXPECT_TRUE(sleeper.waits().empty());
  // Shows that neither the body nor the Authorization header reached the second service.
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(NetworkClientTest, AMalformedAnswerIsNotRetried) {
  // The status line has letters where the code belongs, so the answer cannot be parsed as HTTP.
  const kit::testing::RawLoopbackServer server("HTTP/1.1 abc\r\n\r\n");
  const DefaultRequest malformed{.path = "/v3.6/probe",
                                 .host = RequestHost::custom(server.url("")),
                                 .retryStrategy = RequestRetryStrategy::standard()};
  const auto error = failureOf([&] { client->send<VoidResponse>(malformed); });
  ASSERT_NE(as<platform::URLError>(error), nullptr);
  EXPECT_EQ(as<platform::URLError>(error)->code(), platform::URLError::Code::badServerResponse);
  // One connection means one attempt: unlike a failed connection, an unreadable answer is not
  // tried again.
  EXPECT_EQ(server.connections(), 1);
  EXPECT_TRUE(sleeper.waits().empty());
}

// The field attempts counts requests that reached the service, so it is 0 when the session rejects
// the request before sending it.
struct RefusalCase {
  const char* name;
  sandbox::ScriptedResponse answer;
  std::string traceHeader;
  platform::URLError::Code code;
  std::size_t attempts;
};

class RefusalTest : public NetworkClientTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ARequestOrAnswerTheSessionRefusesIsNotRetried) {
  const auto& c = GetParam();
  platform::URLSessionConfiguration configuration;
  // The cap is 1024 bytes and the oversized answers have 2048. The capped client still shares the
  // fixture's sleeper, so a retry would appear in its waits.
  configuration.maximumResponseBodySize = 1024;
  const auto capped =
      testing::makeNetworkClient(sleeper.sleeper(), testing::apiEncoder(),
                                 std::make_shared<const platform::URLSession>(configuration));
  service.script("GET", "/v3.6/probe", {c.answer});
  DefaultRequest probe = request();
  probe.headers = RequestHeaders{{RequestHeader::custom("X-Trace"), c.traceHeader}};

  const auto error = failureOf([&] { capped->send<VoidResponse>(probe); });
  ASSERT_NE(as<platform::URLError>(error), nullptr);
  EXPECT_EQ(as<platform::URLError>(error)->code(), c.code);
  EXPECT_EQ(service.requests("/v3.6/probe").size(), c.attempts);
  EXPECT_TRUE(sleeper.waits().empty());
}

const std::string k2KB(2048, 'x');

// The last row shows which rule wins: a 503 is normally retried, but one whose body passes the cap
// ends the send with the size error after one attempt.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(RefusalCase{"lineBreakInAHeader",
                                  {200},
                                  "t-1\r\nX-Injected: yes",
                                  platform::URLError::Code::invalidRequest,
                                  0},
                      RefusalCase{"answerPastTheCap",
                                  {200, k2KB},
                                  "t-1",
                                  platform::URLError::Code::dataLengthExceedsMaximum,
                                  1},
                      RefusalCase{"serverErrorPastTheCap",
                                  {503, k2KB},
                                  "t-1",
                                  platform::URLError::Code::dataLengthExceedsMaximum,
                                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkClientTest, ErrorsKeepOnlyTheStartOfABody) {
  // The first 1024 bytes differ from the rest, so keeping even one byte too many would add a 'b'
  // to the text compared.
  const std::string large = std::string(1024, 'a') + std::string(64 << 10, 'b');
  service.script("GET", "/v3.6/probe", {{404, large}});
  auto error = failureOf([&] { client->send<VoidResponse>(request()); });
  ASSERT_NE(as<NetworkError>(error), nullptr);
  EXPECT_EQ(as<NetworkError>(error)->data().toString(), std::string(1024, 'a'));

  // Scripting the path again replaces the 404, so the second send meets 503s.
  service.script("GET", "/v3.6/probe", {{503, large}});
  error = failureOf([&] { client->send<VoidResponse>(request()); });
  const auto* limit = as<MaxRetryAttemptsReachedError>(error);
  ASSERT_NE(limit, nullptr);
  ASSERT_EQ(limit->encounteredErrors().size(), 4u);
  for (const auto& each : limit->encounteredErrors()) {
    ASSERT_NE(as<NetworkError>(each), nullptr);
    // Each collected error is cut as well: four of them hold 4096 bytes of body instead of 266240.
    EXPECT_EQ(as<NetworkError>(each)->data().toString(), std::string(1024, 'a'));
  }
}

}  // namespace
}  // namespace core
