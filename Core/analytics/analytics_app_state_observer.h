#pragma once
// Reports the application's life cycle as flow-state events: inactive
// ("AppInactive", "AppInBackground"), resumed ("AppBackInForeground",
// "AppBackToActive") and error ("AppTerminated"). Each notification starts
// its tracking on a background queue and returns, so the main thread never
// waits for analytics; two quick ones may be uploaded in either order.
//
// Set it up as the life-cycle observer's delegate, then start observing;
// releasing it stops the observing.

#include <memory>
#include <string_view>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/analytics/app_lifecycle_observer.h"
#include "analytics-events/flow_state_event.h"

namespace core {

class AnalyticsAppStateObserver : public AppLifecycleObserverDelegate,
                                  public std::enable_shared_from_this<AnalyticsAppStateObserver> {
 public:
  // Made only in a shared pointer: a tracking task keeps the observer alive.
  AnalyticsAppStateObserver(std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
                            std::shared_ptr<AppLifecycleObservation> lifeCycleObserver);
  ~AnalyticsAppStateObserver() override;
  AnalyticsAppStateObserver(const AnalyticsAppStateObserver&) = delete;
  AnalyticsAppStateObserver& operator=(const AnalyticsAppStateObserver&) = delete;

  void appWillResignActive() override;
  void appDidEnterBackground() override;
  void appWillEnterForeground() override;
  void appDidBecomeActive() override;
  void appWillTerminate() override;

 private:
  void report(eventline::FlowStateEvent::State state, std::string_view reason);

  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker_;
  std::shared_ptr<AppLifecycleObservation> lifeCycleObserver_;
};

}  // namespace core
