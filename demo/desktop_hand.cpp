#include "demo/desktop_hand.h"

namespace demo {

void DesktopHand::press(const Located& control) {
  desktop_->click(control.windowPoint);
}

void DesktopHand::type(const Located& field, std::string_view text) {
  desktop_->click(field.windowPoint);
  desktop_->typeText(text);
}

ScreenWalker::Options desktopWalkOptions(std::shared_ptr<platform::window::DesktopWindow> desktop,
                                         std::chrono::milliseconds stepLimit) {
  ScreenWalker::Options options;
  options.stepLimit = stepLimit;
  options.paintedFrames = [desktop] { return desktop->paintedFrames(); };
  options.interruption = [weak = std::weak_ptr(desktop)] {
    const auto window = weak.lock();
    return window && window->isOpen() ? std::string() : std::string("the window closed");
  };
  return options;
}

}  // namespace demo
