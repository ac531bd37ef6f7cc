#pragma once
// The step's navigation middleware: shows a module's screens on the step's
// navigation controller, wraps declarative views in hosting controllers,
// forces the integrator's light or dark mode, queues modal presentations and
// lets a decorator put the exit, back and done buttons in place. Main thread
// only. Made with std::make_shared (the done button refers to it weakly).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/runtime/navigation_middleware_protocol.h"
#include "public-api/theme.h"

namespace core {

class CorvaneNavigationController;
class ModalPresentationQueue;
class NavigationDecorator;

class NavigationMiddleware final : public NavigationMiddlewareProtocol,
                                   public std::enable_shared_from_this<NavigationMiddleware> {
 public:
  NavigationMiddleware(std::shared_ptr<CorvaneNavigationController> navigationController,
                       std::optional<portica::Theme> theme, bool showExitButton,
                       std::function<void()> onUserExit);
  ~NavigationMiddleware() override;

  std::shared_ptr<CorvaneNavigationController> navigationController() const override;
  std::optional<std::string> exitAccessibilityLabel() const override;
  void setExitAccessibilityLabel(std::optional<std::string> label) override;
  const tokenry::TokensTheme& tokensTheme() const override;

  using NavigationMiddlewareProtocol::push;
  using NavigationMiddlewareProtocol::setRootView;
  void push(platform::ui::View view, bool animated,
            std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
            NavigationBarStyle navigationBarStyle) override;
  void push(ViewControllerPtr controller, bool animated,
            std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle) override;
  void present(ViewControllerPtr controller, bool embeddingInNavigationController, bool animated,
               Completion completion) override;
  // A declarative view, wrapped with the theme's style and a solid bar.
  void present(platform::ui::View view, bool embeddingInNavigationController, bool animated,
               Completion completion);
  void dismiss(bool animated) override;
  void dismiss(bool animated, Completion completion) override;
  void resumeDeferredPresentation() override;
  void preventFurtherPresentations() override;
  void pop(bool animated) override;
  void setRootView(platform::ui::View view, bool showNavigationBar,
                   std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
                   NavigationBarStyle navigationBarStyle) override;
  void setRootViewController(ViewControllerPtr controller, bool showNavigationBar) override;

  // The theme mode's style, when a theme with a mode is set.
  std::optional<platform::UserInterfaceStyle> userInterfaceStyle() const;

  // Made on first use and kept.
  NavigationDecorator& decorator();
  ModalPresentationQueue& presentationQueue();

 private:
  // The view wrapped in a hosting controller with the forced style (else the
  // theme's), the bar style and the theme.
  ViewControllerPtr wrap(platform::ui::View view,
                         std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
                         NavigationBarStyle navigationBarStyle) const;

  std::shared_ptr<CorvaneNavigationController> navigationController_;
  std::optional<portica::Theme> theme_;
  bool showExitButton_;
  std::function<void()> onUserExit_;
  std::optional<std::string> exitAccessibilityLabel_;
  tokenry::TokensTheme tokensTheme_;
  std::shared_ptr<NavigationDecorator> decorator_;
  std::shared_ptr<ModalPresentationQueue> presentationQueue_;
};

}  // namespace core
