#pragma once
// The on-screen keyboard's notifications, posted on
// NotificationCenter::defaultCenter() by the window that shows the keyboard
// (tests post them themselves). The frame keys hold a platform::ui::Rect in
// screen coordinates.

namespace platform::ui::controllers {

struct KeyboardNotifications {
  static constexpr const char* willChangeFrame = "UIKeyboardWillChangeFrameNotification";
  static constexpr const char* willHide = "UIKeyboardWillHideNotification";
  static constexpr const char* frameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
};

}  // namespace platform::ui::controllers
