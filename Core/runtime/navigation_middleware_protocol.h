/*
 * Declares the abstract surface through which a module reaches its step's navigation stack, with
 * the implementation left to derived classes. The pure virtual calls take every option, and the
 * short non-virtual forms at the end fill in defaults and forward to them. SDKCaptureModuleBase
 * sets the exit label and the root screen through it, then uses it to show the exit alert and to
 * block presentations once the exit is confirmed.
 */
#pragma once
// What a capture module may do with the screens of its step: push, present,
// dismiss, pop, or replace the stack with one root screen. Everything here
// runs on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/runtime/navigation_bar_style.h"
#include "design-tokens/tokens_theme.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/view.h"

namespace core {

class CorvaneNavigationController;

// Modules hold it by shared_ptr and compare its address to tell one step from another, so each
// step needs an object of its own.
class NavigationMiddlewareProtocol {
 public:
  using ViewControllerPtr = std::shared_ptr<platform::ui::controllers::ViewController>;
  using Completion = std::function<void()>;

  virtual ~NavigationMiddlewareProtocol() = default;

  virtual std::shared_ptr<CorvaneNavigationController> navigationController() const = 0;
  virtual std::optional<std::string> exitAccessibilityLabel() const = 0;
  virtual void setExitAccessibilityLabel(std::optional<std::string> label) = 0;
  virtual const tokenry::TokensTheme& tokensTheme() const = 0;

  virtual void push(platform::ui::View view, bool animated,
                    std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
                    NavigationBarStyle navigationBarStyle) = 0;
  virtual void push(ViewControllerPtr controller, bool animated,
                    std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle) = 0;
  // The completion may be empty: onExit passes nullptr.
  virtual void present(ViewControllerPtr controller, bool embeddingInNavigationController,
                       bool animated, Completion completion) = 0;
  virtual void dismiss(bool animated) = 0;
  // The completion runs on the main thread.
  virtual void dismiss(bool animated, Completion completion) = 0;
  // Called when the user closes the exit alert without leaving.
  virtual void resumeDeferredPresentation() = 0;
  // Called once an exit is confirmed, before the waiting start is resumed.
  virtual void preventFurtherPresentations() = 0;
  virtual void pop(bool animated) = 0;
  virtual void setRootView(platform::ui::View view, bool showNavigationBar,
                           std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
                           NavigationBarStyle navigationBarStyle) = 0;
  virtual void setRootViewController(ViewControllerPtr controller, bool showNavigationBar) = 0;

  // Shorter forms: no forced style, a solid bar.
  void push(platform::ui::View view, bool animated) {
    // A derived class that overrides push or setRootView hides these short forms by name; call
    // them through this base or add a using-declaration.
    push(std::move(view), animated, std::nullopt, NavigationBarStyle::solid);
  }
  void push(ViewControllerPtr controller, bool animated) {
    push(std::move(controller), animated, std::nullopt);
  }
  void setRootView(platform::ui::View view, bool showNavigationBar) {
    setRootView(std::move(view), showNavigationBar, std::nullopt, NavigationBarStyle::solid);
  }
};

}  // namespace core
