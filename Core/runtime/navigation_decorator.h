#pragma once
// Puts the exit, back and done buttons into the navigation items of a
// module's screens. The first screen it decorates is treated as the root
// screen, every later one as a pushed screen. Main thread only; made with
// std::make_shared (the done button refers to it weakly).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_controller.h"

namespace core {

enum class NavigationBarPresentationStyle { exitButtonOnly, backButtonOnly, backAndExitButton };

class NavigationDecorator : public std::enable_shared_from_this<NavigationDecorator> {
 public:
  NavigationDecorator(bool showExitButton, std::optional<std::string> exitAccessibilityLabel,
                      std::function<void()> onUserExit, std::function<void()> onDone);

  // A pushed screen, or the root one.
  void decorate(platform::ui::controllers::ViewController& controller);
  // A screen presented modally (alone or in a navigation controller of its own).
  void decoratePresented(platform::ui::controllers::ViewController& controller);

  // What the exit and done buttons do.
  void exitFlow();
  void dismissFlow();

  bool showExitButton() const { return showExitButton_; }
  const std::optional<std::string>& exitAccessibilityLabel() const {
    return exitAccessibilityLabel_;
  }
  NavigationBarPresentationStyle currentNavigationBarStyle() const {
    return currentNavigationBarStyle_;
  }

 private:
  std::shared_ptr<platform::ui::controllers::BarButtonItem> makeExitButton() const;
  std::shared_ptr<platform::ui::controllers::BarButtonItem> makeDoneButton();

  bool showExitButton_;
  std::optional<std::string> exitAccessibilityLabel_;
  std::function<void()> onUserExit_;
  std::function<void()> onDone_;
  NavigationBarPresentationStyle currentNavigationBarStyle_ =
      NavigationBarPresentationStyle::exitButtonOnly;
};

}  // namespace core
