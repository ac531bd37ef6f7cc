#pragma once
// A walk's hand on a desktop window: clicks and typing through the window's
// own input path, as the desktop hands them on.

#include <memory>
#include <string_view>

#include "demo/screen_walker.h"
#include "platform/window/desktop_window.h"

namespace demo {

class DesktopHand final : public Hand {
 public:
  // `patience` bounds the wait for a resize to arrive; only a hang reaches it.
  explicit DesktopHand(std::shared_ptr<platform::window::DesktopWindow> desktop,
                       std::chrono::milliseconds patience = std::chrono::seconds(60))
      : desktop_(std::move(desktop)), patience_(patience) {}

  void press(const Located& control) override;
  // Clicks the field first: it takes the keyboard then.
  void type(const Located& field, std::string_view text) override;
  // Through the X server (xdotool), as a window manager resizes a window a
  // person drags; the size is the toplevel's.
  void resizeWindow(int width, int height) override;

 private:
  std::shared_ptr<platform::window::DesktopWindow> desktop_;
  std::chrono::milliseconds patience_;
};

// A walker's options on a desktop window: it waits for the window's paints.
ScreenWalker::Options desktopWalkOptions(std::shared_ptr<platform::window::DesktopWindow> desktop,
                                         std::chrono::milliseconds stepLimit);

}  // namespace demo
