/*
 * Fills the navigation items of a module's screens with exit and done buttons whose taps run the
 * two callbacks given at construction. Root and pushed screens go through decorate, which keeps a
 * bar style that moves on after the first call, so the order of calls decides what a screen gets.
 * Modal screens go through decoratePresented, which neither reads nor advances that style.
 */
#include "Core/runtime/navigation_decorator.h"

#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "platform/ui/controllers/navigation_controller.h"

namespace core {

using platform::ui::controllers::BarButtonItem;
using platform::ui::controllers::ViewController;

namespace {

// The platform's system background: white in light mode, black in dark.
platform::UIColor systemBackgroundColor(platform::UserInterfaceStyle style) {
  // Any style other than dark gives white.
  return style == platform::UserInterfaceStyle::dark ? platform::UIColor(0, 0, 0, 1)
                                                     : platform::UIColor(1, 1, 1, 1);
}

}  // namespace

NavigationDecorator::NavigationDecorator(bool showExitButton,
                                         std::optional<std::string> exitAccessibilityLabel,
                                         std::function<void()> onUserExit,
                                         std::function<void()> onDone)
    : showExitButton_(showExitButton),
      exitAccessibilityLabel_(std::move(exitAccessibilityLabel)),
      onUserExit_(std::move(onUserExit)),
      onDone_(std::move(onDone)) {}

// The action holds its own copy of the callback, so a tap works without the decorator.
std::shared_ptr<BarButtonItem> NavigationDecorator::makeExitButton() const {
  const auto image = requiredKitImage("exit");
  auto button = std::make_shared<BarButtonItem>(std::nullopt, image.name(), [exit = onUserExit_] {
    if (exit) exit();
  });
  button->setAccessibilityIdentifier("exit");
  button->setAccessibilityLabel(exitAccessibilityLabel_.value_or("Exit"));
  button->setClosesScreen(true);
  return button;
}

std::shared_ptr<BarButtonItem> NavigationDecorator::makeDoneButton() {
  // Target and action: the button does not keep the decorator alive.
  auto button =
      std::make_shared<BarButtonItem>(BarButtonItem::SystemItem::done, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->dismissFlow();
      });
  button->setAccessibilityIdentifier("done");
  return button;
}

// With showExitButton_ true, the first call clears the left item and puts exit on the right; the
// second also sets exit but leaves the left item alone. With false, no call changes an item.
void NavigationDecorator::decorate(ViewController& controller) {
  auto exitButton = makeExitButton();
  auto& item = controller.navigationItem();
  switch (currentNavigationBarStyle_) {
    case NavigationBarPresentationStyle::exitButtonOnly:
      if (showExitButton_) {
        item.setLeftBarButtonItem(nullptr);
        item.setRightBarButtonItem(std::move(exitButton));
      }
      break;
    case NavigationBarPresentationStyle::backButtonOnly:
      break;
    case NavigationBarPresentationStyle::backAndExitButton:
      // No check of showExitButton_ is needed, since this style is only set when it is true. The
      // left item stays untouched for the back button.
      item.setRightBarButtonItem(std::move(exitButton));
      break;
  }
  // Without the exit button, later screens keep only the back button.
  currentNavigationBarStyle_ = showExitButton_ ? NavigationBarPresentationStyle::backAndExitButton
                                               : NavigationBarPresentationStyle::backButtonOnly;
}

void NavigationDecorator::decoratePresented(ViewController& controller) {
  // Without a navigation controller there is no bar to colour. The colour is picked once, from the
  // style at this moment.
  if (auto navigation = controller.navigationController()) {
    navigation->navigationBar().setBackgroundColor(
        systemBackgroundColor(navigation->traitCollection().userInterfaceStyle));
  }
  auto& item = controller.navigationItem();
  item.setLeftBarButtonItem(nullptr);
  item.setRightBarButtonItem(makeDoneButton());
}

void NavigationDecorator::exitFlow() {
  if (onUserExit_) onUserExit_();
}

void NavigationDecorator::dismissFlow() {
  if (onDone_) onDone_();
}

}  // namespace core
