#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/url_session.h"
#include "tests/support/raw_loopback_server.h"

namespace platform {
namespace {

using testing::LoopbackServer;

URL url(const std::string& text) {
  return *URL::fromString(text);
}

URLError::Code errorCodeOf(const URLSession& session, const URLRequest& request,
                           std::stop_token stop = {}) {
  try {
    session.data(request, stop);
  } catch (const URLError& error) {
    return error.code();
  }
  ADD_FAILURE() << "expected a URL error";
  return URLError::Code::unknown;
}

class URLSessionTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  URLSession session;
};

TEST_F(URLSessionTest, SendsExactlyTheCallersHeadersAndBody) {
  httplib::Headers seen;
  std::string seenBody, seenMethod;
  server.routes().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    seen = req.headers;
    seenBody = req.body;
    seenMethod = req.method;
    res.status = 201;
    res.set_header("X-Reply", "yes");
    res.set_content(R"({"ok":true})", "application/json");
  });
  server.start();

  URLRequest request(url(server.url("/echo")));
  request.httpMethod = "POST";
  request.setValue("Bearer t", "Authorization");
  request.setValue("replaced", "X-Custom");
  request.setValue("kept", "x-custom");
  request.httpBody = Data::fromString(R"({"a":1})");
  auto [body, response] = session.data(request);

  EXPECT_EQ(response.statusCode, 201);
  EXPECT_EQ(response.value("x-reply"), "yes");
  EXPECT_EQ(body.toString(), R"({"ok":true})");
  EXPECT_EQ(seenMethod, "POST");
  EXPECT_EQ(seenBody, R"({"a":1})");
  EXPECT_EQ(seen.find("Authorization")->second, "Bearer t");
  EXPECT_EQ(seen.count("x-custom"), 1u);  // names compare without case
  EXPECT_EQ(seen.find("x-custom")->second, "kept");
  EXPECT_EQ(seen.count("Expect"), 0u);
  EXPECT_EQ(seen.count("Content-Type"), 0u);
  EXPECT_EQ(seen.count("Cookie"), 0u);
}

TEST_F(URLSessionTest, AnyStatusIsAResponse) {
  server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("nope", "text/plain");
  });
  server.routes().Put("/put", [](const httplib::Request& req, httplib::Response& res) {
    res.status = 503;
    res.set_content(req.method, "text/plain");
  });
  server.start();
  auto [body, response] = session.data(url(server.url("/missing")));
  EXPECT_EQ(response.statusCode, 404);
  EXPECT_EQ(body.toString(), "nope");
  URLRequest put(url(server.url("/put")));
  put.httpMethod = "PUT";
  put.httpBody = Data::fromString("x");
  auto [putBody, putResponse] = session.data(put);
  EXPECT_EQ(putResponse.statusCode, 503);
  EXPECT_EQ(putBody.toString(), "PUT");
}

// Requests one after another reuse the session's connection: each sends its
// own method, body and headers, never what the request before set.
TEST_F(URLSessionTest, EachRequestSendsOnlyItsOwn) {
  struct Seen {
    std::string method, body, header;
    bool hasLength = false;
  };
  std::vector<Seen> seen;
  auto record = [&](const httplib::Request& req, httplib::Response& res) {
    seen.push_back(
        {req.method, req.body, req.get_header_value("X-Once"), req.has_header("Content-Length")});
    res.set_content("answer", "text/plain");
  };
  server.routes().Get("/r", record);
  server.routes().Post("/r", record);
  server.routes().Put("/r", record);
  server.routes().Delete("/r", record);
  server.start();

  struct Case {
    std::string method;
    std::optional<std::string> body;
    bool withHeader;
    std::string answer;  // none for HEAD
  };
  const std::vector<Case> cases = {
      {"POST", "first", true, "answer"},      {"GET", std::nullopt, false, "answer"},
      {"HEAD", std::nullopt, true, ""},       {"GET", std::nullopt, false, "answer"},
      {"PUT", "second", false, "answer"},     {"DELETE", std::nullopt, false, "answer"},
      {"GET", std::nullopt, false, "answer"},
  };
  for (const auto& c : cases) {
    URLRequest request(url(server.url("/r")));
    request.httpMethod = c.method;
    if (c.body) request.httpBody = Data::fromString(*c.body);
    if (c.withHeader) request.setValue("yes", "X-Once");
    EXPECT_EQ(session.data(request).first.toString(), c.answer) << c.method;
  }

  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].method, cases[i].method);
    EXPECT_EQ(seen[i].body, cases[i].body.value_or(""));
    EXPECT_EQ(seen[i].header, cases[i].withHeader ? "yes" : "");
    // A request without a body announces none.
    if (!cases[i].body && cases[i].method != "DELETE") {
      EXPECT_FALSE(seen[i].hasLength);
    }
  }
}

// Requests one after another reuse the connection and what was set up for
// it: a field whose value changes, or a body gaining its own content type,
// still goes out as the request has it.
TEST_F(URLSessionTest, RepeatedFieldsCarryEachRequestsValues) {
  std::vector<std::pair<std::string, std::string>> seen;  // token, content type
  server.routes().Post("/r", [&](const httplib::Request& req, httplib::Response& res) {
    seen.emplace_back(req.get_header_value("X-Token"), req.get_header_value("Content-Type"));
    res.set_content("answer", "text/plain");
  });
  server.start();

  struct Case {
    std::string token;
    std::optional<std::string> contentType;
  };
  const std::vector<Case> cases = {
      {"one", std::nullopt}, {"one", std::nullopt}, {"two", std::nullopt},
      {"two", "text/plain"}, {"two", std::nullopt},
  };
  for (const auto& c : cases) {
    URLRequest request(url(server.url("/r")));
    request.httpMethod = "POST";
    request.httpBody = Data::fromString("body");
    request.setValue(c.token, "X-Token");
    if (c.contentType) request.setValue(*c.contentType, "Content-Type");
    EXPECT_EQ(session.data(request).first.toString(), "answer");
  }

  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].first, cases[i].token);
    EXPECT_EQ(seen[i].second, cases[i].contentType.value_or(""));
  }
}

TEST_F(URLSessionTest, CancellationStopsARequestInFlight) {
  std::atomic<bool> release = false;
  server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 300 && !release; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  server.start();
  std::stop_source stop;
  std::jthread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.request_stop();
  });
  EXPECT_EQ(errorCodeOf(session, URLRequest(url(server.url("/slow"))), stop.get_token()),
            URLError::Code::cancelled);
  release = true;
  server.stop();  // before `release` goes
}

TEST_F(URLSessionTest, IdleConnectionTimesOut) {
  std::atomic<bool> release = false;
  server.routes().Get("/idle", [&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 500 && !release; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  server.start();
  URLSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = std::chrono::seconds(1);
  URLSession impatient(configuration);
  EXPECT_EQ(errorCodeOf(impatient, URLRequest(url(server.url("/idle")))), URLError::Code::timedOut);
  release = true;
  server.stop();  // before `release` goes
}

TEST_F(URLSessionTest, OnlyHttpAndHttpsAreAllowed) {
  server.routes().Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/file");
  });
  server.start();
  EXPECT_EQ(errorCodeOf(session, URLRequest(url("ftp://127.0.0.1/file"))),
            URLError::Code::unsupportedURL);
  // Following it would try an ftp connection instead of refusing at once.
  EXPECT_EQ(errorCodeOf(session, URLRequest(url(server.url("/redirect")))),
            URLError::Code::unsupportedURL);
  EXPECT_FALSE(URL::fromString("file:///etc/passwd"));
}

TEST_F(URLSessionTest, ClosedPortCannotConnect) {
  const int port = server.start();
  server.stop();
  EXPECT_EQ(errorCodeOf(session, URLRequest(url("http://127.0.0.1:" + std::to_string(port) + "/"))),
            URLError::Code::cannotConnectToHost);
}

struct MalformedCase {
  const char* name;
  std::string reply;
};

class MalformedAnswerTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedAnswerTest, IsABadServerResponse) {
  const kit::testing::RawLoopbackServer server(GetParam().reply);
  EXPECT_EQ(errorCodeOf(URLSession(), URLRequest(url(server.url("/")))),
            URLError::Code::badServerResponse);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedAnswerTest,
                         ::testing::Values(MalformedCase{"notHTTP", "garbage\r\n\r\n"},
                                           MalformedCase{"noStatus", "HTTP/1.1 abc\r\n\r\n"},
                                           MalformedCase{
                                               "badContentLength",
                                               "HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase {
  std::string segment;
  std::string encoded;
};

TEST(URLBuilding, PercentEncodesSegmentsAndQueryItems) {
  const std::vector<EncodingCase> cases{{"run-123_a.b~", "run-123_a.b~"},
                                        {"a/b c", "a%2Fb%20c"},
                                        {"../admin", "..%2Fadmin"},
                                        {"..", "%2E%2E"},
                                        {".", "%2E"},
                                        {"a.b", "a.b"},
                                        {"x?y#z", "x%3Fy%23z"},
                                        {"é", "%C3%A9"}};
  for (const auto& c : cases) EXPECT_EQ(percentEncodePathSegment(c.segment), c.encoded);

  URLComponents components;
  components.host = "api.example.test";
  components.path = "/v3/" + percentEncodePathSegment("a/b");
  components.queryItems = {{"q", "x&y=z"}, {"flag", std::nullopt}, {"sp ace", "1+1"}};
  EXPECT_EQ(components.url()->absoluteString(),
            "https://api.example.test/v3/a%2Fb?q=x%26y%3Dz&flag&sp%20ace=1%2B1");

  const URL base = url("http://127.0.0.1:8080/v3/");
  EXPECT_EQ(
      base.appendingPathComponent("workflow_runs").appendingPathComponent("id/1").absoluteString(),
      "http://127.0.0.1:8080/v3/workflow_runs/id%2F1");
  EXPECT_EQ(base.host(), "127.0.0.1");
  EXPECT_EQ(base.port(), 8080);
}

}  // namespace
}  // namespace platform
