/*
 * Routes a module's screens to one navigation controller. Views are first wrapped in hosting
 * controllers and then take the same path as ready-made controllers: root and pushed screens are
 * decorated and put on the stack, modal ones are decorated and handed to the presentation queue.
 * Decorator and queue are made on first use and shared by later calls, so what the decorator is
 * built from must be set before the first screen. Dismissing a modal also lets the queue go on
 * with a presentation it deferred.
 */
#include "Core/runtime/navigation_middleware.h"

#include "Core/runtime/corvane_hosting_controller.h"
#include "Core/runtime/navigation_decorator.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "Core/ui/presentation/modal_presentation_queue.h"

namespace core {

using platform::UserInterfaceStyle;

// tokensTheme_ is built from the member theme_, not from the parameter, which has been moved from
// by then. This relies on theme_ being declared before tokensTheme_ in the class.
NavigationMiddleware::NavigationMiddleware(
    std::shared_ptr<CorvaneNavigationController> navigationController,
    std::optional<portica::Theme> theme, bool showExitButton, std::function<void()> onUserExit)
    : navigationController_(std::move(navigationController)),
      theme_(std::move(theme)),
      showExitButton_(showExitButton),
      onUserExit_(std::move(onUserExit)),
      tokensTheme_(theme_) {}

NavigationMiddleware::~NavigationMiddleware() = default;

std::shared_ptr<CorvaneNavigationController> NavigationMiddleware::navigationController() const {
  return navigationController_;
}

std::optional<std::string> NavigationMiddleware::exitAccessibilityLabel() const {
  return exitAccessibilityLabel_;
}

// Call it before the first screen is set, pushed or presented, since each of these creates the
// decorator if there is none. Otherwise the exit button keeps the earlier label, or "Exit" when
// none was set.
void NavigationMiddleware::setExitAccessibilityLabel(std::optional<std::string> label) {
  exitAccessibilityLabel_ = std::move(label);
}

const tokenry::TokensTheme& NavigationMiddleware::tokensTheme() const {
  return tokensTheme_;
}

std::optional<UserInterfaceStyle> NavigationMiddleware::userInterfaceStyle() const {
  if (!theme_ || !theme_->mode) return std::nullopt;
  // Any mode other than dark counts as light.
  return *theme_->mode == portica::ThemeMode::dark ? UserInterfaceStyle::dark
                                                   : UserInterfaceStyle::light;
}

NavigationDecorator& NavigationMiddleware::decorator() {
  if (!decorator_) {
    // The label of this moment: a later one does not reach the decorator.
    decorator_ = std::make_shared<NavigationDecorator>(showExitButton_, exitAccessibilityLabel_,
                                                       onUserExit_, [weak = weak_from_this()] {
                                                         // The middleware owns the decorator, so a strong
                                                         // pointer here would form a cycle and neither would
                                                         // be freed.
                                                         if (auto self = weak.lock())
                                                           self->dismiss(true);
                                                       });
  }
  return *decorator_;
}

ModalPresentationQueue& NavigationMiddleware::presentationQueue() {
  if (!presentationQueue_) {
    presentationQueue_ = std::make_shared<ModalPresentationQueue>(navigationController_);
  }
  return *presentationQueue_;
}

NavigationMiddlewareProtocol::ViewControllerPtr NavigationMiddleware::wrap(
    platform::ui::View view, std::optional<UserInterfaceStyle> forcingUserInterfaceStyle,
    NavigationBarStyle navigationBarStyle) const {
  // With a light theme, a forced dark gives dark and no forced style gives light; with no theme
  // mode either, no style is passed.
  return CorvaneHostingController::make(
      std::move(view), forcingUserInterfaceStyle ? forcingUserInterfaceStyle : userInterfaceStyle(),
      navigationBarStyle, tokensTheme_);
}

void NavigationMiddleware::push(platform::ui::View view, bool animated,
                                std::optional<UserInterfaceStyle> forcingUserInterfaceStyle,
                                NavigationBarStyle navigationBarStyle) {
  push(wrap(std::move(view), forcingUserInterfaceStyle, navigationBarStyle), animated,
       std::nullopt);
}

void NavigationMiddleware::push(ViewControllerPtr controller, bool animated,
                                std::optional<UserInterfaceStyle> forcingUserInterfaceStyle) {
  // A style asked for is forced here too, as the view form does.
  if (forcingUserInterfaceStyle)
    controller->setOverrideUserInterfaceStyle(*forcingUserInterfaceStyle);
  decorator().decorate(*controller);
  navigationController_->pushViewController(std::move(controller), animated);
}

void NavigationMiddleware::present(ViewControllerPtr controller,
                                   bool embeddingInNavigationController, bool animated,
                                   Completion completion) {
  // controller stays the content screen, while presented is what goes on display: the same object,
  // or the navigation controller around it.
  ViewControllerPtr presented = controller;
  if (embeddingInNavigationController) {
    auto navigation = std::make_shared<CorvaneNavigationController>(true);
    navigation->setViewControllers({controller}, false);
    presented = std::move(navigation);
  }
  if (auto style = userInterfaceStyle()) presented->setOverrideUserInterfaceStyle(*style);
  // Comes after embedding and style, because decoratePresented looks up the content's navigation
  // controller and reads its style to colour the bar. The done button goes to the content, not to
  // the navigation controller around it.
  decorator().decoratePresented(*controller);
  presentationQueue().present(std::move(presented), animated, std::move(completion));
}

void NavigationMiddleware::present(platform::ui::View view, bool embeddingInNavigationController,
                                   bool animated, Completion completion) {
  present(wrap(std::move(view), std::nullopt, NavigationBarStyle::solid),
          embeddingInNavigationController, animated, std::move(completion));
}

void NavigationMiddleware::dismiss(bool animated) {
  dismiss(animated, {});
}

void NavigationMiddleware::dismiss(bool animated, Completion completion) {
  navigationController_->dismiss(animated,
                                 [weak = weak_from_this(), completion = std::move(completion)] {
                                   // The queue resumes before the caller's completion runs. If the
                                   // middleware is gone by then, only the completion runs.
                                   if (auto self = weak.lock())
                                     self->presentationQueue().resumeDeferredPresentation();
                                   if (completion) completion();
                                 });
}

void NavigationMiddleware::resumeDeferredPresentation() {
  presentationQueue().resumeDeferredPresentation();
}

void NavigationMiddleware::preventFurtherPresentations() {
  presentationQueue().preventFurtherPresentations();
}

void NavigationMiddleware::pop(bool animated) {
  navigationController_->popViewController(animated);
}

void NavigationMiddleware::setRootView(platform::ui::View view, bool showNavigationBar,
                                       std::optional<UserInterfaceStyle> forcingUserInterfaceStyle,
                                       NavigationBarStyle navigationBarStyle) {
  setRootViewController(wrap(std::move(view), forcingUserInterfaceStyle, navigationBarStyle),
                        showNavigationBar);
}

void NavigationMiddleware::setRootViewController(ViewControllerPtr controller,
                                                 bool showNavigationBar) {
  navigationController_->setNavigationBarHidden(!showNavigationBar, false);
  // Decorating comes first because the next line moves the controller away. The new stack holds
  // this one screen, so screens pushed earlier are dropped.
  decorator().decorate(*controller);
  navigationController_->setViewControllers({std::move(controller)}, false);
}

}  // namespace core
