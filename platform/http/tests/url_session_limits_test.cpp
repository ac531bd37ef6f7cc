// What a request may carry and what an answer may make the session hold:
// header fields that would rewrite the message, bodies past the cap (a gzip
// bomb among them).

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/url_session.h"

namespace platform {
namespace {

using testing::LoopbackServer;

struct UnsendableCase {
  const char* name;
  std::string method;
  std::string field;
  std::string value;
};

class UnsendableRequestTest : public ::testing::TestWithParam<UnsendableCase> {};

TEST_P(UnsendableRequestTest, FailsBeforeAnythingIsSent) {
  const auto& c = GetParam();
  LoopbackServer server;
  std::atomic<int> received = 0;
  // Every request the server reads, routed or not, well-formed or not.
  server.routes().set_logger(
      [&](const httplib::Request&, const httplib::Response&) { ++received; });
  server.routes().Get("/", [](const httplib::Request&, httplib::Response&) {});
  server.start();

  URLRequest request(*URL::fromString(server.url("/")));
  request.httpMethod = c.method;
  request.allHTTPHeaderFields.emplace_back(c.field, c.value);
  try {
    URLSession().data(request);
    ADD_FAILURE() << "the request was sent";
  } catch (const URLError& error) {
    EXPECT_EQ(error.code(), URLError::Code::invalidRequest);
  }
  server.stop();
  EXPECT_EQ(received, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsendableRequestTest,
    ::testing::Values(
        UnsendableCase{"lineBreakInValue", "GET", "Authorization",
                       "Bearer h.b.sig\r\nX-Injected: yes"},
        UnsendableCase{"carriageReturnInValue", "GET", "X-Task", "t\rX-Injected: yes"},
        UnsendableCase{"lineFeedInValue", "GET", "X-Task", "t\nX-Injected: yes"},
        UnsendableCase{"nulInValue", "GET", "X-Task", std::string("t\0X", 3)},
        UnsendableCase{"lineBreakInName", "GET", "X-Task\r\nX-Injected", "yes"},
        UnsendableCase{"colonInName", "GET", "X-Task: a", "b"},
        UnsendableCase{"spaceInName", "GET", "X Task", "b"},
        UnsendableCase{"emptyName", "GET", "", "b"},
        UnsendableCase{"lineBreakInMethod", "GET / HTTP/1.1\r\nX-Injected: yes\r\n\r\nGET",
                       "X-Task", "t"}),
    [](const auto& info) { return std::string(info.param.name); });

// `size` zero bytes, gzip-compressed: about a thousandth of the size.
std::string gzipOfZeros(std::size_t size) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> zeros(1 << 20, 0), chunk(1 << 16);
  std::string out;
  for (std::size_t left = size;;) {
    const std::size_t take = std::min(left, zeros.size());
    left -= take;
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(take);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = chunk.data();
      stream.avail_out = static_cast<uInt>(chunk.size());
      deflate(&stream, flush);
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    if (left == 0) break;
  }
  deflateEnd(&stream);
  return out;
}

constexpr std::size_t kCap = 1 << 20;

struct BodyCase {
  const char* name;
  std::size_t size;  // of the body as the client reads it
  bool gzip;
  bool fits;
};

URLSessionConfiguration capped() {
  URLSessionConfiguration configuration;
  configuration.maximumResponseBodySize = kCap;
  return configuration;
}

// The case's body at "/body", and a session with the cap.
class BodyLimitTest : public ::testing::TestWithParam<BodyCase> {
 protected:
  void SetUp() override {
    const bool gzip = GetParam().gzip;
    wire = gzip ? gzipOfZeros(GetParam().size) : std::string(GetParam().size, 'x');
    server.routes().Get("/body", [this, gzip](const httplib::Request&, httplib::Response& res) {
      if (gzip) res.set_header("Content-Encoding", "gzip");
      res.set_content(wire, "application/octet-stream");
    });
    server.start();
  }

  std::string wire;
  LoopbackServer server;
  const URLSession session{capped()};
};

TEST_P(BodyLimitTest, ABodyPastTheCapFailsTheRequest) {
  const auto& c = GetParam();
  if (c.fits) {
    const auto [body, response] = session.data(*URL::fromString(server.url("/body")));
    EXPECT_EQ(body.size(), c.size);
  } else {
    try {
      session.data(*URL::fromString(server.url("/body")));
      ADD_FAILURE() << "the whole body was read";
    } catch (const URLError& error) {
      EXPECT_EQ(error.code(), URLError::Code::dataLengthExceedsMaximum) << error.what();
    }
  }
}

// Handed on piece by piece, a body is held to the same cap; its head comes
// once, before its first byte.
TEST_P(BodyLimitTest, AStreamedBodyPastTheCapFailsTheRequest) {
  const auto& c = GetParam();
  int heads = 0;
  std::size_t received = 0;
  URLSession::BodyReceiver receiver;
  receiver.response = [&](const HTTPURLResponse& response) {
    ++heads;
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(received, 0u);
    return true;
  };
  receiver.bytes = [&](std::span<const std::uint8_t> bytes) {
    received += bytes.size();
    return true;
  };
  const URLRequest request(*URL::fromString(server.url("/body")));
  if (c.fits) {
    EXPECT_EQ(session.stream(request, receiver).statusCode, 200);
    EXPECT_EQ(received, c.size);
  } else {
    try {
      session.stream(request, receiver);
      ADD_FAILURE() << "the whole body was read";
    } catch (const URLError& error) {
      EXPECT_EQ(error.code(), URLError::Code::dataLengthExceedsMaximum) << error.what();
    }
    EXPECT_LE(received, kCap);
  }
  EXPECT_EQ(heads, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyLimitTest,
                         ::testing::Values(BodyCase{"plainAtTheCap", kCap, false, true},
                                           BodyCase{"plainPastTheCap", kCap + 1, false, false},
                                           BodyCase{"gzipUnderTheCap", kCap / 2, true, true},
                                           // About 100 KB on the wire.
                                           BodyCase{"gzipBomb", 100 * kCap, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
