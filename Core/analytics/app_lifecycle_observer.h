#pragma once
// Watches the application's five life-cycle notifications on a notification
// centre and hands each to its delegate. The delegate is held weakly: once it
// is gone, a notification does nothing.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/notifications/notification_center.h"

namespace core {

class AppLifecycleObserverDelegate {
 public:
  virtual ~AppLifecycleObserverDelegate() = default;
  virtual void appWillResignActive() = 0;
  virtual void appDidEnterBackground() = 0;
  virtual void appWillEnterForeground() = 0;
  virtual void appDidBecomeActive() = 0;
  virtual void appWillTerminate() = 0;
};

class AppLifecycleObservation {
 public:
  virtual ~AppLifecycleObservation() = default;
  virtual std::shared_ptr<AppLifecycleObserverDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<AppLifecycleObserverDelegate> delegate) = 0;
  virtual void startObserving() = 0;
  virtual void stopObserving() = 0;
};

class AppLifecycleObserver : public AppLifecycleObservation {
 public:
  explicit AppLifecycleObserver(std::shared_ptr<platform::NotificationCenter> notificationCenter =
                                    platform::NotificationCenter::defaultCenter());
  // Stops observing.
  ~AppLifecycleObserver() override;
  AppLifecycleObserver(const AppLifecycleObserver&) = delete;
  AppLifecycleObserver& operator=(const AppLifecycleObserver&) = delete;

  std::shared_ptr<AppLifecycleObserverDelegate> delegate() const override;
  void setDelegate(std::weak_ptr<AppLifecycleObserverDelegate> delegate) override;
  // The delegate's callbacks run on the posting thread (the main thread).
  void startObserving() override;
  void stopObserving() override;

 private:
  // Shared with the registered blocks, which may still run while the
  // observer is released.
  struct Delegate {
    std::mutex mutex;
    std::weak_ptr<AppLifecycleObserverDelegate> delegate;
  };

  std::shared_ptr<platform::NotificationCenter> notificationCenter_;
  std::shared_ptr<Delegate> delegate_ = std::make_shared<Delegate>();
  std::mutex tokensMutex_;
  std::vector<platform::NotificationCenter::ObserverToken> tokens_;
};

}  // namespace core
