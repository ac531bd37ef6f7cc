#pragma once
// What a controller shows in the navigation bar while it is on top of a
// navigation stack: bar button items on either side and the bar's
// appearance.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace platform::ui::controllers {

class BarButtonItem {
 public:
  enum class SystemItem { done };

  // A button showing an image (by name) or a title; the action runs on a tap.
  BarButtonItem(std::optional<std::string> title, std::optional<std::string> imageName,
                std::function<void()> action)
      : title_(std::move(title)), imageName_(std::move(imageName)), action_(std::move(action)) {}
  // One of the platform's own buttons. Done closes what it stands on.
  BarButtonItem(SystemItem item, std::function<void()> action)
      : systemItem_(item), closesScreen_(item == SystemItem::done), action_(std::move(action)) {}

  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& imageName() const { return imageName_; }
  const std::optional<SystemItem>& systemItem() const { return systemItem_; }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
  }
  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) {
    accessibilityLabel_ = std::move(label);
  }

  // Whether the button closes or leaves the screen: the keyboard's Escape
  // takes it.
  bool closesScreen() const { return closesScreen_; }
  void setClosesScreen(bool closes) { closesScreen_ = closes; }

  // What the window (or a test) does when the user taps the button.
  void tap() const {
    if (action_) action_();
  }

 private:
  std::optional<std::string> title_;
  std::optional<std::string> imageName_;
  std::optional<SystemItem> systemItem_;
  bool closesScreen_ = false;
  std::function<void()> action_;
  std::string accessibilityIdentifier_;
  std::optional<std::string> accessibilityLabel_;
};

// An image the bar draws: a template image is painted in the tint colour,
// and the alignment insets move it against the bar's layout.
struct BarImage {
  ui::Image image;
  std::optional<UIColor> tintColor;
  EdgeInsets alignmentRectInsets;
};

struct NavigationBarAppearance {
  enum class Background { standard, opaque, transparent };

  Background background = Background::standard;
  // Drawn over the background, when set.
  std::optional<UIColor> backgroundColor;
  // The colour of the bar buttons' titles (clear hides them).
  std::optional<UIColor> buttonTitleColor;
  // The back button's chevron and the mask its title slides under in a
  // transition; none leaves the platform's own.
  std::optional<BarImage> backIndicatorImage;
  std::optional<BarImage> backIndicatorTransitionMaskImage;
};

class NavigationItem {
 public:
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { left_ = std::move(item); }
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { right_ = std::move(item); }

  // While the controller is on top; absent ones leave the bar's own.
  std::optional<NavigationBarAppearance> standardAppearance;
  std::optional<NavigationBarAppearance> scrollEdgeAppearance;
  std::optional<NavigationBarAppearance> compactAppearance;

 private:
  std::shared_ptr<BarButtonItem> left_;
  std::shared_ptr<BarButtonItem> right_;
};

}  // namespace platform::ui::controllers
