#pragma once
// The integrator's theme resolved for the kit's views: the effective mode,
// the colour of each colour token, the border radii and one token set per
// component. A plain value; the mode is decided anew on every read.

#include <optional>

#include "design-tokens/border_radius_tokens.h"
#include "design-tokens/customer_tokens.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"
#include "public-api/theme_tokens.h"

namespace tokenry {

// The component token sets. Each getter is defined with its set, in the
// set's generated source; include the set's header to call it.
class BannerTokens;
class BottomSheetTokens;
class ButtonDockTokens;
class ButtonTokens;
class CaptureButtonTokens;
class CaptureFrameTokens;
class CheckboxTokens;
class ComboboxTokens;
class ContainerTokens;
class ContentListTokens;
class CountrySelectTokens;
class FieldLabelTokens;
class IconButtonTokens;
class IconTileTokens;
class InlineValidationTokens;
class MediaContainerTokens;
class NavigationBarTokens;
class OptionListTokens;
class PageTokens;
class PhoneInputTokens;
class ProgressTokens;
class RadioTokens;
class SearchTokens;
class SelectTokens;
class SelectionListTokens;
class SeparatorTokens;
class SpinnerTokens;
class SwitchTokens;
class TextAreaTokens;
class TextInputTokens;
class TooltipTokens;

class TokensTheme {
 public:
  // Takes the overrides of `theme`; no theme, or a theme without colours,
  // gives empty ones.
  explicit TokensTheme(std::optional<portica::Theme> theme = std::nullopt);

  // The mode set by withMode, else the theme's mode, else the current
  // interface style (dark gives dark, light and unspecified give light).
  portica::ThemeMode mode() const;
  // A copy whose mode is `mode`, whatever the theme and the interface style.
  TokensTheme withMode(portica::ThemeMode mode) const;

  // The override of `token` in the current mode (white when it does not
  // parse), else the mode's semantic colour of that name, else light mode's,
  // else clear.
  platform::Color color(portica::ColorTokens token) const;
  BorderRadiusTokens borderRadius() const;

  // A new set on every read, made with the mode of that moment.
  BannerTokens banner() const;
  BottomSheetTokens bottomSheet() const;
  ButtonDockTokens buttonDock() const;
  ButtonTokens button() const;
  CaptureButtonTokens captureButton() const;
  CaptureFrameTokens captureFrame() const;
  CheckboxTokens checkbox() const;
  ComboboxTokens combobox() const;
  ContainerTokens container() const;
  ContentListTokens contentList() const;
  CountrySelectTokens countrySelect() const;
  FieldLabelTokens fieldLabel() const;
  IconButtonTokens iconButton() const;
  IconTileTokens iconTile() const;
  InlineValidationTokens inlineValidation() const;
  MediaContainerTokens mediaContainer() const;
  NavigationBarTokens navigationBar() const;
  OptionListTokens optionList() const;
  PageTokens page() const;
  PhoneInputTokens phoneInput() const;
  ProgressTokens progress() const;
  RadioTokens radio() const;
  SearchTokens search() const;
  SelectionListTokens selectionList() const;
  SelectTokens select() const;
  SeparatorTokens separator() const;
  SpinnerTokens spinner() const;
  SwitchTokens switch_() const;
  TextAreaTokens textArea() const;
  TextInputTokens textInput() const;
  TooltipTokens tooltip() const;

 private:
  std::optional<portica::Theme> theme_;
  CustomerTokens customerTokens_;
  std::optional<portica::ThemeMode> modeOverride_;
};

}  // namespace tokenry
