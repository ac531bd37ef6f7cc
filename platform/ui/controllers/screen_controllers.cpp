/*
 * Walks a controller tree depth first and notes, by view, the navigation controllers, alerts and
 * presentation containers in it. The maps hold bare pointers, so a result is good only while the
 * hierarchy stands.
 */
#include "platform/ui/controllers/screen_controllers.h"

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui {
namespace {

void collect(controllers::ViewController& controller, ScreenControllers& found) {
  // Asks only for a view that is already loaded, so that collecting never loads one. A controller
  // without a view is not listed, but its children and what it presents are still visited.
  if (const auto& view = controller.viewIfLoaded()) {
    if (auto* navigation = dynamic_cast<controllers::NavigationController*>(&controller)) {
      found.navigations[view.get()] = navigation;
    } else if (auto* alert = dynamic_cast<controllers::AlertController*>(&controller)) {
      found.alerts[view.get()] = alert;
    }
  }
  for (const auto& child : controller.children()) collect(*child, found);
  if (const auto& presented = controller.presentedViewController()) {
    if (const auto& presentation = presented->presentationController()) {
      if (const auto& container = presentation->containerView())
        found.containers[container.get()] = presentation.get();
    }
    collect(*presented, found);
  }
}

}  // namespace

ScreenControllers collectScreenControllers(controllers::ViewController& root) {
  ScreenControllers found;
  collect(root, found);
  return found;
}

bool takesInput(const controllers::View& view) {
  // The limit itself still counts as visible: alpha 0.01 takes input, 0.009 does not.
  return !view.isHidden() && view.alpha() >= kMinimumVisibleAlpha &&
         view.isUserInteractionEnabled();
}

}  // namespace platform::ui
