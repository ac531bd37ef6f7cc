/*
 * Hosts a view, keeps its content clear of the keyboard and styles the navigation bar. Keyboard
 * notifications, observed from viewDidLoad on, raise or reset the additional bottom safe area
 * inset. The bar is styled on each appearance and again when the interface style changes, with
 * colours from the theme stored at construction. Instances must be owned by a shared_ptr, as
 * make() arranges, because the notification handlers reach the controller through a weak
 * reference.
 */
#include "Core/runtime/corvane_hosting_controller.h"

#include <algorithm>
#include <any>

#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "platform/device/screen.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/keyboard_notifications.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/window.h"

namespace core {

using platform::UserInterfaceStyle;
using platform::ui::controllers::BarImage;
using platform::ui::controllers::KeyboardNotifications;
using platform::ui::controllers::NavigationBarAppearance;
using platform::ui::controllers::TraitCollection;
using portica::ColorTokens;

namespace {

// A forced light or dark style fixes the theme's mode; with no style, or any other value, the
// theme keeps its own.
tokenry::TokensTheme themeForStyle(const tokenry::TokensTheme& theme,
                                   std::optional<UserInterfaceStyle> style) {
  if (style == UserInterfaceStyle::light) return theme.withMode(portica::ThemeMode::light);
  if (style == UserInterfaceStyle::dark) return theme.withMode(portica::ThemeMode::dark);
  return theme;
}

}  // namespace

std::shared_ptr<CorvaneHostingController> CorvaneHostingController::make(
    platform::ui::View rootView, std::optional<UserInterfaceStyle> forcingUserInterfaceStyle,
    NavigationBarStyle navigationBarStyle, const tokenry::TokensTheme& tokensTheme) {
  auto controller = std::make_shared<CorvaneHostingController>(
      Passkey(), std::move(rootView), forcingUserInterfaceStyle, navigationBarStyle, tokensTheme);
  // The constructor gave the theme this same style, so the bar's colours and the controller's
  // interface style agree.
  if (forcingUserInterfaceStyle) {
    controller->setOverrideUserInterfaceStyle(*forcingUserInterfaceStyle);
  }
  return controller;
}

CorvaneHostingController::CorvaneHostingController(
    Passkey, platform::ui::View rootView,
    std::optional<UserInterfaceStyle> forcingUserInterfaceStyle,
    NavigationBarStyle navigationBarStyle, const tokenry::TokensTheme& tokensTheme)
    : HostingController(std::move(rootView)),
      navigationBarStyle_(navigationBarStyle),
      tokensTheme_(themeForStyle(tokensTheme, forcingUserInterfaceStyle)) {}

// The notification center outlives the controller, so its observers have to be removed here.
CorvaneHostingController::~CorvaneHostingController() {
  const auto& center = platform::NotificationCenter::defaultCenter();
  for (const auto& token : keyboardObservers_) center->removeObserver(token);
}

void CorvaneHostingController::viewDidLoad() {
  HostingController::viewDidLoad();
  // A repeated call must not register a second pair of observers, or each notification would be
  // handled twice.
  if (!keyboardObservers_.empty()) return;
  const auto& center = platform::NotificationCenter::defaultCenter();
  // A strong reference in the handlers would keep the controller alive for as long as they are
  // registered, and they are removed only in its destructor, which would then never run.
  auto weak = weak_from_this();
  keyboardObservers_.push_back(center->addObserver(
      KeyboardNotifications::willChangeFrame, platform::mainQueue(),
      [weak](const platform::Notification& notification) {
        if (auto self = std::static_pointer_cast<CorvaneHostingController>(weak.lock())) {
          self->adjustForKeyboard(notification);
        }
      }));
  keyboardObservers_.push_back(center->addObserver(
      KeyboardNotifications::willHide, platform::mainQueue(),
      [weak](const platform::Notification&) {
        if (auto self = std::static_pointer_cast<CorvaneHostingController>(weak.lock())) {
          self->resetKeyboardAdjustment();
        }
      }));
}

void CorvaneHostingController::adjustForKeyboard(const platform::Notification& notification) {
  // An inset already in place is left alone, so repeated frame changes do not add up. It has to
  // return to zero, as resetKeyboardAdjustment does, before the next adjustment.
  if (additionalSafeAreaInsets().bottom != 0) return;
  const auto found = notification.userInfo.find(KeyboardNotifications::frameEndUserInfoKey);
  if (found == notification.userInfo.end()) return;
  // The pointer form of any_cast gives null for a value of another type, where the reference form
  // would throw.
  const auto* endFrame = std::any_cast<platform::ui::Rect>(&found->second);
  if (endFrame == nullptr) return;

  const auto& view = this->view();
  std::shared_ptr<platform::Screen> screen;
  // The view has no window until it is on screen; the main screen stands in then.
  if (auto window = view->window()) screen = window->screen();
  if (!screen) screen = platform::Screen::main();
  const double screenHeight = screen->bounds().height;

  // Taken from the top edge of the keyboard's final frame. On a screen 800 high, a top edge at 500
  // gives 300; a keyboard moved off the bottom, with its top at 800 or more, gives 0.
  const double keyboardHeight = std::max(0.0, screenHeight - endFrame->y);
  // The safe area already covers part of the keyboard, and the new inset is added to it, so that
  // part is subtracted: a keyboard of 300 over a safe area of 34 needs 266.
  const double inset = std::max(
      0.0, keyboardHeight - (view->safeAreaInsets().bottom - additionalSafeAreaInsets().bottom));
  if (inset > 0) setAdditionalBottomInset(inset);
}

void CorvaneHostingController::resetKeyboardAdjustment() {
  if (additionalSafeAreaInsets().bottom > 0) setAdditionalBottomInset(0);
}

void CorvaneHostingController::setAdditionalBottomInset(double inset) {
  // Starts from the current insets, so the other three edges keep their values.
  auto insets = additionalSafeAreaInsets();
  insets.bottom = inset;
  setAdditionalSafeAreaInsets(insets);
  view()->layoutIfNeeded();
}

void CorvaneHostingController::viewWillAppear(bool animated) {
  HostingController::viewWillAppear(animated);
  // Repeated on each appearance because bar visibility and tint sit on the navigation controller,
  // where another screen may have changed them.
  applyNavigationBarStyle();
}

void CorvaneHostingController::traitCollectionDidChange(const TraitCollection& previous) {
  HostingController::traitCollectionDidChange(previous);
  // Other trait changes, such as size, do not affect the bar's colours.
  if (traitCollection().userInterfaceStyle != previous.userInterfaceStyle) {
    applyNavigationBarStyle();
  }
}

// Visibility and tint go to the navigation controller, if there is one; the appearance goes to
// this controller's own navigation item and is set even without one.
void CorvaneHostingController::applyNavigationBarStyle() {
  auto navigation = navigationController();
  if (navigationBarStyle_ == NavigationBarStyle::hidden) {
    if (navigation) navigation->setNavigationBarHidden(true, false);
    // A hidden bar needs no appearance, so the item is left as it is.
    return;
  }
  if (navigation) navigation->setNavigationBarHidden(false, false);
  const auto tint = tokensTheme_.color(ColorTokens::contentColorBase).uiColor();

  NavigationBarAppearance bar;
  bar.background = NavigationBarAppearance::Background::transparent;
  // Only the solid style adds a colour; other visible styles stay transparent.
  if (navigationBarStyle_ == NavigationBarStyle::solid) {
    bar.backgroundColor =
        tokensTheme_.color(ColorTokens::backgroundColorSurfacePrimaryDefault).uiColor();
  }
  if (auto arrow = kitImage("arrow-back")) {
    // Template rendering uses only the image's shape and draws it in the tint. The same image
    // serves as transition mask; without it both fields keep their defaults.
    const BarImage indicator{arrow->renderingMode(platform::ui::TemplateRenderingMode::template_),
                             tint,
                             {.top = 0, .leading = -12, .bottom = 0, .trailing = 0}};
    bar.backIndicatorImage = indicator;
    bar.backIndicatorTransitionMaskImage = indicator;
  }
  // Bar button titles are drawn in the clear colour, so they do not show.
  bar.buttonTitleColor = platform::Color::clear.uiColor();

  auto& item = navigationItem();
  // All three get the same appearance, so the bar looks the same at the scroll edge, while
  // scrolled and at compact height.
  item.standardAppearance = bar;
  item.scrollEdgeAppearance = bar;
  item.compactAppearance = bar;
  if (navigation) navigation->navigationBar().setTintColor(tint);
}

}  // namespace core
