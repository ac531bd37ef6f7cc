/*
 * Registers one block per life-cycle notification and keeps the tokens for removing them later.
 * The blocks share the small delegate holder instead of pointing at the observer, so a block still
 * running after the observer is released has valid data. Two mutexes keep apart what they guard:
 * one the delegate, the other the token list.
 */
#include "Core/analytics/app_lifecycle_observer.h"

#include <utility>

#include "platform/notifications/application_notifications.h"

namespace core {

AppLifecycleObserver::AppLifecycleObserver(
    std::shared_ptr<platform::NotificationCenter> notificationCenter)
    : notificationCenter_(std::move(notificationCenter)) {}

AppLifecycleObserver::~AppLifecycleObserver() {
  stopObserving();
}

std::shared_ptr<AppLifecycleObserverDelegate> AppLifecycleObserver::delegate() const {
  std::lock_guard lock(delegate_->mutex);
  // Null when no delegate was set or it has been released.
  return delegate_->delegate.lock();
}

void AppLifecycleObserver::setDelegate(std::weak_ptr<AppLifecycleObserverDelegate> delegate) {
  std::lock_guard lock(delegate_->mutex);
  delegate_->delegate = std::move(delegate);
}

void AppLifecycleObserver::startObserving() {
  using Callback = void (AppLifecycleObserverDelegate::*)();
  using platform::ApplicationNotifications;
  const std::pair<const char*, Callback> targets[] = {
      {ApplicationNotifications::didEnterBackground,
       &AppLifecycleObserverDelegate::appDidEnterBackground},
      {ApplicationNotifications::willTerminate, &AppLifecycleObserverDelegate::appWillTerminate},
      {ApplicationNotifications::willResignActive,
       &AppLifecycleObserverDelegate::appWillResignActive},
      {ApplicationNotifications::didBecomeActive,
       &AppLifecycleObserverDelegate::appDidBecomeActive},
      {ApplicationNotifications::willEnterForeground,
       &AppLifecycleObserverDelegate::appWillEnterForeground},
  };
  // Held for the whole loop, so a concurrent stopObserving() takes either none or all of this
  // call's tokens. Calling this again without stopping adds five more registrations.
  std::lock_guard lock(tokensMutex_);
  for (const auto& [name, callback] : targets) {
    tokens_.push_back(notificationCenter_->addObserver(
        name, nullptr, [shared = delegate_, callback](const platform::Notification&) {
          std::shared_ptr<AppLifecycleObserverDelegate> delegate;
          {
            std::lock_guard delegateLock(shared->mutex);
            delegate = shared->delegate.lock();
          }
          // Called after the lock is released, so the callback may itself call delegate() or
          // setDelegate(), which take the same mutex. The strong pointer keeps the delegate alive
          // during the call.
          if (delegate) ((*delegate).*callback)();
        }));
  }
}

void AppLifecycleObserver::stopObserving() {
  std::vector<platform::NotificationCenter::ObserverToken> tokens;
  {
    std::lock_guard lock(tokensMutex_);
    // Taking the tokens out under the lock means each is removed once. A second call finds an
    // empty list, so the destructor may follow an explicit stop, and no lock is held while the
    // notification centre is called.
    tokens.swap(tokens_);
  }
  for (const auto& token : tokens) notificationCenter_->removeObserver(token);
}

}  // namespace core
