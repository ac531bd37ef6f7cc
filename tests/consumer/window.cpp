// Opens the kit's desktop window from an installed kit, waits for its first
// frame, writes a screenshot and closes it; prints "OK". Run it under a
// display (xvfb-run -a).

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/window/desktop_window.h"

namespace {

using platform::ui::controllers::Application;
using platform::window::DesktopWindow;

// Looks again on the main loop's clock until the window has painted.
void closeOncePainted(const std::shared_ptr<DesktopWindow>& desktop,
                      const std::filesystem::path& shot) {
  Application::shared().clock()->schedule(std::chrono::milliseconds(20), [desktop, shot] {
    if (desktop->paintedFrames() == 0) {
      closeOncePainted(desktop, shot);
      return;
    }
    desktop->writeScreenshot(shot);
    desktop->close();
  });
}

}  // namespace

int main() {
  const auto shot = std::filesystem::temp_directory_path() / "identitykit-consumer-window.png";
  std::filesystem::remove(shot);
  auto window = std::make_shared<platform::ui::controllers::Window>();
  window->setRootViewController(std::make_shared<platform::ui::controllers::ViewController>());
  std::shared_ptr<DesktopWindow> desktop;
  try {
    platform::window::runApplication([&] {
      desktop = DesktopWindow::open(window, {"Consumer", 320, 480});
      closeOncePainted(desktop, shot);
    });
  } catch (const platform::window::NoDisplayError& error) {
    std::cerr << "consumer: " << error.what() << "\n";
    return 1;
  }
  if (!desktop || desktop->isOpen()) {
    std::cerr << "consumer: the window did not close\n";
    return 1;
  }
  if (!std::filesystem::exists(shot)) {
    std::cerr << "consumer: no screenshot\n";
    return 1;
  }
  std::filesystem::remove(shot);
  std::cout << "OK\n";
  return 0;
}
