#pragma once
// Places a presented controller: it owns the container view in which the
// presentation happens (the size of the presenter's window, with its safe
// area, following the window's size), gives the frame of the presented view, and hears when the
// presentation and the dismissal begin and end and when the container lays
// out. The custom presentation style takes one from the transitioning
// delegate; every other style uses this one.

#include <memory>

#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/geometry.h"

namespace platform::ui::controllers {

class PresentationController : public std::enable_shared_from_this<PresentationController> {
 public:
  // The presenting controller may be none; both are held weakly (the
  // presenter holds the presented one while it is presented).
  PresentationController(const std::shared_ptr<ViewController>& presented,
                         const std::shared_ptr<ViewController>& presenting);
  virtual ~PresentationController();
  PresentationController(const PresentationController&) = delete;
  PresentationController& operator=(const PresentationController&) = delete;

  std::shared_ptr<ViewController> presentedViewController() const { return presented_.lock(); }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  // From the start of the presentation to the end of the dismissal.
  const std::shared_ptr<View>& containerView() const { return container_; }
  // The view the transition puts in the container: the presented
  // controller's.
  virtual std::shared_ptr<View> presentedView() const;
  // By default the container's bounds (zero without a container).
  virtual Rect frameOfPresentedViewInContainerView() const;
  // The presenter's view is covered for good (it disappears): true for the
  // full-screen style only.
  virtual bool shouldRemovePresentersView() const;
  ModalPresentationStyle presentationStyle() const { return style_; }

  virtual void presentationTransitionWillBegin() {}
  virtual void presentationTransitionDidEnd(bool /*completed*/) {}
  virtual void dismissalTransitionWillBegin() {}
  virtual void dismissalTransitionDidEnd(bool /*completed*/) {}
  virtual void containerViewWillLayoutSubviews() {}
  virtual void containerViewDidLayoutSubviews() {}

  // The user swipes a sheet down (fed by the window, and by tests): the
  // presented controller is dismissed with animation. Refused (false) for
  // styles that are not sheets, while the presented controller is modal in
  // presentation, and while a transition runs.
  bool swipeToDismiss();

 private:
  friend class ViewController;

  void makeContainer(const std::shared_ptr<View>& presenterView);

  std::weak_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::shared_ptr<View> container_;
  ModalPresentationStyle style_ = ModalPresentationStyle::custom;
};

}  // namespace platform::ui::controllers
