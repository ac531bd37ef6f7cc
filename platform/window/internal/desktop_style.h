#pragma once
// Light or dark as the desktop asks: the settings portal's colour scheme on
// the session bus (read once, then followed), else the fallback (the
// toolkit's dark preference), else light. KIT_INTERFACE_STYLE=light|dark
// forces one and nothing is read. Main thread; the bus is heard on the main
// queue's context.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/user_interface_style.h"

namespace platform::window::detail {

// The portal's value: 1 prefers dark, 2 prefers light, anything else
// (0, no preference, or a value this code does not know) none.
std::optional<UserInterfaceStyle> portalColorScheme(unsigned value);

class DesktopStyle {
 public:
  // `fallback` answers when the portal gives no preference; `changed` hears
  // every change of style() after the constructor's (the portal's answer
  // included). The portal is read on
  // the session bus unless a bus address is given.
  DesktopStyle(std::function<std::optional<UserInterfaceStyle>()> fallback,
               std::function<void(UserInterfaceStyle)> changed,
               std::optional<std::string> busAddress = std::nullopt);
  ~DesktopStyle();
  DesktopStyle(const DesktopStyle&) = delete;
  DesktopStyle& operator=(const DesktopStyle&) = delete;

  // light or dark, never unspecified.
  UserInterfaceStyle style() const { return style_; }
  // Whether the portal's value has been read (or is known to be missing).
  bool portalAnswered() const;
  // The fallback changed.
  void refresh();

  struct Bus;

 private:
  void update();

  std::function<std::optional<UserInterfaceStyle>()> fallback_;
  std::function<void(UserInterfaceStyle)> changed_;
  std::optional<UserInterfaceStyle> forced_;
  std::optional<UserInterfaceStyle> portal_;
  UserInterfaceStyle style_ = UserInterfaceStyle::light;
  std::shared_ptr<Bus> bus_;
};

}  // namespace platform::window::detail
