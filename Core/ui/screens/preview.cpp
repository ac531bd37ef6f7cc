/*
 * Turns a title, text, media and two buttons into one scrollable column. body() fetches the kept
 * state first, takes the buttons from it and gives Base a builder that passes the same state to
 * screenContent. There the column is assembled before any height is known, and a geometry reader
 * then sets its minimum height.
 */
#include "Core/ui/screens/preview.h"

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

ui::View screenContent(const Preview::ViewState& state) {
  std::vector<ui::View> mediaColumn;
  if (state.bannerState) mediaColumn.push_back(Banner(*state.bannerState, false));
  if (state.media) mediaColumn.push_back(MediaContainer(*state.media, nullptr));
  // Added even without banner or media; it absorbs the spare height, so the content above stays at
  // the top.
  mediaColumn.push_back(ui::Spacer());

  ui::View column = ui::VStack(
      {.alignment = ui::HorizontalAlignment::leading, .spacing = pralixContentSpacingDefault},
      {
          focusOnAppear(PralixHeader(state.title, std::nullopt, PralixTextAlignment::leading),
                        [] { return ui::isScreenReaderRunning(); }),
          PralixBody(state.subtitle, std::nullopt, std::nullopt, std::nullopt,
                     PralixTextAlignment::leading),
          ui::VStack({.alignment = ui::HorizontalAlignment::center}, std::move(mediaColumn))
              .padding(ui::Edge::top, pralixContentSpacingMedium),
      });
  // With 700 points visible, a 500-point column is stretched to 700; a 900-point one keeps its
  // height and scrolls.
  return ui::GeometryReader([column](const ui::GeometryProxy& geometry) {
           return ui::ScrollView(column.frame({.minHeight = geometry.size.height,
                                               .alignment = ui::Alignment::center()}),
                                 ui::Axis::vertical, true);
         })
      .padding(pralixHorizontal);
}

}  // namespace

ui::View Preview::body() const {
  // Buttons and content must both read this kept copy: the member may already hold a newer state.
  const auto kept = ui::useState(state);
  const ViewState& shown = kept.get();
  return Base({shown.secondaryButton, shown.primaryButton}, true, std::nullopt,
              [&shown] { return screenContent(shown); });
}

}  // namespace core
