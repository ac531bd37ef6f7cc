#include "Core/ui/presentation/child_containment.h"

#include "platform/ui/controllers/view.h"

namespace core {

using platform::ui::controllers::ViewController;

void addChild(ViewController& parent, const std::shared_ptr<ViewController>& child) {
  // The parent's view first: loading it may add children of its own, which
  // belong below this one.
  const auto& parentView = parent.view();
  parent.addChild(child);
  child->view()->setFrame(parentView->bounds());
  parentView->addSubview(child->view());
  child->didMove(parent.shared_from_this());
}

void removeChild(const std::shared_ptr<ViewController>& child) {
  // What it shows over itself (an alert, a modal) lies on the window, not in
  // its view: it goes with it, whoever still holds it.
  child->tearDownPresentations();
  child->willMove(nullptr);
  child->view()->removeFromSuperview();
  child->removeFromParent();
}

}  // namespace core
