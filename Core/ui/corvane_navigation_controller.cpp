#include "Core/ui/corvane_navigation_controller.h"

namespace core {

CorvaneNavigationController::CorvaneNavigationController(bool presentsModal)
    : presentsModal_(presentsModal) {}

void CorvaneNavigationController::didPop(
    const std::shared_ptr<platform::ui::controllers::ViewController>& /*popped*/) {
  // A copy: the closure may replace itself.
  if (auto action = onDidPopViewController) action();
}

}  // namespace core
