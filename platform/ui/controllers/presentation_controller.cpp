/*
 * Builds and removes the container of a presentation and answers where the presented view goes in
 * it. The container reports each of its layouts back to the controller, around the ordinary layout
 * of its subviews. A swipe on a sheet ends in the presented controller's own animated dismissal.
 */
#include "platform/ui/controllers/presentation_controller.h"

#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/window.h"

namespace platform::ui::controllers {
namespace {

// Tells the presentation controller when it lays out; holds it weakly (the
// controller holds the container).
class ContainerView final : public View {
 public:
  ContainerView(Rect frame, std::weak_ptr<PresentationController> owner)
      : View(frame), owner_(std::move(owner)) {}

 protected:
  void layoutSubviews() override {
    // Locked once for the whole pass: the owner stays alive through the subviews' layout, and the
    // same one hears both calls.
    auto owner = owner_.lock();
    if (owner) owner->containerViewWillLayoutSubviews();
    View::layoutSubviews();
    if (owner) owner->containerViewDidLayoutSubviews();
  }

 private:
  std::weak_ptr<PresentationController> owner_;
};

}  // namespace

PresentationController::PresentationController(const std::shared_ptr<ViewController>& presented,
                                               const std::shared_ptr<ViewController>& presenting)
    : presented_(presented), presenting_(presenting) {}

PresentationController::~PresentationController() {
  // The superview holds the container too, so dropping our pointer alone would leave it on screen.
  if (container_) container_->removeFromSuperview();
}

std::shared_ptr<View> PresentationController::presentedView() const {
  auto presented = presentedViewController();
  return presented ? presented->view() : nullptr;
}

Rect PresentationController::frameOfPresentedViewInContainerView() const {
  return container_ ? container_->bounds() : Rect{};
}

bool PresentationController::shouldRemovePresentersView() const {
  return style_ == ModalPresentationStyle::fullScreen;
}

bool PresentationController::swipeToDismiss() {
  auto presented = presentedViewController();
  // A controller that no longer uses this presentation must not be dismissed through it.
  if (!presented || presented->presentationController_.get() != this) return false;
  if (style_ != ModalPresentationStyle::pageSheet && style_ != ModalPresentationStyle::formSheet)
    return false;
  if (presented->isModalInPresentation() || presented->transitioning_) return false;
  presented->dismiss(true);
  return true;
}

void PresentationController::makeContainer(const std::shared_ptr<View>& presenterView) {
  auto window = presenterView ? presenterView->window() : nullptr;
  const auto screen = Screen::main()->bounds();
  // Without a window the container takes the main screen's size at the origin, and stays without a
  // superview here.
  const Rect frame = window ? window->bounds() : Rect{0, 0, screen.width, screen.height};
  // The weak pointer is empty unless a shared pointer already owns this object, so this cannot
  // move into the constructor; the container's layouts would then reach no one.
  container_ = std::make_shared<ContainerView>(frame, weak_from_this());
  // Keeps the window's bounds as the window changes size.
  container_->setAutoresizingMask(AutoresizingMask::flexibleSize());
  if (window) window->addSubview(container_);
}

}  // namespace platform::ui::controllers
