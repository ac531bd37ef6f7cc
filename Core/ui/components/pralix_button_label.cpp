/*
 * Assembles the bar in a fixed order of modifiers, since each one acts on the result of those
 * before it, then wraps it in a button.
 */
#include "Core/ui/components/pralix_button_label.h"

#include <cmath>
#include <vector>

#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace core::detail {

namespace ui = platform::ui;

ui::View pralixButton(const std::string& title, const std::optional<ui::Image>& trailingIcon,
                      const std::function<void()>& action, const PralixButtonLook& look,
                      const std::string& accessibilityIdentifier) {
  std::vector<ui::View> row{ui::Text(title).font(pralixBody(look.fontFamily))};
  if (trailingIcon) row.push_back(ui::View(*trailingIcon).accessibilityHidden(true));
  // The vertical padding comes after the minimum height and so adds to it; the background comes
  // last and covers both.
  auto label =
      ui::HStack({.alignment = ui::VerticalAlignment::center, .spacing = 8}, std::move(row))
          .foregroundColor(look.content)
          .frame({.maxWidth = INFINITY})
          .frame({.minHeight = pralixButtonHeight})
          .padding(ui::EdgeSet::vertical(), pralixContentSpacingSmall)
          .background(look.background, ui::EdgeSet::none());
  // The stroke is centred on the shape's edge, so the clip below, which uses the same radius,
  // leaves the inner half of its width.
  if (look.outline) {
    ui::StrokeStyle outline;
    outline.lineWidth = pralixButtonBorderWidth;
    label = label.overlay(ui::RoundedRectangle(look.cornerRadius).stroke(*look.outline, outline));
  }
  label = label.clipShape(ui::RoundedRectangle(look.cornerRadius));
  return ui::Button(action, std::move(label))
      .accessibilityLabel(title)
      .accessibilityIdentifier(accessibilityIdentifier);
}

}  // namespace core::detail
