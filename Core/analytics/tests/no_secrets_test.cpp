// Error records leave the device: nothing the service receives from the
// logger may hold the SDK token or the upload signing key, also when the
// failures logged involve them or a caller puts them into metadata.

#include <gtest/gtest.h>

#include "Core/analytics/default_logger.h"
#include "Core/analytics/error_batcher.h"
#include "Core/analytics/remote_error_log_printer.h"
#include "Core/analytics/tests/error_reporting_test_support.h"
#include "Core/foundation/jwt_token_decoder.h"
#include "Core/network/upload_signing_key.h"
#include "platform/crypto/crypto.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {
namespace {

struct ConfigurationProbe : PralixRequest {
  PralixPath pralixPath() const override { return PralixPath::configurationService(); }
  RequestMethod method() const override { return RequestMethod::post; }
};

template <class F>
std::exception_ptr failureOf(F&& body) {
  try {
    body();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(NoSecretsTest, NoBodyTheServiceReceivedHoldsTheTokenOrTheSigningKey) {
  sandbox::SandboxService service;
  service.start();
  const auto token = core::testing::makeToken(service.baseURL(), "applicant-secret-7");
  const std::string signingKey = platform::crypto::randomBytes(32).base64EncodedString();
  service.setUploadSigningKey(signingKey);
  core::testing::RecordingSleeper sleeper;
  const auto client = core::testing::makeReportingClient(token, sleeper);
  auto uploads = std::make_shared<UploadQueue>();
  auto logQueue = std::make_shared<platform::ConcurrentQueue>("test.secrets.logs");
  auto remote = RemoteErrorLogPrinter::make(
      std::make_shared<ErrorReportingApiService>(client),
      std::make_shared<core::testing::SwitchableContext>(), std::make_shared<ErrorPayloadMapper>(),
      std::make_shared<ErrorBatcher>(20, 200), std::make_shared<platform::NotificationCenter>(),
      uploads);
  const DefaultLogger logger(
      LoggerLabel::core,
      std::make_shared<MultiLogPrinter>(std::vector<std::shared_ptr<LogPrinting>>{remote}),
      logQueue);

  // A service that echoes the token and the key in a failing answer.
  service.script("POST", "/v3.6/sdk/configurations",
                 {{401, R"({"token":")" + token.rawToken + R"(","key":")" + signingKey + "\"}"}});
  logger.error(failureOf([&] { client->send<VoidResponse>(ConfigurationProbe()); }),
               "Configuration failed");
  // A token whose body lacks its claims but carries the applicant.
  const auto dot = token.rawToken.find('.');
  const std::string brokenToken =
      token.rawToken.substr(0, dot + 1) +
      core::testing::base64url(R"({"payload":{"app":"applicant-secret-7"}})") + ".signature";
  logger.error(failureOf([&] { JWTTokenDecoder::decode(brokenToken); }), "Token rejected");
  // A key setting one byte short.
  UploadSigningKey shortKey([&](const std::string&) {
    return platform::Data(std::vector<std::uint8_t>(31, 0x42)).base64EncodedString();
  });
  logger.error(failureOf([&] { shortKey.key(); }), "No signing key");
  // A careless caller.
  logger.error("Metadata", {{"token", token.rawToken}, {"key", signingKey}});
  // Records may reach the printer in any order: the fatal one goes last.
  logQueue->syncBarrier([] {});
  uploads->waitForSubmittedTasks();
  logger.fatal("Stop");
  logQueue->syncBarrier([] {});
  uploads->waitForSubmittedTasks();

  const auto reports = service.requests(core::testing::kErrorsPath);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(reports.front().body).at("errors").size(), 5u);
  const auto tokenBody = token.rawToken.substr(dot + 1, token.rawToken.rfind('.') - dot - 1);
  for (const auto& request : service.requests()) {
    for (const std::string& secret :
         {token.rawToken, tokenBody, signingKey, std::string("applicant-secret-7")}) {
      EXPECT_EQ(request.body.find(secret), std::string::npos)
          << request.path << " carries a secret: " << request.body;
    }
  }
  uploads->shutDown();
}

}  // namespace
}  // namespace core
