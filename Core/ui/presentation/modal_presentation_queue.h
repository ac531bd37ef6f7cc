#pragma once
// Serialises modal presentations on one presenter: a request is shown at once
// when the presenter shows nothing modally, else it waits as the one deferred
// request (the last one wins) until it is resumed after the current modal
// content has gone. Closing the queue drops what it holds and ignores every
// later request. Main thread only; the presenter is held weakly.

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/controllers/view_controller.h"

namespace core {

// Runs the action once the presenter's modal transition under way, if any,
// has finished: at once when it presents nothing, on the main queue after the
// presented controller's transition has ended when one runs, else on the next
// turn of the main queue.
void performAfterCurrentTransition(platform::ui::controllers::ViewController& presenter,
                                   std::function<void()> action);

class ModalPresentationQueue : public std::enable_shared_from_this<ModalPresentationQueue> {
 public:
  using ViewControllerPtr = std::shared_ptr<platform::ui::controllers::ViewController>;

  explicit ModalPresentationQueue(
      std::weak_ptr<platform::ui::controllers::ViewController> presenter);

  // The completion runs only if the controller is presented.
  void present(ViewControllerPtr controller, bool animated, std::function<void()> completion);
  void resumeDeferredPresentation();
  void preventFurtherPresentations();

  bool isClosed() const { return isClosed_; }
  bool hasDeferredPresentation() const { return deferredPresentation_.has_value(); }

 private:
  struct DeferredPresentation {
    ViewControllerPtr viewController;
    bool animated;
    std::function<void()> completion;
  };

  void presentDeferredIfPossible();

  std::weak_ptr<platform::ui::controllers::ViewController> presenter_;
  std::optional<DeferredPresentation> deferredPresentation_;
  bool isClosed_ = false;
};

}  // namespace core
