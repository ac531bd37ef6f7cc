/*
 * Fills the look for the outlined button from the theme and the enabled flag, then hands it to the
 * same pralixButton as the primary one.
 */
#include "Core/ui/components/pralix_secondary_button.h"

#include "Core/ui/components/pralix_button_label.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/button_tokens.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

ui::View PralixSecondaryButton::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const bool isEnabled = ui::useEnvironment<ui::IsEnabledKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();
  const auto tokens = theme.button();
  // The backgrounds are called on the token type itself, while content and outline come from the
  // theme's own tokens.
  detail::PralixButtonLook look{
      .content = isEnabled ? tokens.buttonContentColorSecondaryDefault()
                           : tokens.buttonContentColorSecondaryDisabled(),
      .background = isEnabled ? tokenry::ButtonTokens::buttonBackgroundColorSecondaryDefault()
                              : tokenry::ButtonTokens::buttonBackgroundColorSecondaryDisabled(),
      .outline = isEnabled ? tokens.buttonBorderColorSecondaryDefault()
                           : tokens.buttonBorderColorSecondaryDisabled(),
      .cornerRadius = theme.borderRadius().button(),
      .fontFamily = fontFamily,
  };
  // The identifier is fixed, so several secondary buttons on one screen share it and differ by
  // title.
  return detail::pralixButton(title, trailingIcon, action, look, "secondary-button");
}

}  // namespace core
