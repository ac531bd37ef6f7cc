#pragma once
// The application's life-cycle notifications. The owner of the life cycle
// (the window) posts them on NotificationCenter::defaultCenter() from the
// main queue; tests post them themselves.

namespace platform {

struct ApplicationNotifications {
  static constexpr const char* didBecomeActive = "ApplicationDidBecomeActiveNotification";
  static constexpr const char* willResignActive = "ApplicationWillResignActiveNotification";
  static constexpr const char* didEnterBackground = "ApplicationDidEnterBackgroundNotification";
  static constexpr const char* willEnterForeground = "ApplicationWillEnterForegroundNotification";
  static constexpr const char* willTerminate = "ApplicationWillTerminateNotification";
  // One of the application's windows (or a screen a host's window holds)
  // goes; its object is that ui::controllers::Window, whose controllers are
  // still in it. Posted for the last window too, after willTerminate.
  static constexpr const char* windowWillClose = "ApplicationWindowWillCloseNotification";
};

}  // namespace platform
