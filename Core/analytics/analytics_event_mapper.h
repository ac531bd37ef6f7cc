#pragma once
// Turns one analytics event, or the JSON of a hosted module's event, into an
// upload payload with the context of the moment; the kit's one source of that
// context, which error reports carry too. Nothing is cached: every payload
// gets a context built afresh.

#include <optional>

#include "Core/analytics/analytics_payload.h"
#include "Core/analytics/configuration_mapper.h"
#include "Core/analytics/device_mapper.h"
#include "Core/analytics/dynamic_runtime_info_mapper.h"
#include "Core/analytics/runtime_info_mapper.h"
#include "Core/analytics/sdk_info_mapper.h"
#include "Core/foundation/json.h"
#include "analytics-events/analytics_event.h"
#include "analytics-events/sdk_context.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

class AnalyticsEventMapping {
 public:
  virtual ~AnalyticsEventMapping() = default;
  // The event as JSON, or no event when it cannot be written (a NaN, say).
  // Fails only as the context does.
  virtual AnalyticsPayload map(const eventline::AnalyticsEvent& event) const = 0;
  // One event, or none when absent.
  virtual AnalyticsPayload map(const std::optional<JSON>& event) const = 0;
};

class SdkContextProviding {
 public:
  virtual ~SdkContextProviding() = default;
  virtual eventline::SdkContext sdkContext() const = 0;
};

class AnalyticsEventMapper : public AnalyticsEventMapping, public SdkContextProviding {
 public:
  AnalyticsEventMapper(SDKInfoMapper sdkInfoMapper, RuntimeInfoMapper runtimeInfoMapper,
                       DynamicRuntimeInfoMapper dynamicRuntimeInfoMapper, DeviceMapper deviceMapper,
                       ConfigurationMapper configurationMapper, platform::JSONEncoder encoder,
                       platform::JSONDecoder decoder);

  AnalyticsPayload map(const eventline::AnalyticsEvent& event) const override;
  AnalyticsPayload map(const std::optional<JSON>& event) const override;

  // Runtime information first: when it fails (a token claim that is not a
  // UUID), nothing else is asked and the error is passed on unchanged.
  eventline::SdkContext sdkContext() const override;

 private:
  SDKInfoMapper sdkInfoMapper_;
  RuntimeInfoMapper runtimeInfoMapper_;
  DynamicRuntimeInfoMapper dynamicRuntimeInfoMapper_;
  DeviceMapper deviceMapper_;
  ConfigurationMapper configurationMapper_;
  platform::JSONEncoder encoder_;
  platform::JSONDecoder decoder_;
};

}  // namespace core
