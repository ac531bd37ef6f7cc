/*
 * Places a sheet at the bottom of its container over a dimming view, and lets the user close it by
 * a tap outside or a downward drag if it is dismissable. Both gestures record their method first
 * and then dismiss the presented controller; the end of the dismissal reads that record, cleans up
 * and calls the callback. The dimming view is shared by the transitions, layout and the drag,
 * which ties its opacity to the distance moved.
 */
#include "Core/ui/presentation/bottom_sheet_presentation_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/controllers/transition_coordinator.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"

namespace core {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;

namespace {

// Lengths that are not numbers count as zero, here as in layout.
double finiteOrZero(double value) {
  // Only NaN is replaced; infinite values pass through.
  return std::isnan(value) ? 0.0 : value;
}

// How far down a drag of `distance` took a sheet of `height`, as a share of
// the height. A sheet without height is gone with any downward drag.
double dragShare(double distance, double height) {
  // A drag of 75 on a height of 300 gives 0.25. The infinity for a sheet without height exceeds
  // any finite threshold, and the caller caps it at 1 for the opacity.
  if (height > 0) return distance / height;
  return distance > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

ui::Rect movedDown(ui::Rect frame, double distance) {
  frame.y += distance;
  return frame;
}

}  // namespace

BottomSheetPresentationController::BottomSheetPresentationController(
    const std::shared_ptr<controllers::ViewController>& presented,
    const std::shared_ptr<controllers::ViewController>& presenting, bool isDismissable,
    tokenry::TokensTheme tokensTheme, std::function<void(BottomSheetDismissMethod)> onDismiss)
    : PresentationController(presented, presenting),
      isDismissable_(isDismissable),
      onDismiss_(std::move(onDismiss)),
      tokensTheme_(std::move(tokensTheme)) {}

// Made on first use and then kept, so every caller gets the same view. It starts transparent,
// which gives the presentation's fade something to fade from.
const std::shared_ptr<controllers::View>& BottomSheetPresentationController::dimmingView() const {
  if (!dimmingView_) {
    dimmingView_ = std::make_shared<controllers::View>();
    dimmingView_->setBackgroundColor(
        tokensTheme_.color(portica::ColorTokens::backgroundColorOverlay).uiColor());
    dimmingView_->setAlpha(0);
  }
  return dimmingView_;
}

// Fits the content to the container's width and adds the bottom safe area. With a container height
// of 800, content of 300 and an inset of 34, the sheet is 334 high at y 466; content taller than
// the container is cut to 800 at y 0. Keeping the height at zero or more also keeps the bounds of
// the clamp in order. Without a container the frame is empty.
ui::Rect BottomSheetPresentationController::frameOfPresentedViewInContainerView() const {
  const auto& container = containerView();
  if (!container) return {};
  const double width = std::max(0.0, finiteOrZero(container->bounds().width));
  const double height = std::max(0.0, finiteOrZero(container->bounds().height));
  auto view = presentedView();
  const double fitted = view ? finiteOrZero(view->fittingSize(width).height) : 0.0;
  const double inset = finiteOrZero(container->safeAreaInsets().bottom);
  const double sheetHeight = std::clamp(fitted + inset, 0.0, height);
  return {0, height - sheetHeight, width, sheetHeight};
}

// Hands the change to the transition coordinator; if there is none, or it does not accept the
// change, the change is applied at once so that the dimming still reaches its final opacity. The
// fade holds its own copy of the change, since it may run after this call.
void BottomSheetPresentationController::alongsideTransition(const std::function<void()>& change) {
  auto presented = presentedViewController();
  auto coordinator = presented ? presented->transitionCoordinator() : nullptr;
  // The platform runs alongside changes as they are: the fade takes the
  // transition's own duration here.
  const auto fade = [change](const controllers::TransitionCoordinator& transition) {
    if (!transition.isAnimated()) {
      change();
      return;
    }
    controllers::animate({.duration = transition.transitionDuration()}, change);
  };
  if (coordinator && coordinator->animateAlongsideTransition(fade, {})) return;
  change();
}

void BottomSheetPresentationController::presentationTransitionWillBegin() {
  const auto& container = containerView();
  if (!container) return;
  const auto& dimming = dimmingView();
  dimming->setFrame(container->bounds());
  // Index 0 puts the dimming beneath the container's other subviews, so it does not cover the
  // sheet.
  container->insertSubview(dimming, 0);
  if (isDismissable_) {
    // Weakly: the presentation controller holds the dimming view, and the
    // presented view outlives it.
    std::weak_ptr<PresentationController> weak = weak_from_this();
    // Each handler locks the weak pointer when its gesture fires, and does nothing once the
    // controller is gone.
    auto self = [weak] {
      return std::static_pointer_cast<BottomSheetPresentationController>(weak.lock());
    };
    dimming->addGestureRecognizer(std::make_shared<controllers::TapGestureRecognizer>(
        [self](controllers::TapGestureRecognizer&) {
          if (auto controller = self()) controller->handleTapOutside();
        }));
    if (auto view = presentedView()) {
      // The drag is attached to the sheet's own view, which outlives this controller, so the
      // recogniser is kept in pan_ for removal after the dismissal.
      pan_ = std::make_shared<controllers::PanGestureRecognizer>(
          [self](controllers::PanGestureRecognizer& recognizer) {
            if (auto controller = self()) controller->handlePan(recognizer);
          });
      view->addGestureRecognizer(pan_);
    }
  }
  alongsideTransition([dimming] { dimming->setAlpha(1); });
}

void BottomSheetPresentationController::dismissalTransitionWillBegin() {
  auto dimming = dimmingView();
  alongsideTransition([dimming] { dimming->setAlpha(0); });
}

void BottomSheetPresentationController::dismissalTransitionDidEnd(bool completed) {
  // The method is cleared even when the dismissal did not complete. Otherwise a cancelled tap
  // dismissal could be reported for a later one started by code.
  const auto method = std::exchange(dismissMethod_, std::nullopt);
  if (!completed) return;
  dimmingView()->removeFromSuperview();
  // The sheet's controller may be presented again, by a new presentation
  // controller with a recogniser of its own.
  if (pan_) {
    if (auto view = pan_->view()) view->removeGestureRecognizer(pan_);
    pan_.reset();
  }
  // Runs last, after the views and the recogniser are cleaned up. A sheet closed by code has no
  // method, so the callback stays silent.
  if (method && onDismiss_) onDismiss_(*method);
}

// Recomputes both frames on each layout pass, so the sheet and the dimming follow changes of the
// container's size or safe area.
void BottomSheetPresentationController::containerViewDidLayoutSubviews() {
  PresentationController::containerViewDidLayoutSubviews();
  if (auto view = presentedView()) view->setFrame(frameOfPresentedViewInContainerView());
  const auto& container = containerView();
  dimmingView()->setFrame(container ? container->bounds() : ui::Rect{});
}

void BottomSheetPresentationController::handleTapOutside() {
  // Recorded before dismissing, because dismissalTransitionDidEnd reads it.
  dismissMethod_ = BottomSheetDismissMethod::tapOutside;
  if (auto presented = presentedViewController()) presented->dismiss(true);
}

// Follows one drag from start to end. panStartFrame_ is set when the drag begins and taken when it
// ends or is cancelled; the steps in between do nothing without it.
void BottomSheetPresentationController::handlePan(
    const controllers::PanGestureRecognizer& recognizer) {
  auto presented = presentedViewController();
  auto view = presented ? presented->viewIfLoaded() : nullptr;
  if (!view) return;
  const double translation = finiteOrZero(recognizer.translation().y);
  const double velocity = finiteOrZero(recognizer.velocity().y);
  const auto& dimming = dimmingView();
  using State = controllers::GestureRecognizer::State;
  switch (recognizer.state()) {
    case State::began:
      // Later steps add the translation to this frame rather than to the current one, which the
      // drag itself keeps moving.
      panStartFrame_ = view->frame();
      break;
    case State::changed: {
      if (!panStartFrame_) break;
      // Never above the resting place.
      const double distance = std::max(translation, 0.0);
      view->setFrame(movedDown(*panStartFrame_, distance));
      // Dragging a sheet of height 400 down by 100 leaves the dimming at opacity 0.75.
      dimming->setAlpha(1 - std::min(dragShare(distance, panStartFrame_->height), 1.0));
      break;
    }
    case State::ended: {
      if (!panStartFrame_) break;
      const auto start = *std::exchange(panStartFrame_, std::nullopt);
      const double distance = std::max(translation, 0.0);
      // Either enough distance or enough speed dismisses, so a short, fast flick is sufficient.
      // With 250 points left at 1000 points per second the slide takes 0.25 s; at 100 points per
      // second the 2.5 s are cut to longestDismissal. Speeds below 1, including upward ones, count
      // as 1, which avoids dividing by zero or a negative number.
      if (dragShare(distance, start.height) > dismissalThreshold || velocity > dismissalVelocity) {
        // The rest of the way at the finger's speed, at most 0.3 s; never
        // less than nothing when the drag went past the sheet's height.
        const double duration =
            std::clamp((start.height - distance) / std::max(velocity, 1.0), 0.0, longestDismissal);
        std::weak_ptr<PresentationController> weak = weak_from_this();
        controllers::animate(
            {.duration = duration, .delay = 0, .curve = controllers::AnimationCurve::easeOut},
            [&] {
              view->setFrame(movedDown(start, start.height));
              dimming->setAlpha(0);
            },
            [weak] {
              // The presentation may be gone before the slide ends; then there is nothing left to
              // dismiss.
              auto self = std::static_pointer_cast<BottomSheetPresentationController>(weak.lock());
              if (!self) return;
              self->dismissMethod_ = BottomSheetDismissMethod::swipe;
              // Not animated, because the slide has already taken the sheet out of place. The
              // method is set first, for dismissalTransitionDidEnd to report.
              if (auto presented = self->presentedViewController()) presented->dismiss(false);
            });
      } else {
        // Below both limits the sheet springs back to where the drag began and the dimming returns
        // to full opacity.
        controllers::animate({.duration = animationDuration,
                              .delay = 0,
                              .curve = controllers::AnimationCurve::easeOut,
                              .spring = controllers::SpringParameters{0.9, 0}},
                             [&] {
                               view->setFrame(start);
                               dimming->setAlpha(1);
                             });
      }
      break;
    }
    // A cancelled drag returns the sheet whatever its distance or speed, and never dismisses.
    case State::cancelled: {
      if (!panStartFrame_) break;
      const auto start = *std::exchange(panStartFrame_, std::nullopt);
      controllers::animate({.duration = animationDuration}, [&] {
        view->setFrame(start);
        dimming->setAlpha(1);
      });
      break;
    }
    default:
      break;
  }
}

}  // namespace core
