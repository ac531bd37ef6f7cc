#pragma once
// What a native module shows as the first screen of its step: a declarative
// view, a view controller of its own, or nothing (a headless module).

#include <memory>
#include <optional>
#include <variant>

#include "Core/runtime/navigation_bar_style.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/view.h"

namespace core {

struct RootView {
  struct DeclarativeView {
    platform::ui::View view;
    std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle;
    NavigationBarStyle navigationBarStyle;
  };
  struct ViewController {
    std::shared_ptr<platform::ui::controllers::ViewController> controller;
  };
  struct Headless {};

  static RootView view(platform::ui::View view,
                       std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
                       NavigationBarStyle navigationBarStyle) {
    return {DeclarativeView{std::move(view), forcingUserInterfaceStyle, navigationBarStyle}};
  }
  static RootView viewController(
      std::shared_ptr<platform::ui::controllers::ViewController> controller) {
    return {ViewController{std::move(controller)}};
  }
  static RootView headless() { return {Headless{}}; }

  std::variant<DeclarativeView, ViewController, Headless> value;
};

}  // namespace core
