/*
 * Draws the sheet as a vertical stack, with a handle or a plain gap on top and the caller's
 * content below, over a coloured panel. The top-rounded shape is used twice, once to clip the
 * stack and once for the panel behind it, so both have the same outline.
 */
#include "Core/ui/components/bottom_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/bottom_sheet_tokens.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

ui::Shape TopRoundedRectangle(double cornerRadius) {
  return ui::Shape("TopRoundedRectangle", [cornerRadius](const ui::Rect& rect) {
    // A NaN radius or side counts as 0: max/min below would carry it on.
    const auto length = [](double value) { return std::isnan(value) ? 0.0 : value; };
    // Half of each side caps the radius so the two arcs cannot overlap: radius 24 in a 300 by 20
    // rectangle becomes 10. A negative radius becomes 0, which gives square corners.
    const double r = std::max(
        0.0, std::min({length(cornerRadius), length(rect.height) / 2, length(rect.width) / 2}));
    const double minX = rect.x;
    const double maxX = rect.x + rect.width;
    const double minY = rect.y;
    const double maxY = rect.y + rect.height;
    constexpr double pi = std::numbers::pi;
    ui::Path path;
    path.move({minX, maxY});
    path.addLine({minX, minY + r});
    // Angles are in radians with y growing downwards: pi is the arc's left end, where the line
    // before stopped, and a quarter turn leads to the top edge.
    path.addRelativeArc({minX + r, minY + r}, r, pi, pi / 2);
    path.addLine({maxX - r, minY});
    // Starts at the top of its circle, 3 * pi / 2, and ends on the right edge at minY + r.
    path.addRelativeArc({maxX - r, minY + r}, r, 3 * pi / 2, pi / 2);
    path.addLine({maxX, maxY});
    path.closeSubpath();
    return path;
  });
}

ui::View BottomSheet::body() const {
  const auto tokens = ui::useEnvironment<TokensThemeKey>().bottomSheet();
  // Without a handle, a spacer of the default padding keeps the content off the top edge.
  ui::View top = showsDragHandle
                     ? ui::View(ui::RoundedRectangle(1.5, ui::RoundedCornerStyle::continuous)
                                    .fill(tokens.bottomSheetHandleContentColorDefault()))
                           .frame(dragHandleWidth, dragHandleHeight)
                           .accessibilityHidden(true)
                           .padding(ui::Edge::top, pralixContentPaddingDefault)
                           .padding(ui::Edge::bottom, pralixContentSpacingLarge)
                     : ui::Spacer().frame(std::nullopt, pralixContentPaddingDefault);
  const auto shape = TopRoundedRectangle(cornerRadius);
  // The background is added after the stack is clipped and has a clip of its own, so the colour
  // can reach into the bottom safe area.
  return ui::VStack({.alignment = ui::HorizontalAlignment::center, .spacing = 0},
                    {top, content.environment<ui::IsSelfSizingContainerKey>(true)})
      .frame({.maxWidth = std::numeric_limits<double>::infinity()})
      .padding(ui::Edge::bottom, pralixContentPaddingDefault)
      .clipShape(shape)
      .background(ui::View(tokens.bottomSheetBackgroundColor())
                      .clipShape(shape)
                      .ignoresSafeArea(ui::Edge::bottom));
}

}  // namespace core
