#pragma once
// Tells a declarative screen when the navigation transition that shows it has
// ended: a controller placed behind the screen runs the action when it is
// about to appear, in the completion of the transition that runs then (or at
// once when none runs). Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/view.h"

namespace core {

class NavigationTransitionCompletionViewController
    : public platform::ui::controllers::ViewController {
 public:
  explicit NavigationTransitionCompletionViewController(std::function<void()> action);

 protected:
  void viewWillAppear(bool animated) override;

 private:
  std::function<void()> action_;
};

struct NavigationTransitionCompletionObserver {
  std::function<void()> action;

  std::shared_ptr<platform::ui::controllers::ViewController> makeViewController() const;
  // The controller keeps the action it was made with.
  void updateViewController(platform::ui::controllers::ViewController& /*controller*/) const {}
};

// The view with an observer for the action behind it, centred.
platform::ui::View onNavigationTransitionCompleted(const platform::ui::View& view,
                                                   std::function<void()> action);

}  // namespace core
