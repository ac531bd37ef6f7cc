#pragma once
// The application and screen the kit's views are laid out for.

#include <memory>

#include "platform/device/screen.h"
#include "platform/ui/controllers/application.h"

namespace core {

struct ScreenHelper {
  platform::ui::controllers::Application* application = nullptr;
  std::shared_ptr<platform::Screen> screen;
};

}  // namespace core
