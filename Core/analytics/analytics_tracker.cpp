/*
 * Both track() overloads follow the same path: check the gate, leave the main thread if needed,
 * have the mapper build a payload, start the upload, then notify the integrator. Leaving the main
 * thread means queuing a call to the same overload on a copy of the tracker, which then runs the
 * path from the top. The kit's events are stamped on the way; web events are passed on as
 * received.
 */
#include "Core/analytics/analytics_tracker.h"

#include "Core/analytics/iso8601_utc_string.h"
#include "Core/analytics/web_event.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/main_queue.h"

namespace core {

AnalyticsTracker::AnalyticsTracker(
    std::shared_ptr<const AnalyticsEventMapping> analyticsEventMapper,
    std::shared_ptr<const AnalyticsSQSApiServicing> analyticsSQSService,
    SDKConfigResponse sdkConfig, bool disableBehaviouralAnalyticsFromPublicAPI,
    portica::Callbacks::OnAnalytics integratorOnAnalytics, platform::JSONEncoder encoder,
    platform::JSONDecoder decoder, std::shared_ptr<const DateProviding> dateProvider,
    std::shared_ptr<const UUIDProviding> uuidProvider)
    : analyticsEventMapper_(std::move(analyticsEventMapper)),
      analyticsSQSService_(std::move(analyticsSQSService)),
      sdkConfig_(std::move(sdkConfig)),
      disableBehaviouralAnalyticsFromPublicAPI_(disableBehaviouralAnalyticsFromPublicAPI),
      integratorOnAnalytics_(std::move(integratorOnAnalytics)),
      encoder_(std::move(encoder)),
      decoder_(std::move(decoder)),
      dateProvider_(std::move(dateProvider)),
      uuidProvider_(std::move(uuidProvider)) {}

bool AnalyticsTracker::allows(const std::optional<eventline::EventType>& eventType) const {
  if (!eventType) return false;
  switch (*eventType) {
    case eventline::EventType::essential:
      return !sdkConfig_.sdkFeatures.disableEssentialAnalytics;
    case eventline::EventType::behavioural:
      // Either switch is enough to refuse: a remote flag of false with an integrator flag of true
      // gives true && false. An essential event still passes with those settings, since the
      // integrator's flag is not consulted for it.
      return !sdkConfig_.sdkFeatures.disableBehaviouralAnalytics &&
             !disableBehaviouralAnalyticsFromPublicAPI_;
  }
  return false;
}

void AnalyticsTracker::track(const eventline::AnalyticsEvent& event) const {
  // Checked before the thread change, so a refused event costs neither a copy nor a queued block.
  if (!allows(event.eventType())) return;
  if (platform::MainQueue::isMainThread()) {
    // Building the context reads the settings file: the main thread does
    // not wait for that, and the integrator is never called on it.
    std::shared_ptr<const eventline::AnalyticsEvent> copy = event.clone();
    // The caller's event may be gone when the block runs, hence the clone; the tracker is copied
    // for the same reason. The second call is off the main thread and skips this branch.
    platform::globalQueue()->async([tracker = *this, copy] { tracker.track(*copy); });
    return;
  }
  // Stamped before mapping, so the upload and the integrator's event carry the same runtime id and
  // time.
  auto stamped = event.clone();
  stamped->setEventMetadata(
      eventline::EventMetadata(uuidProvider_->uuid(), std::nullopt, dateProvider_->currentDate()));
  std::optional<AnalyticsPayload> payload;
  try {
    payload.emplace(analyticsEventMapper_->map(*stamped));
  } catch (...) {
    // Leaves before the notification too: without a context the integrator hears nothing.
    return;
  }
  // A failure inside send() is not reported back, so the integrator is notified even then.
  send(*payload);
  if (stamped->customerFacing()) {
    const auto& metadata = *stamped->eventMetadata();
    notifyIntegrator(portica::IdvEvent{
        stamped->identifier(),
        {metadata.runtimeId().uuidString(), iso8601UTCString(metadata.generatedAt())}});
  }
}

void AnalyticsTracker::track(const UntypedMap& webEvent, const UntypedMap& context) const {
  // The decoded form serves the gate and the notification. The upload uses the raw map, so fields
  // that WebEvent does not read still travel.
  const std::optional<WebEvent> decoded = WebEvent::fromBridge(webEvent);
  if (!decoded || !allows(decoded->eventType)) return;
  if (platform::MainQueue::isMainThread()) {
    platform::globalQueue()->async(
        [tracker = *this, webEvent, context] { tracker.track(webEvent, context); });
    return;
  }
  std::optional<AnalyticsPayload> payload;
  try {
    // Already JSON, so this takes the mapper's optional overload and skips its coding step.
    payload.emplace(analyticsEventMapper_->map(JSON(UntypedValue(webEvent))));
  } catch (...) {
    return;
  }
  send(WebAnalyticsPayload{std::move(payload->context), std::move(payload->events),
                           JSON(UntypedValue(context))});
  if (decoded->customerFacing) {
    portica::IdvEvent::EventMetadata metadata;
    // Without metadata from the page, the integrator still gets the event, with
    // default-constructed metadata.
    if (const auto& stamp = decoded->eventMetadata) {
      metadata = {stamp->runtimeId().uuidString(), iso8601UTCString(stamp->generatedAt())};
    }
    notifyIntegrator(portica::IdvEvent{decoded->identifier, std::move(metadata)});
  }
}

template <class Payload>
void AnalyticsTracker::send(const Payload& payload) const {
  std::optional<JSON> json;
  try {
    // The upload service takes JSON rather than encoded bytes, which is why the result is decoded
    // again.
    json = decoder_.decode<JSON>(encoder_.encode(payload));
  } catch (...) {
    return;
  }
  analyticsSQSService_->track(AnalyticsSQSEvent::event(std::move(*json)));
}

void AnalyticsTracker::notifyIntegrator(const portica::IdvEvent& event) const {
  if (!integratorOnAnalytics_) return;
  try {
    integratorOnAnalytics_(event);
  } catch (...) {
    // The integrator's failure is not the kit's to report.
  }
}

}  // namespace core
