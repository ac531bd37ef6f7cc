#include "demo/desktop_hand.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/graphics/hex_scan.h"
#include "platform/ui/render/bitmap.h"
#include "tests/support/run_program.h"

namespace demo {

void DesktopHand::press(const Located& control) {
  desktop_->click(control.windowPoint);
}

void DesktopHand::type(const Located& field, std::string_view text) {
  desktop_->click(field.windowPoint);
  // A key at a time, as a person types: each goes to whatever has focus
  // after the one before, so a field that loses it shows.
  for (std::string_view character : platform::userPerceivedCharacters(text)) {
    desktop_->typeText(character);
  }
}

void DesktopHand::resizeWindow(int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const auto before = desktop_->window().bounds().size();
  if (before == platform::ui::Size{static_cast<double>(width), static_cast<double>(height)}) return;
  // The window of the title, then its size; no --sync, which would wait for
  // ever on a window that never comes or a size never taken: the wait below
  // has a bound.
  if (!kit::testing::runProgram(
          "xdotool", {"search", "--name", "^" + desktop_->title() + "$", "windowsize", "%1",
                      std::to_string(width), std::to_string(height)})) {
    throw WalkFailure("xdotool could not resize the X window named \"" + desktop_->title() +
                      "\" to " + size);
  }
  if (!platform::MainQueue::runUntil([&] { return desktop_->window().bounds().size() != before; },
                                     patience_)) {
    throw WalkFailure("the window did not take the size " + size);
  }
}

ScreenWalker::Options desktopWalkOptions(std::shared_ptr<platform::window::DesktopWindow> desktop,
                                         std::chrono::milliseconds stepLimit) {
  ScreenWalker::Options options;
  options.stepLimit = stepLimit;
  options.paintedFrames = [desktop] { return desktop->paintedFrames(); };
  options.shownPixel = [desktop](platform::ui::Point point) -> std::optional<platform::ui::Pixel> {
    // The screenshot of the last frame painted, read back.
    const auto file = std::filesystem::temp_directory_path() /
                      ("demo-walker-" + std::to_string(getpid()) + ".png");
    desktop->writeScreenshot(file);
    const auto image = platform::ui::Bitmap::readPNG(file);
    std::filesystem::remove(file);
    const double width = desktop->window().bounds().width;
    if (!image || width <= 0) return std::nullopt;
    const double scale = image->pixelWidth() / width;
    const int x = static_cast<int>(point.x * scale);
    const int y = static_cast<int>(point.y * scale);
    if (x < 0 || y < 0 || x >= image->pixelWidth() || y >= image->pixelHeight()) {
      return std::nullopt;
    }
    return image->pixel(x, y);
  };
  options.interruption = [weak = std::weak_ptr(desktop)] {
    const auto window = weak.lock();
    return window && window->isOpen() ? std::string() : std::string("the window closed");
  };
  return options;
}

}  // namespace demo
