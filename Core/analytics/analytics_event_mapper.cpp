/*
 * Builds a payload in two stages: a typed event is first coded to JSON, then both map() overloads
 * meet in the one that adds the context. A coding failure costs the event's body alone, while an
 * exception from a context mapper travels through map() to the caller.
 */
#include "Core/analytics/analytics_event_mapper.h"

#include <exception>
#include <vector>

namespace core {

AnalyticsEventMapper::AnalyticsEventMapper(SDKInfoMapper sdkInfoMapper,
                                           RuntimeInfoMapper runtimeInfoMapper,
                                           DynamicRuntimeInfoMapper dynamicRuntimeInfoMapper,
                                           DeviceMapper deviceMapper,
                                           ConfigurationMapper configurationMapper,
                                           platform::JSONEncoder encoder,
                                           platform::JSONDecoder decoder)
    : sdkInfoMapper_(std::move(sdkInfoMapper)),
      runtimeInfoMapper_(std::move(runtimeInfoMapper)),
      dynamicRuntimeInfoMapper_(std::move(dynamicRuntimeInfoMapper)),
      deviceMapper_(std::move(deviceMapper)),
      configurationMapper_(std::move(configurationMapper)),
      encoder_(std::move(encoder)),
      decoder_(std::move(decoder)) {}

AnalyticsPayload AnalyticsEventMapper::map(const eventline::AnalyticsEvent& event) const {
  // Stays empty when encoding or decoding throws, because the assignment is then never completed.
  std::optional<JSON> json;
  try {
    // The round trip turns the event's dates into the strings the encoder
    // writes.
    json = decoder_.decode<JSON>(encoder_.encode(event));
  } catch (const std::exception&) {
    // The event goes without its body; the context still does.
  }
  // Called outside the try block, so a context failure is not swallowed as if the event were
  // unwritable. The optional argument selects the other overload.
  return map(json);
}

AnalyticsPayload AnalyticsEventMapper::map(const std::optional<JSON>& event) const {
  eventline::SdkContext context = sdkContext();
  std::vector<JSON> events;
  // The list ends up with one element or none, never a null placeholder.
  if (event) events.push_back(*event);
  return AnalyticsPayload{std::move(context), std::move(events)};
}

eventline::SdkContext AnalyticsEventMapper::sdkContext() const {
  // Separate statements fix the order of these calls. Written as constructor arguments they could
  // run in any order, and the runtime information might no longer come first.
  eventline::RuntimeInfo runtimeInfo = runtimeInfoMapper_.makeRuntimeInfo();
  eventline::SdkInfo sdkInfo = sdkInfoMapper_.makeSdkInfo();
  eventline::Device device = deviceMapper_.makeDevice();
  eventline::Configuration configuration = configurationMapper_.makeConfiguration();
  // Reported as a list, here with exactly one entry: the state at this call.
  std::vector<eventline::DynamicRuntimeInfo> dynamicRuntimeInfo{
      dynamicRuntimeInfoMapper_.makeDynamicRuntimeInfo()};
  return eventline::SdkContext(std::move(runtimeInfo), std::move(sdkInfo), std::move(device),
                               std::move(configuration), std::move(dynamicRuntimeInfo));
}

}  // namespace core
