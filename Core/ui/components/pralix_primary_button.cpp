/*
 * Turns the theme, the enabled flag and `isDestructive` into a look, and leaves building the
 * button to the shared pralixButton.
 */
#include "Core/ui/components/pralix_primary_button.h"

#include "Core/ui/components/pralix_button_label.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/button_tokens.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

ui::View PralixPrimaryButton::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  // Comes from the surroundings, such as the dock's disabled(), so the struct needs no flag of its
  // own.
  const bool isEnabled = ui::useEnvironment<ui::IsEnabledKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();
  const auto tokens = theme.button();
  // The content colour has four cases, the background three. A disabled destructive button takes
  // the destructive disabled content colour on the common disabled background.
  detail::PralixButtonLook look{
      .content = isDestructive ? (isEnabled ? tokens.buttonContentColorPrimaryDestructiveDefault()
                                            : tokens.buttonContentColorPrimaryDestructiveDisabled())
                               : (isEnabled ? tokens.buttonContentColorPrimaryDefault()
                                            : tokens.buttonContentColorPrimaryDisabled()),
      // Disabled, a destructive button looks like any other disabled one.
      .background = !isEnabled      ? tokens.buttonBackgroundColorPrimaryDisabled()
                    : isDestructive ? tokens.buttonBackgroundColorPrimaryDestructiveDefault()
                                    : tokens.buttonBackgroundColorPrimaryDefault(),
      .outline = std::nullopt,
      .cornerRadius = theme.borderRadius().button(),
      .fontFamily = fontFamily,
  };
  // The absent outline makes pralixButton skip the stroke.
  return detail::pralixButton(title, trailingIcon, action, look, "primary-button");
}

}  // namespace core
