// The idle timeout counts from the last byte that moved; the resource
// timeout bounds a request however steadily data trickles in.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/url_session.h"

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
      std::chrono::milliseconds idle, std::chrono::milliseconds resource = 10min) const {
    URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = idle;
    configuration.timeoutIntervalForResource = resource;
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
}

TEST_F(DripTest, AnEndlessDripFailsAtTheResourceTimeout) {
  // Ten seconds of bytes 50 ms apart: never idle, far past the deadline.
  serve(200, 50ms);
  EXPECT_EQ(fetch(500ms, 1500ms),
            (std::variant<std::string, URLError::Code>(URLError::Code::timedOut)));
}

}  // namespace
}  // namespace platform
