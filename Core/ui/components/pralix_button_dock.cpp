/*
 * Builds one button view per state and places them in a row or a column according to a remembered
 * flag. A clear view behind the stack measures the width and sets the flag, which makes body run
 * again with the other axis if it changed.
 */
#include "Core/ui/components/pralix_button_dock.h"

#include "Core/ui/components/pralix_primary_button.h"
#include "Core/ui/components/pralix_secondary_button.h"
#include "Core/ui/theme/layout_constants.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

// The dock's measured width; the latest value wins.
struct WidthPreferenceKey {
  using Value = double;
  static Value defaultValue() { return 0; }
  static void reduce(Value& value, Value next) { value = next; }
};

// The bound itself counts as wide: 472 points give a row, 471 a column.
bool fitsARow(double width) {
  return width >= largeContentBreakpoint;
}

}  // namespace

ui::View PralixButtonDock::body() const {
  const auto useHorizontalLayout = ui::useState(false);
  // The closure keeps its own copy of the states, so it does not depend on this struct living on.
  auto buttonViews =
      ui::ForEach(static_cast<long>(buttons.size()), [buttons = buttons](long index) {
        const PralixButtonState& state = buttons[static_cast<std::size_t>(index)];
        // Screen readers reach the primary button first, wherever it stands.
        ui::View button =
            state.isPrimary
                ? ui::View(PralixPrimaryButton(state.title, state.isDestructive, state.trailingIcon,
                                               state.action))
                      .accessibilitySortPriority(2)
                : ui::View(PralixSecondaryButton(state.title, state.trailingIcon, state.action))
                      .accessibilitySortPriority(1);
        // Passed down through the environment, where both button kinds read it to choose their
        // colours.
        return button.disabled(!state.isEnabled);
      });
  // Only the chosen branch runs, so the views are moved once.
  ui::View stack = useHorizontalLayout.get()
                       ? ui::HStack({.alignment = ui::VerticalAlignment::center,
                                     .spacing = pralixContentSpacingMedium},
                                    {std::move(buttonViews)})
                       : ui::VStack({.alignment = ui::HorizontalAlignment::center,
                                     .spacing = pralixContentSpacingMedium},
                                    {std::move(buttonViews)});
  // As a background, the reader takes the stack's size without adding to it. onAppear supplies the
  // first width, and the preference carries later ones to the same test.
  return stack.padding(ui::Edge::bottom, pralixContentSpacingMedium)
      .background(ui::GeometryReader([useHorizontalLayout](const ui::GeometryProxy& proxy) {
        const double width = proxy.size.width;
        return ui::View(platform::Color::clear)
            .onAppear([useHorizontalLayout, width] { useHorizontalLayout.set(fitsARow(width)); })
            .preference<WidthPreferenceKey>(width);
      }))
      .onPreferenceChange<WidthPreferenceKey>(
          [useHorizontalLayout](double width) { useHorizontalLayout.set(fitsARow(width)); })
      .accessibilityElement(ui::AccessibilityChildBehavior::contain);
}

}  // namespace core
