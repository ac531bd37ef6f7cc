#pragma once
// The kit's navigation controller: one per executed module. Made on the main
// thread. It tells its owner after each pop of a screen, so that back
// navigation can be reported.

#include <functional>
#include <memory>

#include "platform/ui/controllers/navigation_controller.h"

namespace core {

class CorvaneNavigationController : public platform::ui::controllers::NavigationController {
 public:
  // `presentsModal`: the controller is itself presented modally.
  explicit CorvaneNavigationController(bool presentsModal);

  bool presentsModal() const { return presentsModal_; }

  // Called on the main thread after a screen was popped (also by a swipe
  // back that finished); empty at first.
  std::function<void()> onDidPopViewController;

 protected:
  void didPop(const std::shared_ptr<platform::ui::controllers::ViewController>& popped) override;

 private:
  bool presentsModal_;
};

}  // namespace core
