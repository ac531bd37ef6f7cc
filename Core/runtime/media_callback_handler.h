#pragma once
// Hands every media result of one module run to the integrator's media
// callback and tells analytics before and after the hand-over.

#include <memory>
#include <string>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/runtime/media_callback_handling.h"
#include "analytics-events/analytics_module.h"
#include "public-api/callbacks.h"

namespace core {

class MediaCallbackHandler final : public MediaCallbackHandling {
 public:
  // `moduleName` is the instruction's module; an empty `onMedia` is none.
  MediaCallbackHandler(std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
                       const std::string& moduleName, portica::Callbacks::OnMedia onMedia);

  // Without a callback nothing happens; otherwise a "started" event, the
  // callback on the caller's thread, then a "completed" event.
  void handleMedia(const portica::MediaResult& media) override;

  eventline::AnalyticsModule module() const { return module_; }

  // The analytics module of a capture module's name: the module of the same
  // case, else facePhoto (names of no capture module, and capture modules
  // that analytics does not name).
  static eventline::AnalyticsModule analyticsModule(const std::string& moduleName);

 private:
  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker_;
  eventline::AnalyticsModule module_;
  portica::Callbacks::OnMedia onMedia_;
};

}  // namespace core
