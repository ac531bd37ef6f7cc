#pragma once
// The application and screen the kit's views are laid out for.

#include <memory>

#include "analytics-events/screen.h"
#include "platform/device/screen.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/application.h"

namespace core {

// What the runtime information may learn of the screen. Each may be called
// from any thread and may wait for the main queue; nothing reads them yet.
class ScreenProviding {
 public:
  virtual ~ScreenProviding() = default;

  virtual eventline::Screen::Orientation orientation() const = 0;
  // In points.
  virtual platform::Screen::Size size() const = 0;
  // Pixels per point.
  virtual double scale() const = 0;
  virtual platform::UserInterfaceStyle userInterfaceStyle() const = 0;
};

struct ScreenHelper : ScreenProviding {
  ScreenHelper(platform::ui::controllers::Application* application,
               std::shared_ptr<platform::Screen> screen)
      : application(application), screen(std::move(screen)) {}

  platform::ui::controllers::Application* application = nullptr;
  std::shared_ptr<platform::Screen> screen;

  // Portrait without an application.
  eventline::Screen::Orientation orientation() const override;
  platform::Screen::Size size() const override;
  double scale() const override;
  platform::UserInterfaceStyle userInterfaceStyle() const override;
};

}  // namespace core
