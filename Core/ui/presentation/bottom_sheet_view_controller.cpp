/*
 * Wires a sheet together in two stages. The constructor builds the transition delegate and the
 * hosted content and sets what the platform reads when presenting; the view hierarchy follows once
 * the view loads.
 */
#include "Core/ui/presentation/bottom_sheet_view_controller.h"

#include "Core/ui/components/bottom_sheet.h"
#include "platform/graphics/color.h"
#include "platform/ui/controllers/view.h"

namespace core {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;

BottomSheetViewController::BottomSheetViewController(
    ui::View content, bool isDismissable, tokenry::TokensTheme tokensTheme,
    std::function<void(BottomSheetDismissMethod)> onDismiss)
    : transitionDelegateHolder(std::make_shared<BottomSheetTransitionDelegate>(
          isDismissable, std::move(tokensTheme), std::move(onDismiss))),
      hostingController(std::make_shared<controllers::HostingController>(
          ui::View(BottomSheet(isDismissable, [&content] { return content; })))) {
  hostingController->view()->setBackgroundColor(platform::Color::clear.uiColor());
  // The delegate is asked for a presentation controller only under the custom style.
  setModalPresentationStyle(controllers::ModalPresentationStyle::custom);
  setTransitioningDelegate(transitionDelegateHolder);
}

void BottomSheetViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Both backgrounds are clear so that only the sheet's own drawing covers the dimmed backdrop.
  view()->setBackgroundColor(platform::Color::clear.uiColor());
  addChild(hostingController);
  view()->addSubview(hostingController->view());
  // Needs the superview, so it follows addSubview.
  hostingController->view()->pinToSuperviewEdges();
  // Closes the containment that addChild opened. It cannot move to the constructor, where
  // shared_from_this has no owner yet and throws.
  hostingController->didMove(shared_from_this());
}

}  // namespace core
