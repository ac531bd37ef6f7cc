/*
 * Keeps the loading screen as a lasting child and swaps what lies above it. The set method first
 * goes through showLoading, which removes the other children, and then adds the new navigation
 * controller, so the screens of successive steps do not pile up. The changes run in animation
 * closures that check a weak pointer before they touch this object.
 */
#include "Core/runtime/root_container_view_controller.h"

#include <vector>

#include "Core/ui/presentation/child_containment.h"
#include "Core/ui/screens/loading.h"
#include "platform/ui/controllers/view.h"

namespace core {

namespace controllers = platform::ui::controllers;

RootContainerViewController::RootContainerViewController(tokenry::TokensTheme tokensTheme)
    : loadingScreen_(
          std::make_shared<controllers::HostingController>(Loading("Loading", Loading::Plain{}))),
      tokensTheme_(std::move(tokensTheme)) {}

void RootContainerViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  loadingScreen_->view()->setBackgroundColor(
      tokensTheme_.color(portica::ColorTokens::backgroundColorSurfacePrimaryDefault).uiColor());
  core::addChild(*this, loadingScreen_);
}

controllers::AnimationOptions RootContainerViewController::transition() const {
  return {.duration = transitionDuration_, .curve = controllers::AnimationCurve::linear};
}

void RootContainerViewController::showLoading() {
  // Without a shared_ptr owner this pointer is empty, and the closure would do nothing.
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  controllers::animate(transition(), [this, weakSelf] {
    if (weakSelf.expired()) return;
    // Undoes the hiding that set does in its completion.
    loadingScreen_->view()->setAccessibilityElementsHidden(false);
    // A copy: removing changes the list.
    const std::vector<std::shared_ptr<ViewController>> current = children();
    for (const auto& child : current) {
      if (child != loadingScreen_) core::removeChild(child);
    }
  });
}

void RootContainerViewController::set(
    const std::shared_ptr<controllers::NavigationController>& navigationController) {
  showLoading();
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  controllers::animate(
      transition(),
      [this, weakSelf, navigationController] {
        if (!weakSelf.expired()) core::addChild(*this, navigationController);
      },
      [weakSelf] {
        // Hidden only in the completion, after the closure that adds the step's controller, so
        // assistive technology keeps the loading screen until then.
        auto self = std::static_pointer_cast<RootContainerViewController>(weakSelf.lock());
        if (self) self->loadingScreen_->view()->setAccessibilityElementsHidden(true);
      });
}

}  // namespace core
