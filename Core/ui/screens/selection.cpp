/*
 * Lays out a chooser in one of two shapes, depending on whether there is pinned content. body()
 * gathers the buttons, prepares header, subtitle and sections as lambdas, and runs them inside the
 * builder given to Base. Without pinned content everything goes into one scroll view; with it,
 * only the sections scroll, and usesLazyStack decides from an estimated height whether their rows
 * are built on demand. Row closures share the immutable state and report taps by position.
 */
#include "Core/ui/screens/selection.h"

#include <limits>
#include <memory>

#include "Core/ui/components/focus_on_appear.h"
#include "Core/ui/components/pralix_body.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/components/pralix_text.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/theme/adaptive_color.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/device/screen.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;

namespace {

// Built from the row component's own constants, so changing a row's padding or content height also
// moves the point at which usesLazyStack switches.
constexpr double kRowHeight =
    2 * SelectionOption::verticalPadding + SelectionOption::rowContentHeight;

ui::View hiddenWhen(ui::View view, bool hidden) {
  return hidden ? view.accessibilityHidden(true) : view;
}

}  // namespace

// Three rows give 3 * 48 + 2 * 8 = 160. Zero needs its own answer, as the formula would count
// minus one gap and return -8.
double Selection::estimatedRowsHeight(std::size_t rowCount) {
  if (rowCount == 0) return 0;
  const auto rows = static_cast<double>(rowCount);
  return rows * kRowHeight + (rows - 1) * pralixContentSpacingDefault;
}

// On a screen 800 points high, 14 rows (776) are still built at once and 15 rows (832) go lazy; an
// exact fit is not lazy either.
bool Selection::usesLazyStack(const SelectionViewState& state, bool hasPinnedContent,
                              bool isInSelfSizingContainer, double screenHeight) {
  if (!hasPinnedContent || isInSelfSizingContainer) return false;
  // Rows are counted across all sections as if they formed one list, so many short sections can
  // reach the threshold together.
  std::size_t rows = 0;
  for (const auto& list : state.selectionLists) rows += list.options.size();
  return screenHeight < estimatedRowsHeight(rows);
}

ui::View Selection::body() const {
  const auto colorScheme = ui::useEnvironment<ui::ColorSchemeKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();
  const bool isInSelfSizingContainer = ui::useEnvironment<ui::IsSelfSizingContainerKey>();

  std::vector<PralixButtonState> buttons;
  if (state.secondaryButton) buttons.push_back(*state.secondaryButton);
  if (state.primaryButton) buttons.push_back(*state.primaryButton);

  const bool suppress = suppressHeaderAccessibility;
  auto header = [&] {
    return hiddenWhen(
        focusOnAppear(
            PralixHeader(state.title, std::nullopt, PralixTextAlignment::leading),
            [focuses = focusesHeaderOnAppear] { return focuses && ui::isScreenReaderRunning(); }),
        suppress);
  };
  // An absent subtitle keeps its place: the pinned block after it (a search
  // field) keeps its identity when the subtitle comes or goes.
  auto subtitle = [&]() -> ui::View {
    if (!state.subtitle) return ui::EmptyView();
    return hiddenWhen(PralixBody(*state.subtitle, std::nullopt, std::nullopt, std::nullopt,
                                 PralixTextAlignment::leading),
                      suppress);
  };

  // Titles and rows are siblings, so every gap is the stack's spacing. Rows
  // are made through a for-each per section, which a lazy stack asks for only
  // the rows it shows.
  auto sections = [&](bool lazy) {
    const platform::Color titleColor = AdaptiveColor::contentMain().resolve(colorScheme);
    std::vector<ui::View> children;
    for (std::size_t offset = 0; offset < state.selectionLists.size(); ++offset) {
      const auto& list = state.selectionLists[offset];
      // An untitled section adds no title view, so its rows follow the previous section at the
      // stack's ordinary gap.
      if (!list.title.empty()) {
        // The extra top padding comes on top of the stack's spacing and sets a section apart from
        // the one before. It depends on the section's index, so a titled second section gets it
        // even when the first has no title.
        children.push_back(
            hiddenWhen(ui::View(PralixText(list.title, PralixTextAlignment::leading))
                           .font(pralixBody(fontFamily))
                           .foregroundColor(titleColor)
                           .accessibilityAddTraits(ui::AccessibilityTraits::isHeader()),
                       suppress)
                .padding(ui::Edge::top, offset == 0 ? 0 : pralixContentSpacingLarge));
      }
      // A lazy stack can ask for rows after body() has returned, so this closure captures by
      // value; the shared pointer keeps the options alive without copying them. A section with no
      // options yields no rows, but its title still shows.
      children.push_back(ui::ForEach(
          static_cast<long>(list.options.size()),
          [shared = sharedState, section = static_cast<int>(offset), onSelection = onSelection,
           focusedTarget = focusedTarget](long index) {
            // Both numbers are positions in the state this screen was built with. A caller that
            // filters its lists must look them up in the filtered lists, not the full ones.
            const int item = static_cast<int>(index);
            ui::View row = SelectionOption(shared->selectionLists[static_cast<std::size_t>(section)]
                                               .options[static_cast<std::size_t>(index)],
                                           [onSelection, section, item] {
                                             if (onSelection) onSelection(section, item);
                                           });
            if (focusedTarget) {
              row = row.accessibilityFocused(*focusedTarget, SelectionFocusTarget{section, item});
            }
            return row;
          }));
    }
    const ui::VStackOptions options{.alignment = ui::HorizontalAlignment::leading,
                                    .spacing = pralixContentSpacingDefault};
    return lazy ? ui::LazyVStack(options, std::move(children))
                : ui::VStack(options, std::move(children));
  };

  const bool lazy = usesLazyStack(state, hasPinnedContent, isInSelfSizingContainer,
                                  platform::Screen::main()->bounds().height);
  // This builder reads body()'s locals by reference, so it may only be called while body() is
  // still running.
  return Base(std::move(buttons), true, std::nullopt, [&]() -> ui::View {
    const ui::VStackOptions column{.alignment = ui::HorizontalAlignment::leading,
                                   .spacing = pralixContentSpacingLarge};
    std::vector<ui::View> children{header(), subtitle()};
    // All sections are built at once here, in line with usesLazyStack, which returns false without
    // pinned content.
    if (!hasPinnedContent) {
      children.push_back(sections(false));
      return ui::ScrollView(ui::VStack(column, std::move(children))
                                .padding(pralixHorizontal)
                                .padding(ui::EdgeSet::vertical(), pralixContentSpacingLarge));
    }
    children.push_back(pinnedContent);
    // The message wins over the sections even if they hold rows. The spacers centre it vertically,
    // and the unlimited width lets it centre across a column that is otherwise aligned to the
    // leading edge.
    if (state.noResultsText) {
      children.push_back(ui::Spacer());
      children.push_back(ui::Text(*state.noResultsText)
                             .multilineTextAlignment(ui::TextAlignment::center)
                             .frame({.maxWidth = std::numeric_limits<double>::infinity(),
                                     .alignment = ui::Alignment::center()}));
      children.push_back(ui::Spacer());
    } else {
      children.push_back(ui::ScrollView(
          sections(lazy).padding(ui::EdgeSet::vertical(), pralixContentSpacingLarge)));
    }
    // There is no bottom padding here: the sections carry theirs inside the scroll view, where it
    // scrolls with the rows.
    return ui::VStack(column, std::move(children))
        .padding(pralixHorizontal)
        .padding(ui::Edge::top, pralixContentSpacingLarge);
  });
}

}  // namespace core
