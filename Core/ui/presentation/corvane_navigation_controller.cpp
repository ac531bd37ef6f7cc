#include "Core/ui/presentation/corvane_navigation_controller.h"

#include "Core/ui/presentation/child_containment.h"
#include "Core/ui/screens/loading.h"
#include "platform/ui/controllers/view.h"

namespace core {

namespace controllers = platform::ui::controllers;

CorvaneNavigationController::CorvaneNavigationController(bool presentsModal)
    : presentsModal_(presentsModal),
      // A fixed text: the placeholder speaks the same in every language.
      loadingScreen_(
          std::make_shared<controllers::HostingController>(Loading("Loading", Loading::Plain{}))) {}

void CorvaneNavigationController::viewDidLoad() {
  NavigationController::viewDidLoad();
  setDelegate(std::static_pointer_cast<CorvaneNavigationController>(shared_from_this()));
  setModalInPresentation(presentsModal_);
  if (presentsModal_) return;
  setNavigationBarHidden(true, false);
  core::addChild(*this, loadingScreen_);
  // Follows the controller's size, as the screens of the stack do.
  loadingScreen_->view()->pinToSuperviewEdges();
}

void CorvaneNavigationController::willShow(controllers::NavigationController& /*navigation*/,
                                           controllers::ViewController& /*controller*/,
                                           bool /*animated*/) {
  // The modal form never loads the placeholder's view: nothing to hide there.
  if (loadingScreen_->isViewLoaded()) loadingScreen_->view()->setAccessibilityElementsHidden(true);
  if (loadingScreen_->parent().get() == this) core::removeChild(loadingScreen_);
  // A swipe back is reported by didPop once it completes: at its start it
  // may still be cancelled.
}

void CorvaneNavigationController::didPop(const std::shared_ptr<controllers::ViewController>&) {
  // A copy: the closure may replace itself.
  if (auto action = onDidPopViewController) action();
}

}  // namespace core
