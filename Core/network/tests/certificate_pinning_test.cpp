// Pins against the sandbox service over TLS on loopback.

#include <gtest/gtest.h>

#include <filesystem>

#include "Core/network/max_retry_attempts_reached_error.h"
#include "Core/network/network_error.h"
#include "Core/network/session_configuration.h"
#include "Core/network/tests/network_test_support.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using testing::failureOf;

class CertificatePinningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    directory = std::filesystem::temp_directory_path() /
                ("network-pins-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(directory);
    certificate = sandbox::SandboxCertificate::make(directory.string());
    service.startTLS(certificate);
    service.script("GET", "/v3.6/probe", {{200, "{}"}});
  }
  void TearDown() override {
    service.stop();
    std::filesystem::remove_all(directory);
  }

  std::exception_ptr sendWithPins(std::vector<std::string> pins,
                                  std::vector<std::string> hosts = {}) {
    auto configuration = sessionConfiguration(std::move(pins), std::move(hosts));
    configuration.trustedCertificateAuthorityFile = certificate.certificateFile;
    const auto client =
        testing::makeNetworkClient(sleeper.sleeper(), testing::apiEncoder(),
                                   std::make_shared<const platform::URLSession>(configuration));
    return failureOf([&] {
      client->send<VoidResponse>({.path = "/v3.6/probe",
                                  .host = RequestHost::custom(service.baseURL()),
                                  .retryStrategy = RequestRetryStrategy::standard()});
    });
  }

  std::filesystem::path directory;
  sandbox::SandboxCertificate certificate;
  sandbox::SandboxService service;
  testing::RecordingSleeper sleeper;
};

TEST_F(CertificatePinningTest, AMatchingPinLetsTheRequestThrough) {
  EXPECT_EQ(sendWithPins({}), nullptr);
  EXPECT_EQ(
      sendWithPins({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", certificate.publicKeyPin}),
      nullptr);
  // Pins for other hosts leave this one alone.
  EXPECT_EQ(sendWithPins({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}, {"api.example.test"}),
            nullptr);
}

TEST_F(CertificatePinningTest, AMismatchFailsEveryAttemptRecognisably) {
  const auto error = sendWithPins({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="});
  const auto* retries = testing::as<MaxRetryAttemptsReachedError>(error);
  ASSERT_NE(retries, nullptr);
  for (const auto& each : retries->encounteredErrors()) {
    ASSERT_NE(testing::as<platform::URLError>(each), nullptr);
    EXPECT_EQ(testing::as<platform::URLError>(each)->code(),
              platform::URLError::Code::publicKeyPinMismatch);
  }
  EXPECT_TRUE(isCertificatePinningFailure(error));
  EXPECT_TRUE(service.requests().empty());
}

TEST(CertificatePinningFailureTest, OtherFailuresAreNotPinningFailures) {
  EXPECT_FALSE(isCertificatePinningFailure(nullptr));
  EXPECT_FALSE(isCertificatePinningFailure(
      std::make_exception_ptr(NetworkError::unsuccessfulRequestError({}))));
  EXPECT_FALSE(isCertificatePinningFailure(std::make_exception_ptr(
      platform::URLError(platform::URLError::Code::cannotConnectToHost, "u", "d"))));
  EXPECT_FALSE(isCertificatePinningFailure(
      std::make_exception_ptr(MaxRetryAttemptsReachedError({std::make_exception_ptr(
          platform::URLError(platform::URLError::Code::timedOut, "u", "d"))}))));
  EXPECT_TRUE(isCertificatePinningFailure(std::make_exception_ptr(
      platform::URLError(platform::URLError::Code::publicKeyPinMismatch, "u", "d"))));
}

TEST(SessionConfigurationTest, SixtySecondsWithoutPinsByDefault) {
  const auto configuration = sessionConfiguration();
  EXPECT_EQ(configuration.timeoutIntervalForRequest, std::chrono::seconds(60));
  EXPECT_TRUE(configuration.pinnedPublicKeyHashes.empty());
}

}  // namespace
}  // namespace core
