/*
 * Turns one kept state into a scaffolded screen. Content::body fixes the state and orders the
 * buttons, then Base calls screenContent, which fills a scrolling stack and sets the optional
 * banner after it.
 */
#include "Core/ui/screens/content.h"

#include <vector>

#include "Core/ui/components/focus_on_appear.h"
#include "Core/ui/components/pralix_body.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/theme/layout_constants.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

// The icon's label leads even when the media takes the icon's place.
std::optional<std::string> headerAccessibility(const Content::ViewState& state) {
  // An icon labelled "Passport" over the title "Scan it" is spoken as "Passport, Scan it". Without
  // a label an absent spoken title stays absent.
  if (state.icon && state.icon->accessibilityLabel) {
    return *state.icon->accessibilityLabel + ", " + state.titleAccessibility.value_or(state.title);
  }
  return state.titleAccessibility;
}

// Media wins over the icon. With neither, nothing is added to the stack, so no empty gap opens
// above the title.
std::optional<ui::View> topVisual(const Content::ViewState& state) {
  if (state.media) return ui::View(MediaContainer(*state.media, state.videoPlayerTranslations));
  if (state.icon) return ui::View(PralixIcon(*state.icon));
  return std::nullopt;
}

ui::View screenContent(const Content::ViewState& state) {
  std::vector<ui::View> scrolling;
  if (auto visual = topVisual(state)) {
    // The priorities 30, 20 and 10 fall in drawing order, so that the visual is read before the
    // title and the title before the body.
    scrolling.push_back(visual->padding(ui::Edge::bottom, pralixContentSpacingExtraLarge)
                            .accessibilitySortPriority(30));
  }
  scrolling.push_back(focusOnAppear(PralixHeader(state.title, headerAccessibility(state),
                                                 PralixTextAlignment::leading),
                                    [] { return ui::isScreenReaderRunning(); })
                          .accessibilitySortPriority(20));
  scrolling.push_back(ui::View(PralixBody(state.body.text, state.body.list, state.body.media,
                                          state.body.maxImageHeight, PralixTextAlignment::leading))
                          .accessibilitySortPriority(10));

  std::vector<ui::View> column{
      ui::ScrollView(ui::VStack({.alignment = ui::HorizontalAlignment::center,
                                 .spacing = pralixContentSpacingDefault},
                                std::move(scrolling)),
                     ui::Axis::vertical, true),
      ui::Spacer(),
  };
  // Added to the outer column, after the spacer, which keeps it out of the scrolling part.
  if (state.bannerState) {
    column.push_back(ui::View(Banner(*state.bannerState, false))
                         .padding(ui::Edge::bottom, pralixContentSpacingMedium));
  }
  return ui::VStack({.alignment = ui::HorizontalAlignment::center}, std::move(column))
      .padding(pralixHorizontal);
}

}  // namespace

ui::View Content::body() const {
  // Everything below reads the kept state, not the member, which may belong to a later rendering.
  const auto kept = ui::useState(state);
  const ViewState& shown = kept.get();
  std::vector<PralixButtonState> buttons;
  if (shown.secondaryButton) buttons.push_back(*shown.secondaryButton);
  buttons.push_back(shown.primaryButton);
  // The function may hold a reference to the local state because Base calls it in its constructor,
  // before this body returns.
  return ui::VStack(
      {.alignment = ui::HorizontalAlignment::center},
      {Base(std::move(buttons), true, std::nullopt, [&shown] { return screenContent(shown); })});
}

}  // namespace core
