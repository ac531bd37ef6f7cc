/*
 * Stacks an optional heading over a column of tappable rows. Each row is built from one entry of
 * the state and wraps the list's callback with its own index, so a tap reaches the caller as a
 * number and nothing here changes the selection.
 */
#include "Core/ui/components/selection_list.h"

#include "Core/ui/components/pralix_text.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

ui::View SelectionList::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto family = ui::useEnvironment<FontFamilyKey>();

  std::vector<ui::View> children;
  if (!state.title.empty()) {
    children.push_back(ui::View(PralixText(state.title, PralixTextAlignment::leading))
                           .font(pralixBodyBold(family))
                           .foregroundColor(theme.color(portica::ColorTokens::contentColorBase))
                           .accessibilityAddTraits(ui::AccessibilityTraits::isHeader()));
  }
  children.push_back(ui::VStack(
      {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingDefault},
      {ui::ForEach(static_cast<long>(state.options.size()), [options = state.options,
                                                             onSelection = onSelection](long i) {
        // Positions count from zero: with three options, a tap on the second calls onSelection(1).
        // An empty callback is allowed and makes the tap do nothing.
        return ui::View(SelectionOption(options[static_cast<std::size_t>(i)], [onSelection, i] {
          if (onSelection) onSelection(static_cast<int>(i));
        }));
      })}));
  return ui::VStack(
      {.alignment = ui::HorizontalAlignment::leading, .spacing = pralixContentSpacingDefault},
      std::move(children));
}

}  // namespace core
