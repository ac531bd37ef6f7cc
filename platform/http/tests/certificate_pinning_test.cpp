// Certificate pinning against a local TLS server whose self-signed
// certificate is made by the test.

#include <gtest/gtest.h>

#include <variant>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/tests/temporary_certificate.h"
#include "platform/http/url_session.h"

namespace platform {
namespace {

// Gives each test a new certificate and a running TLS server that uses it, and turns a read of the
// server's root page into one comparable value.
class CertificatePinningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<testing::LoopbackServer>(testing::tlsServer(*certificate));
    // Added before start(), which begins serving on another thread.
    server->routes().Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure", "text/plain");
    });
    server->start();
  }

  // Makes the test's own certificate an accepted authority, so that in the tests built on this the
  // pins alone decide the result.
  URLSessionConfiguration trusting() const {
    URLSessionConfiguration configuration;
    configuration.trustedCertificateAuthorityFile = certificate->certificateFile;
    return configuration;
  }

  // The status, or the error code of the failure.
  std::variant<int, URLError::Code> fetch(const URLSessionConfiguration& configuration) const {
    // A new session for each call, so the given configuration applies from its first request. Only
    // a URLError becomes a result; other exceptions leave the function.
    try {
      return URLSession(configuration)
          .data(*URL::fromString(server->url("/", "https", "localhost")))
          .second.statusCode;
    } catch (const URLError& error) {
      return error.code();
    }
  }

  // Declared before the server, so it is destroyed after it and outlasts the server made from it.
  testing::TemporaryCertificate certificate;
  std::unique_ptr<testing::LoopbackServer> server;
};

TEST_F(CertificatePinningTest, TheRightPinPasses) {
  auto configuration = trusting();
  // The first pin does not match and the second does: one match anywhere in the list is enough.
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                                         certificate->publicKeyPin};
  EXPECT_EQ(fetch(configuration), (std::variant<int, URLError::Code>(200)));
}

TEST_F(CertificatePinningTest, AWrongPinFails) {
  auto configuration = trusting();
  // The certificate itself is accepted here, so the refusal comes from the pin, and the error code
  // tells it from a failed verification.
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="};
  EXPECT_EQ(fetch(configuration),
            (std::variant<int, URLError::Code>(URLError::Code::publicKeyPinMismatch)));
}

TEST_F(CertificatePinningTest, MalformedPinsRefuseEveryServer) {
  auto configuration = trusting();
  // A list with no usable pin must not count as an empty one, which would let the read through
  // with 200.
  configuration.pinnedPublicKeyHashes = {"not a pin"};
  EXPECT_EQ(fetch(configuration),
            (std::variant<int, URLError::Code>(URLError::Code::publicKeyPinMismatch)));
  // Beside the right pin too: a broken list is not trusted in part.
  configuration.pinnedPublicKeyHashes = {certificate->publicKeyPin, "not a pin"};
  EXPECT_EQ(fetch(configuration),
            (std::variant<int, URLError::Code>(URLError::Code::publicKeyPinMismatch)));
}

TEST_F(CertificatePinningTest, PinsApplyOnlyToTheirHosts) {
  auto configuration = trusting();
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="};
  // fetch() asks for localhost, which this list does not name, so the pin that is refused in the
  // tests above is not applied.
  configuration.pinnedHosts = {"api.example.test"};
  EXPECT_EQ(fetch(configuration), (std::variant<int, URLError::Code>(200)));
}

// One session, requests one after another: a pinned host's pins hold for
// its requests only, whichever host the request before went to.
TEST_F(CertificatePinningTest, EachRequestGetsItsOwnHostsPins) {
  auto configuration = trusting();
  configuration.pinnedPublicKeyHashes = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="};
  configuration.pinnedHosts = {"localhost"};
  // Shared by the three reads below, unlike in fetch(), so that pin settings carried from one
  // request to the next would show.
  const URLSession session(configuration);
  auto fetchFrom = [&](const std::string& host) -> std::variant<int, URLError::Code> {
    try {
      return session.data(*URL::fromString(server->url("/", "https", host))).second.statusCode;
    } catch (const URLError& error) {
      return error.code();
    }
  };
  const std::variant<int, URLError::Code> refused = URLError::Code::publicKeyPinMismatch;
  EXPECT_EQ(fetchFrom("localhost"), refused);
  // The same server under a host that is not pinned: the wrong pin must not follow from the
  // refused request before it.
  EXPECT_EQ(fetchFrom("127.0.0.1"), (std::variant<int, URLError::Code>(200)));
  // Asked again after a success, since a session that had dropped the pins for the last host would
  // now answer 200.
  EXPECT_EQ(fetchFrom("localhost"), refused);
}

TEST_F(CertificatePinningTest, VerificationStaysOnWithoutPins) {
  // No pins and no added authority: the self-signed certificate must still be refused, now as
  // untrusted rather than as a pin mismatch. The second read differs only in its authority file,
  // which shows that the file is what makes the server acceptable.
  EXPECT_EQ(fetch(URLSessionConfiguration{}),
            (std::variant<int, URLError::Code>(URLError::Code::serverCertificateUntrusted)));
  EXPECT_EQ(fetch(trusting()), (std::variant<int, URLError::Code>(200)));
}

}  // namespace
}  // namespace platform
