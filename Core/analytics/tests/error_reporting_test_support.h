#pragma once
// Error reporting against the local service: the kit's real API client with
// a recording retry sleeper, a context provider that can be made to fail,
// and readers of what the service received.

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/analytics/error_reporting_api_service.h"
#include "Core/analytics/sdk_context_providing.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/network/default_api_headers.h"
#include "Core/network/pralix_network_client.h"
#include "Core/network/tests/network_test_support.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::testing {

inline constexpr const char* kErrorsPath = "/v4/sdk/errors";

struct HostIntegration : IntegrationMetadataProviding {
  SDKIntegrationMetadata integrationMetadata() const override {
    return {"core", "native", "100.16.0"};
  }
};

struct HostApplication : ApplicationInfoProviding {
  std::string minimumOSVersion() const override { return "1"; }
  std::string targetVersion() const override { return "2"; }
  std::string applicationId() const override { return "com.example.host"; }
  std::string applicationVersion() const override { return "3"; }
};

// The authenticated client as the kit builds it for error reports: bodies
// written by the analytics encoder (one hour east of UTC here).
inline std::shared_ptr<PralixNetworkClient> makeReportingClient(const SDKToken& token,
                                                                RecordingSleeper& sleeper) {
  return std::make_shared<PralixNetworkClient>(
      makeNetworkClient(sleeper.sleeper(),
                        eventline::analyticsJSONEncoder(platform::TimeZone::fixed(3600))),
      token,
      std::make_shared<DefaultAPIHeaders>(token, std::make_shared<HostIntegration>(),
                                          std::make_shared<HostApplication>(), apiEncoder()),
      nullptr);
}

// Gives the sample context, or fails while `failing` is set.
struct SwitchableContext : SdkContextProviding {
  eventline::SdkContext sdkContext() const override {
    if (failing) throw std::runtime_error("identifiers cannot be formed");
    return sampleContext();
  }
  std::atomic<bool> failing{false};
};

// Each request to the errors path, as the list of its reports' "value"s.
inline std::vector<std::vector<std::string>> sentValues(const sandbox::SandboxService& service) {
  std::vector<std::vector<std::string>> batches;
  for (const auto& request : service.requests(kErrorsPath)) {
    const auto body = nlohmann::json::parse(request.body);
    std::vector<std::string> values;
    for (const auto& error : body.at("errors")) {
      values.push_back(error.at("errorInformation").at("value").get<std::string>());
    }
    batches.push_back(std::move(values));
  }
  return batches;
}

// "<prefix>1" ... "<prefix><count>"
inline std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

}  // namespace core::testing
