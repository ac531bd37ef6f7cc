#pragma once
// The context sent with every analytics upload: which SDK sends, for whom,
// on which device and under which configuration, and the runtime snapshots.

#include <utility>
#include <vector>

#include "analytics-events/configuration.h"
#include "analytics-events/device.h"
#include "analytics-events/dynamic_runtime_info.h"
#include "analytics-events/runtime_info.h"
#include "analytics-events/sdk_info.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class SdkContext {
 public:
  SdkContext(RuntimeInfo runtimeInfo, SdkInfo sdkInfo, Device device, Configuration configuration,
             std::vector<DynamicRuntimeInfo> dynamicRuntimeInfo);

  const std::vector<DynamicRuntimeInfo>& dynamicRuntimeInfo() const { return dynamicRuntimeInfo_; }
  void setDynamicRuntimeInfo(std::vector<DynamicRuntimeInfo> dynamicRuntimeInfo) {
    dynamicRuntimeInfo_ = std::move(dynamicRuntimeInfo);
  }

  void encode(platform::Encoder& encoder) const;

 private:
  RuntimeInfo runtimeInfo_;
  SdkInfo sdkInfo_;
  Device device_;
  Configuration configuration_;
  std::vector<DynamicRuntimeInfo> dynamicRuntimeInfo_;
};

}  // namespace eventline
