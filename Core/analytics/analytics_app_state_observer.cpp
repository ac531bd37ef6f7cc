/*
 * Turns each life-cycle callback into a tracked flow-state event. A callback picks a state and a
 * raw reason string, and report() builds the event and queues its tracking. The queued block owns
 * the observer, so the tracker is still there when the block runs, even if every outside owner has
 * let go by then.
 */
#include "Core/analytics/analytics_app_state_observer.h"

#include "Core/analytics/flow_state_events.h"
#include "analytics-events/flow_states.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {

namespace {
using State = eventline::FlowStateEvent::State;
using eventline::FlowStates;
}  // namespace

AnalyticsAppStateObserver::AnalyticsAppStateObserver(
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
    std::shared_ptr<AppLifecycleObservation> lifeCycleObserver)
    : analyticsTracker_(std::move(analyticsTracker)),
      lifeCycleObserver_(std::move(lifeCycleObserver)) {}

AnalyticsAppStateObserver::~AnalyticsAppStateObserver() {
  // The life-cycle observer is shared and may outlive this object, so it is told to stop here. It
  // must not be null.
  lifeCycleObserver_->stopObserving();
}

void AnalyticsAppStateObserver::appWillResignActive() {
  report(State::inactive, platform::rawValue(FlowStates::FlowInactiveReasons::appInactive));
}

void AnalyticsAppStateObserver::appDidEnterBackground() {
  report(State::inactive, platform::rawValue(FlowStates::FlowInactiveReasons::appInBackground));
}

void AnalyticsAppStateObserver::appWillEnterForeground() {
  report(State::resumed, platform::rawValue(FlowStates::FlowResumedReasons::appBackInForeground));
}

void AnalyticsAppStateObserver::appDidBecomeActive() {
  report(State::resumed, platform::rawValue(FlowStates::FlowResumedReasons::appBackToActive));
}

void AnalyticsAppStateObserver::appWillTerminate() {
  // May not be uploaded before the process ends.
  report(State::error, platform::rawValue(FlowStates::FlowErrorStates::appTerminated));
}

void AnalyticsAppStateObserver::report(State state, std::string_view reason) {
  // shared_from_this() throws std::bad_weak_ptr when no shared pointer owns the object. The
  // captures are evaluated on the calling thread, so the event is built before the block is
  // queued.
  platform::globalQueue()->async(
      [self = shared_from_this(), event = flowStateEvent(state, reason)] {
        self->analyticsTracker_->track(event);
      });
}

}  // namespace core
