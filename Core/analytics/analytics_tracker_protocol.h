#pragma once
// The one door through which the kit reports analytics. Neither call throws
// or waits for the network; a call made on the main thread returns at once
// and its work goes on elsewhere.

#include "Core/foundation/untyped_value.h"
#include "analytics-events/analytics_event.h"

namespace core {

class AnalyticsTrackerProtocol {
 public:
  virtual ~AnalyticsTrackerProtocol() = default;
  // An event of the kit's own.
  virtual void track(const eventline::AnalyticsEvent& event) const = 0;
  // An event a hosted module posted, with the context it sent.
  virtual void track(const UntypedMap& webEvent, const UntypedMap& context) const = 0;
};

}  // namespace core
