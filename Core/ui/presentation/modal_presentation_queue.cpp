/*
 * Shows one modal at a time on a presenter and parks a request that comes too early. A parked
 * request goes through the wait for the running transition and is then checked again, because the
 * presenter or the queue may have changed meanwhile.
 */
#include "Core/ui/presentation/modal_presentation_queue.h"

#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/transition_coordinator.h"

namespace core {

using platform::ui::controllers::TransitionCoordinator;
using platform::ui::controllers::ViewController;

void performAfterCurrentTransition(ViewController& presenter, std::function<void()> action) {
  const auto& presented = presenter.presentedViewController();
  if (!presented) {
    action();
    return;
  }
  if (auto coordinator = presented->transitionCoordinator()) {
    // The coordinator's completions run before the presenter is free to
    // present again: the action follows them on the main queue.
    if (coordinator->animateAlongsideTransition(
            {}, [action](const TransitionCoordinator&) { platform::mainQueue()->async(action); })) {
      // Only an accepted registration returns here; a refused one falls through to the plain hop
      // below, so the action is scheduled once either way. The lambda took a copy, which leaves
      // `action` intact for that hop.
      return;
    }
  }
  platform::mainQueue()->async(std::move(action));
}

ModalPresentationQueue::ModalPresentationQueue(std::weak_ptr<ViewController> presenter)
    : presenter_(std::move(presenter)) {}

void ModalPresentationQueue::present(ViewControllerPtr controller, bool animated,
                                     std::function<void()> completion) {
  if (isClosed_) return;
  auto presenter = presenter_.lock();
  if (!presenter) return;
  if (!presenter->presentedViewController()) {
    presenter->present(std::move(controller), animated, std::move(completion));
    return;
  }
  // With A on screen, requests B and then C leave only C: B is never shown and its completion
  // never runs.
  deferredPresentation_ =
      DeferredPresentation{std::move(controller), animated, std::move(completion)};
}

void ModalPresentationQueue::resumeDeferredPresentation() {
  if (isClosed_ || !deferredPresentation_) return;
  auto presenter = presenter_.lock();
  if (!presenter) return;
  // The weak pointer keeps a waiting action from prolonging the queue's life.
  performAfterCurrentTransition(*presenter, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->presentDeferredIfPossible();
  });
}

void ModalPresentationQueue::presentDeferredIfPossible() {
  // Two resumes may both be waiting: the first takes the request, the second finds none.
  if (isClosed_ || !deferredPresentation_) return;
  auto presenter = presenter_.lock();
  // If something else is on screen by now, the request stays for a later resume.
  if (!presenter || presenter->presentedViewController()) return;
  auto request = std::move(*deferredPresentation_);
  // Moving from the optional's value leaves it engaged, so it is emptied by hand, and before
  // presenting, so that a request made during the call is not wiped.
  deferredPresentation_.reset();
  presenter->present(std::move(request.viewController), request.animated,
                     std::move(request.completion));
}

void ModalPresentationQueue::preventFurtherPresentations() {
  isClosed_ = true;
  deferredPresentation_.reset();
}

}  // namespace core
