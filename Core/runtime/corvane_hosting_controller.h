#pragma once
// The hosting controller of every declarative screen of a module: it styles
// the navigation bar from the design tokens while it is shown, forces the
// integrator's light or dark mode, and lifts its content above the on-screen
// keyboard (through its additional bottom safe-area inset). Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Core/runtime/navigation_bar_style.h"
#include "design-tokens/tokens_theme.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/controllers/hosting_controller.h"

namespace core {

class CorvaneHostingController : public platform::ui::controllers::HostingController {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // The interface-style override is set after construction, so the
  // controller is made through this.
  static std::shared_ptr<CorvaneHostingController> make(
      platform::ui::View rootView,
      std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
      NavigationBarStyle navigationBarStyle, const tokenry::TokensTheme& tokensTheme);

  CorvaneHostingController(Passkey, platform::ui::View rootView,
                           std::optional<platform::UserInterfaceStyle> forcingUserInterfaceStyle,
                           NavigationBarStyle navigationBarStyle,
                           const tokenry::TokensTheme& tokensTheme);
  ~CorvaneHostingController() override;

  NavigationBarStyle navigationBarStyle() const { return navigationBarStyle_; }
  // The theme, switched to the forced mode when light or dark was forced.
  const tokenry::TokensTheme& tokensTheme() const { return tokensTheme_; }

 protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void traitCollectionDidChange(
      const platform::ui::controllers::TraitCollection& previous) override;

 private:
  void adjustForKeyboard(const platform::Notification& notification);
  void resetKeyboardAdjustment();
  void setAdditionalBottomInset(double inset);
  void applyNavigationBarStyle();

  NavigationBarStyle navigationBarStyle_;
  tokenry::TokensTheme tokensTheme_;
  std::vector<platform::NotificationCenter::ObserverToken> keyboardObservers_;
};

}  // namespace core
