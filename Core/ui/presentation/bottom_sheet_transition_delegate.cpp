/*
 * Supplies the pieces of a sheet's custom transition when the platform asks for them: the
 * controller that places and dims the sheet, and an animator for each direction. Nothing here
 * changes the delegate's own members, so state such as a running drag lives in the controller made
 * for that presentation.
 */
#include "Core/ui/presentation/bottom_sheet_transition_delegate.h"

#include "Core/ui/presentation/bottom_sheet_animator.h"
#include "Core/ui/presentation/bottom_sheet_presentation_controller.h"

namespace core {

namespace controllers = platform::ui::controllers;

std::shared_ptr<controllers::PresentationController>
BottomSheetTransitionDelegate::presentationController(
    const std::shared_ptr<controllers::ViewController>& presented,
    const std::shared_ptr<controllers::ViewController>& presenting,
    const std::shared_ptr<controllers::ViewController>& /*source*/) {
  // The const members are copied, not moved, so the delegate can serve a later presentation with
  // the same settings.
  return std::make_shared<BottomSheetPresentationController>(presented, presenting, isDismissable,
                                                             tokensTheme, onDismiss);
}

std::shared_ptr<controllers::AnimatedTransitioning>
BottomSheetTransitionDelegate::animationControllerForPresented(
    const std::shared_ptr<controllers::ViewController>& /*presented*/,
    const std::shared_ptr<controllers::ViewController>& /*presenting*/,
    const std::shared_ptr<controllers::ViewController>& /*source*/) {
  // The flag is what tells the directions apart: true for presenting, false for dismissing.
  return std::make_shared<BottomSheetAnimator>(true);
}

std::shared_ptr<controllers::AnimatedTransitioning>
BottomSheetTransitionDelegate::animationControllerForDismissed(
    const std::shared_ptr<controllers::ViewController>& /*dismissed*/) {
  return std::make_shared<BottomSheetAnimator>(false);
}

std::shared_ptr<controllers::InteractiveTransitioning>
BottomSheetTransitionDelegate::interactionControllerForDismissal(
    const std::shared_ptr<controllers::AnimatedTransitioning>& /*animator*/) {
  // The empty pointer becomes a null base pointer, which leaves the dismissal to the animator
  // alone.
  return interactionController;
}

}  // namespace core
