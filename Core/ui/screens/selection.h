#pragma once
// A full-screen chooser: a header, an optional subtitle, sections of option
// rows (each with an optional title) and up to two docked buttons. The screen
// is stateless: the caller passes the whole state, hears taps as (section,
// item) and builds the screen again with a new state. Content that must not
// scroll away, such as a search bar, goes into the pinned block; then only the
// sections scroll, and a message for an empty result can take their place.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/selection_list.h"
#include "platform/ui/state.h"
#include "platform/ui/view.h"
#include "public-api/hash_combine.h"

namespace core {

struct SelectionViewState {
  SelectionViewState(std::string title, std::optional<std::string> subtitle,
                     std::vector<SelectionListState> selectionLists,
                     std::optional<std::string> noResultsText,
                     std::optional<PralixButtonState> primaryButton,
                     std::optional<PralixButtonState> secondaryButton)
      : title(std::move(title)),
        subtitle(std::move(subtitle)),
        selectionLists(std::move(selectionLists)),
        noResultsText(std::move(noResultsText)),
        primaryButton(std::move(primaryButton)),
        secondaryButton(std::move(secondaryButton)) {}

  std::string title;
  // May carry link markup.
  std::optional<std::string> subtitle;
  std::vector<SelectionListState> selectionLists;
  // Shown in place of the sections, with pinned content only.
  std::optional<std::string> noResultsText;
  // Docked after the secondary button.
  std::optional<PralixButtonState> primaryButton;
  std::optional<PralixButtonState> secondaryButton;
};

// A row by position: the section's index, then the option's.
struct SelectionFocusTarget {
  int section;
  int item;

  bool operator==(const SelectionFocusTarget&) const = default;
};

struct Selection {
  using FocusBinding = platform::ui::Binding<std::optional<SelectionFocusTarget>>;
  using OnSelection = std::function<void(int section, int item)>;

  // With a pinned block; `pinnedContent` is called once, here.
  Selection(SelectionViewState state, std::optional<FocusBinding> focusedTarget,
            bool focusesHeaderOnAppear, bool suppressHeaderAccessibility,
            const std::function<platform::ui::View()>& pinnedContent, OnSelection onSelection)
      : sharedState(std::make_shared<const SelectionViewState>(std::move(state))),
        state(*sharedState),
        pinnedContent(pinnedContent()),
        hasPinnedContent(true),
        onSelection(std::move(onSelection)),
        focusedTarget(std::move(focusedTarget)),
        focusesHeaderOnAppear(focusesHeaderOnAppear),
        suppressHeaderAccessibility(suppressHeaderAccessibility) {}

  // Without one: header, subtitle and sections scroll together.
  Selection(SelectionViewState state, std::optional<FocusBinding> focusedTarget,
            bool focusesHeaderOnAppear, bool suppressHeaderAccessibility, OnSelection onSelection)
      : sharedState(std::make_shared<const SelectionViewState>(std::move(state))),
        state(*sharedState),
        hasPinnedContent(false),
        onSelection(std::move(onSelection)),
        focusedTarget(std::move(focusedTarget)),
        focusesHeaderOnAppear(focusesHeaderOnAppear),
        suppressHeaderAccessibility(suppressHeaderAccessibility) {}

  // Every copy of the screen and the rows' closures share one state, so no
  // evaluation copies thousands of rows; `state` reads it.
  std::shared_ptr<const SelectionViewState> sharedState;
  const SelectionViewState& state;
  platform::ui::View pinnedContent;
  bool hasPinnedContent;
  // Told of a tap; the screen itself changes nothing.
  OnSelection onSelection;
  // When present, the screen reader's focus rests on the row whose target the
  // binding holds, and moving it onto a row writes that row's target.
  std::optional<FocusBinding> focusedTarget;
  // Only while the screen reader runs.
  bool focusesHeaderOnAppear;
  // Hides the header, the subtitle and the section titles from the reader.
  bool suppressHeaderAccessibility;

  // Whether the sections are built row by row as they scroll into view: with
  // pinned content, outside a self-sizing container, when the rows' estimated
  // height exceeds the main screen's.
  static bool usesLazyStack(const SelectionViewState& state, bool hasPinnedContent,
                            bool isInSelfSizingContainer, double screenHeight);
  // n rows of 48 points with 8 between them; section titles do not count.
  static double estimatedRowsHeight(std::size_t rowCount);

  platform::ui::View body() const;
};

}  // namespace core

template <>
struct std::hash<core::SelectionFocusTarget> {
  std::size_t operator()(const core::SelectionFocusTarget& target) const noexcept {
    std::size_t seed = 0;
    portica::hashCombine(seed, target.section);
    portica::hashCombine(seed, target.item);
    return seed;
  }
};
