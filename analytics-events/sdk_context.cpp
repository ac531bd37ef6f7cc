/*
 * Builds the upload context from parts taken by value and moved into place, then writes them as
 * one keyed record. Encoding pairs each key with a member pointer and reads the member at that
 * moment, so snapshots replaced through the setter appear in the next encode, not in earlier
 * output.
 */
#include "analytics-events/sdk_context.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

SdkContext::SdkContext(RuntimeInfo runtimeInfo, SdkInfo sdkInfo, Device device,
                       Configuration configuration,
                       std::vector<DynamicRuntimeInfo> dynamicRuntimeInfo)
    : runtimeInfo_(std::move(runtimeInfo)),
      sdkInfo_(std::move(sdkInfo)),
      device_(std::move(device)),
      configuration_(std::move(configuration)),
      dynamicRuntimeInfo_(std::move(dynamicRuntimeInfo)) {}

void SdkContext::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("runtimeInfo", &SdkContext::runtimeInfo_),
                       platform::field("sdkInfo", &SdkContext::sdkInfo_),
                       platform::field("device", &SdkContext::device_),
                       platform::field("configuration", &SdkContext::configuration_),
                       platform::field("dynamicRuntimeInfo", &SdkContext::dynamicRuntimeInfo_));
}

}  // namespace eventline
