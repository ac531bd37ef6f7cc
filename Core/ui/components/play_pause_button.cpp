/*
 * Builds the round play/pause control from the environment's button tokens and the shared flag,
 * which it reads to choose the glyph and label and writes on a tap.
 */
#include "Core/ui/components/play_pause_button.h"

#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/button_tokens.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"

namespace core {

namespace ui = platform::ui;

ui::View PlayPauseButton::body() const {
  const auto tokens = ui::useEnvironment<TokensThemeKey>().button();
  // One read serves both glyph and label, so they agree. The flag names the current state and the
  // glyph the next: true gives play_icon and "Play".
  const bool paused = isPaused.get();
  // At the asset's own size, centred in its frame.
  auto icon = requiredKitImage(paused ? "play_icon" : "pause_icon")
                  .renderingMode(ui::TemplateRenderingMode::template_);
  auto label = ui::ZStack({ui::View(ui::Circle()
                                        .fill(tokens.buttonBackgroundColorPrimaryDefault())
                                        .frame(iconButtonSize, iconButtonSize)),
                           ui::View(icon)
                               .frame(iconButtonContentSize, iconButtonContentSize)
                               .foregroundColor(tokens.buttonContentColorPrimaryDefault())})
                   .accessibilityLabel(paused ? playAccessibilityLabel.value_or("Play")
                                              : pauseAccessibilityLabel.value_or("Pause"));
  // The closure holds its own copy of the binding and reads it at tap time, so it flips the latest
  // value, not `paused`.
  return ui::Button([isPaused = isPaused] { isPaused.set(!isPaused.get()); }, std::move(label))
      .padding(ui::Edge::trailing, playAndPauseButtonPadding)
      .padding(ui::Edge::bottom, playAndPauseButtonPadding);
}

}  // namespace core
