// The idle timeout counts from the last byte that moved; the resource
// timeout bounds a request however steadily data trickles in; connecting
// has a limit of its own when one is set.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/url_session.h"
#include "tests/support/slow_tls_server.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

// A server whose answer arrives one byte at a time.
class DripTest : public ::testing::Test {
 protected:
  ~DripTest() override {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
    server_.stop();
  }

  // Answers "/drip" with `bytes` single bytes, `gap` apart; the first
  // `stallAfter` are followed by a long silence.
  void serve(int bytes, std::chrono::milliseconds gap,
             std::optional<int> stallAfter = std::nullopt) {
    server_.routes().Get("/drip", [=, this](const httplib::Request&, httplib::Response& res) {
      // A type the server does not compress: a compressor would hold the bytes back.
      res.set_chunked_content_provider(
          "application/octet-stream", [=, this, sent = 0](size_t, httplib::DataSink& sink) mutable {
            if (sent == bytes) {
              sink.done();
              return true;
            }
            const bool stalled = stallAfter && sent == *stallAfter;
            // Ends at the latest when the test does.
            if (wait(stalled ? 20s : gap)) return false;
            sink.write("x", 1);
            ++sent;
            return true;
          });
    });
    server_.start();
  }

  // The body, or the error code.
  std::variant<std::string, URLError::Code> fetch(
      std::chrono::milliseconds idle, std::chrono::milliseconds resource = 10min,
      std::optional<std::chrono::milliseconds> connect = std::nullopt) const {
    URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = idle;
    configuration.timeoutIntervalForResource = resource;
    configuration.timeoutIntervalForConnect = connect;
    try {
      return URLSession(configuration)
          .data(*URL::fromString(server_.url("/drip")))
          .first.toString();
    } catch (const URLError& error) {
      return error.code();
    }
  }

 private:
  // True when the test is over.
  bool wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, duration, [this] { return released_; });
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
  LoopbackServer server_;
};

TEST_F(DripTest, BytesMovingMoreOftenThanTheIdleTimeoutKeepARequestAlive) {
  // Slower than a byte a second, yet never idle for the whole interval.
  serve(3, 1200ms);
  EXPECT_EQ(fetch(2s), (std::variant<std::string, URLError::Code>("xxx")));
}

TEST_F(DripTest, AStalledAnswerFailsAfterTheIdleTimeout) {
  // The body ends after the stall, so a missed timeout shows as "xx".
  serve(2, 10ms, 1);
  EXPECT_EQ(fetch(500ms), (std::variant<std::string, URLError::Code>(URLError::Code::timedOut)));
  // Once connected, the idle timeout holds whatever the connect limit.
  EXPECT_EQ(fetch(500ms, 10min, 1min),
            (std::variant<std::string, URLError::Code>(URLError::Code::timedOut)));
}

TEST_F(DripTest, AnEndlessDripFailsAtTheResourceTimeout) {
  // Ten seconds of bytes 50 ms apart: never idle, far past the deadline.
  serve(200, 50ms);
  EXPECT_EQ(fetch(500ms, 1500ms),
            (std::variant<std::string, URLError::Code>(URLError::Code::timedOut)));
}

// A TLS set-up slower than the idle limit is no stall when connecting has
// a limit of its own; one that never ends fails at that limit, and without
// one at the idle limit. The failures hold however slow the machine, their
// set-ups never ending. The set-up that ends is held five idle limits, a
// quarter of its connect limit, so that an idle limit covering connecting
// always fails it; once it is done, the answer on loopback has a whole idle
// limit (1 s), ample on a loaded machine.
TEST(ConnectLimitTest, ConnectingHasTheLimitOfItsOwnWhenOneIsSet) {
  const struct {
    const char* what;
    std::optional<std::chrono::milliseconds> hold;  // nothing: for ever
    std::optional<std::chrono::milliseconds> connect;
    std::chrono::milliseconds idle;
    std::variant<std::string, URLError::Code> result;
  } cases[] = {
      {"a set-up held for five idle limits, inside the connect limit", 5s, 20s, 1s, "font"},
      {"a set-up that never ends, at the connect limit", std::nullopt, 300ms, 1min,
       URLError::Code::timedOut},
      {"a set-up that never ends, without a connect limit", std::nullopt, std::nullopt, 300ms,
       URLError::Code::timedOut},
  };
  for (const auto& test : cases) {
    const kit::testing::SlowTLSServer server(test.hold, "font");
    URLSessionConfiguration configuration;
    configuration.trustedCertificateAuthorityFile = server.certificateFile();
    configuration.timeoutIntervalForConnect = test.connect;
    configuration.timeoutIntervalForRequest = test.idle;
    // Past every limit of a case: a limit that does not hold shows as this.
    configuration.timeoutIntervalForResource = 30s;
    std::variant<std::string, URLError::Code> result;
    std::string message;
    try {
      result =
          URLSession(configuration).data(*URL::fromString(server.url("/font"))).first.toString();
    } catch (const URLError& error) {
      result = error.code();
      message = error.what();
    }

    EXPECT_EQ(result, test.result) << test.what << ": " << message;
    EXPECT_EQ(message.find("took longer than"), std::string::npos) << test.what << ": " << message;
  }
}

}  // namespace
}  // namespace platform
