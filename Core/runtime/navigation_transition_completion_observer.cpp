/*
 * Puts an invisible helper controller behind a view and uses its viewWillAppear to find the
 * running transition. The action travels from the view modifier through the observer struct into
 * the controller, which keeps it and so runs it at each appearance.
 */
#include "Core/runtime/navigation_transition_completion_observer.h"

#include "platform/ui/controllers/transition_coordinator.h"
#include "platform/ui/controllers/view_controller_wrapper.h"

namespace core {

using platform::ui::controllers::TransitionCoordinator;

NavigationTransitionCompletionViewController::NavigationTransitionCompletionViewController(
    std::function<void()> action)
    : action_(std::move(action)) {}

void NavigationTransitionCompletionViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (!action_) return;
  if (auto coordinator = transitionCoordinator()) {
    // The completion holds its own copy of the action, so it does not depend on this controller
    // still existing. When the coordinator returns false, control falls through and the action
    // runs at once.
    if (coordinator->animateAlongsideTransition(
            {}, [action = action_](const TransitionCoordinator&) { action(); })) {
      return;
    }
  }
  action_();
}

std::shared_ptr<platform::ui::controllers::ViewController>
NavigationTransitionCompletionObserver::makeViewController() const {
  return std::make_shared<NavigationTransitionCompletionViewController>(action);
}

platform::ui::View onNavigationTransitionCompleted(const platform::ui::View& view,
                                                   std::function<void()> action) {
  return view.background(platform::ui::controllers::ViewControllerWrapper(
                             NavigationTransitionCompletionObserver{std::move(action)}),
                         platform::ui::Alignment::center());
}

}  // namespace core
