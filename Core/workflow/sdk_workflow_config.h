#pragma once
// The workflow's settings for the kit, and the request that reads them for
// one version of a workflow.

#include <cstdint>
#include <string>
#include <tuple>

#include "Core/network/pralix_request.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct SDKWorkflowConfig {
  bool disableWelcomeScreen = false;
  bool useCodeConfigurations = false;

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("disableWelcomeScreen", &SDKWorkflowConfig::disableWelcomeScreen),
        platform::field("useCodeConfigurations", &SDKWorkflowConfig::useCodeConfigurations)};
  }
  bool operator==(const SDKWorkflowConfig&) const = default;
};

class SDKWorkflowConfigRequest : public PralixRequest {
 public:
  SDKWorkflowConfigRequest(std::string workflowId, std::int64_t workflowVersion)
      : workflowId(std::move(workflowId)), workflowVersion(workflowVersion) {}

  std::string workflowId;
  std::int64_t workflowVersion;

  PralixPath pralixPath() const override {
    return PralixPath::sdkWorkflowConfiguration(workflowId, workflowVersion);
  }
};

}  // namespace core
