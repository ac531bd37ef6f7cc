// Redirects stay on the request's origin: a server that points elsewhere gets
// a refusal, and the place it points to sees nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/tests/temporary_certificate.h"
#include "platform/http/url_session.h"

namespace platform {
namespace {

using testing::LoopbackServer;

struct RedirectCase {
  const char* name;
  bool tls;  // the first server speaks https (as "localhost"), else http (as 127.0.0.1)
  // The Location the first server answers; "{first}" and "{second}" stand
  // for the two servers' ports.
  std::string location;
  std::optional<URLError::Code> failure;  // none: followed
  int status = 307;
  // What a refusal names of the target (ports as in `location`); none: not
  // checked. A refusal never carries "SECRET", nor its "CRET" where a
  // backslash splits it.
  std::optional<std::string> namedTarget = std::nullopt;
};

std::string withPorts(std::string text, int first, int second) {
  for (const auto& [mark, port] : {std::pair{"{first}", first}, std::pair{"{second}", second}}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.replace(at, std::string_view(mark).size(), std::to_string(port));
    }
  }
  return text;
}

class RedirectTest : public ::testing::TestWithParam<RedirectCase> {
 protected:
  // Counts what reaches "/target" of a server.
  static void serveTarget(LoopbackServer& server, std::atomic<int>& hits) {
    server.routes().Post("/target", [&hits](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("arrived", "text/plain");
    });
  }

  testing::TemporaryCertificate certificate;
  std::atomic<int> firstHits = 0, secondHits = 0;
  LoopbackServer first{GetParam().tls ? testing::tlsServer(*certificate)
                                      : std::make_unique<httplib::Server>()};
  LoopbackServer second;
};

TEST_P(RedirectTest, FollowsOnlyWithinTheOrigin) {
  const auto& c = GetParam();
  serveTarget(first, firstHits);
  serveTarget(second, secondHits);
  first.routes().Post("/start", [&](const httplib::Request&, httplib::Response& res) {
    res.status = c.status;
    res.set_header("Location", withPorts(c.location, first.port(), second.port()));
  });
  first.start();
  second.start();

  URLSessionConfiguration configuration;
  configuration.trustedCertificateAuthorityFile = certificate->certificateFile;
  const URLSession session(configuration);
  URLRequest request(
      *URL::fromString(c.tls ? first.url("/start", "https", "localhost") : first.url("/start")));
  request.httpMethod = "POST";
  request.setValue("Bearer secret", "Authorization");
  request.httpBody = Data::fromString(R"({"document":"front"})");

  if (c.failure) {
    try {
      session.data(request);
      ADD_FAILURE() << "the redirect was followed";
    } catch (const URLError& error) {
      const std::string message = error.what();
      EXPECT_EQ(error.code(), *c.failure) << message;
      EXPECT_EQ(message.find("CRET"), std::string::npos) << message;
      if (c.namedTarget) {
        EXPECT_NE(message.find(withPorts(*c.namedTarget, first.port(), second.port())),
                  std::string::npos)
            << message;
      }
    }
    EXPECT_EQ(firstHits, 0);
  } else {
    const auto [body, response] = session.data(request);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(body.toString(), "arrived");
    EXPECT_EQ(response.url.path(), "/target");
    EXPECT_EQ(firstHits, 1);
  }
  EXPECT_EQ(secondHits, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectTest,
    ::testing::Values(
        RedirectCase{"httpsToHttpElsewhere", true, "http://localhost:{second}/target",
                     URLError::Code::redirectRefused},
        RedirectCase{"httpsToHttpSamePort", true, "http://localhost:{first}/target",
                     URLError::Code::redirectRefused},
        RedirectCase{"otherPort", false, "http://127.0.0.1:{second}/target",
                     URLError::Code::redirectRefused},
        RedirectCase{"otherHostName", false, "http://localhost:{first}/target",
                     URLError::Code::redirectRefused},
        RedirectCase{"schemeRelativeElsewhere", false, "//localhost:{second}/target",
                     URLError::Code::redirectRefused},
        RedirectCase{"otherScheme", false, "ftp://127.0.0.1:{second}/target",
                     URLError::Code::unsupportedURL},
        // curl follows a Location on any 3xx answer.
        RedirectCase{"multipleChoicesElsewhere", false, "http://127.0.0.1:{second}/target",
                     URLError::Code::redirectRefused, 300},
        RedirectCase{"unknownRedirectElsewhere", false, "http://127.0.0.1:{second}/target",
                     URLError::Code::redirectRefused, 399},
        // The refusal names the target without what it may hide: user
        // information and query.
        RedirectCase{"elsewhereWithSecrets", false,
                     "http://user:SECRET@localhost:{second}/target?token=SECRET",
                     URLError::Code::redirectRefused, 302, "localhost:{second}/target"},
        // A backslash is no end of the authority to the parser, so none to
        // what is left out either.
        RedirectCase{"elsewhereWithBackslashBeforeAt", false,
                     "http://user:SECRET\\@localhost:{second}/target",
                     URLError::Code::redirectRefused, 302, "http://localhost:{second}/target"},
        RedirectCase{"elsewhereWithBackslashInPassword", false,
                     "http://user:SE\\CRET@localhost:{second}/target",
                     URLError::Code::redirectRefused, 302, "http://localhost:{second}/target"},
        RedirectCase{"relativePath", false, "/target", std::nullopt},
        RedirectCase{"sameOriginHttp", false, "http://127.0.0.1:{first}/target", std::nullopt},
        RedirectCase{"sameOriginHttps", true, "https://LOCALHOST:{first}/target", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that redirects to itself for ever: the session gives up, saying so.
TEST(RedirectLoopTest, FailsAsTooManyRedirects) {
  LoopbackServer server;
  std::atomic<int> asked = 0;
  server.routes().Get("/loop", [&asked](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.status = 302;
    res.set_header("Location", "/loop");
  });
  server.start();
  const URLSession session;
  try {
    session.data(*URL::fromString(server.url("/loop")));
    ADD_FAILURE() << "the loop ended";
  } catch (const URLError& error) {
    EXPECT_EQ(error.code(), URLError::Code::tooManyRedirects) << error.what();
  }
  EXPECT_GT(asked, 1);
  EXPECT_LE(asked, 11);
}

}  // namespace
}  // namespace platform
