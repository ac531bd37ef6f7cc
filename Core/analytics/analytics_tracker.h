#pragma once
// Decides whether an event may be tracked, stamps it, uploads it with the
// context of the moment and tells the integrator of customer-facing events.
//
// The gate: an event without a type never passes; an essential one unless the
// remote configuration disables essential analytics; a behavioural one unless
// the remote configuration or the integrator disables behavioural analytics.
//
// Every accepted event is one upload of its own. Nothing that goes wrong is
// thrown, logged or retried: the event is lost. The integrator's callback
// runs on the tracking thread, never the main thread, after the upload has
// been started; an exception it throws is dropped.

#include <memory>

#include "Core/analytics/analytics_event_mapper.h"
#include "Core/analytics/analytics_sqs_api_service.h"
#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/foundation/date_provider.h"
#include "Core/foundation/uuid_provider.h"
#include "Core/network/sdk_config_response.h"
#include "analytics-events/event_type.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "public-api/callbacks.h"

namespace core {

class AnalyticsTracker : public AnalyticsTrackerProtocol {
 public:
  // `encoder` and `decoder` are the event coders; `dateProvider` and
  // `uuidProvider` stamp the kit's events.
  AnalyticsTracker(std::shared_ptr<const AnalyticsEventMapping> analyticsEventMapper,
                   std::shared_ptr<const AnalyticsSQSApiServicing> analyticsSQSService,
                   SDKConfigResponse sdkConfig, bool disableBehaviouralAnalyticsFromPublicAPI,
                   portica::Callbacks::OnAnalytics integratorOnAnalytics,
                   platform::JSONEncoder encoder, platform::JSONDecoder decoder,
                   std::shared_ptr<const DateProviding> dateProvider,
                   std::shared_ptr<const UUIDProviding> uuidProvider);

  // A copy of the event gets a new runtime id and the current time, whatever
  // it carried, and is uploaded. An event that cannot be written as JSON is
  // uploaded without its body and still reaches the integrator; a context
  // that cannot be built (a token claim that is not a UUID) drops it.
  void track(const eventline::AnalyticsEvent& event) const override;
  // The event is uploaded as the page sent it, unstamped, with the page's
  // context as "webContext". One that does not read as a web event is dropped.
  void track(const UntypedMap& webEvent, const UntypedMap& context) const override;

 private:
  bool allows(const std::optional<eventline::EventType>& eventType) const;
  // Writes the payload with the event encoder and reads it back, so dates
  // travel as the encoder's strings, then starts its upload. A payload that
  // cannot be written is not uploaded.
  template <class Payload>
  void send(const Payload& payload) const;
  void notifyIntegrator(const portica::IdvEvent& event) const;

  std::shared_ptr<const AnalyticsEventMapping> analyticsEventMapper_;
  std::shared_ptr<const AnalyticsSQSApiServicing> analyticsSQSService_;
  SDKConfigResponse sdkConfig_;
  bool disableBehaviouralAnalyticsFromPublicAPI_;
  portica::Callbacks::OnAnalytics integratorOnAnalytics_;
  platform::JSONEncoder encoder_;
  platform::JSONDecoder decoder_;
  std::shared_ptr<const DateProviding> dateProvider_;
  std::shared_ptr<const UUIDProviding> uuidProvider_;
};

}  // namespace core
