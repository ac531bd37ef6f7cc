/*
 * Builds a horizontally paged view of example cards with a row of arrows and dots beneath it. The
 * page shown is the state currentPage clamped to the number of pages; drags and arrows change that
 * state, and the strip's offset, the dots and the arrows' disabled state all follow from it.
 * Invisible copies of the cards fix the height, and the visible strip is laid over them with the
 * measured size. A change of page, whatever caused it, then triggers the spoken announcement and
 * the delayed move of accessibility focus.
 */
#include "Core/ui/components/help_carousel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "Core/ui/components/media_container.h"
#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/palette.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;
using portica::ColorTokens;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The current card starts this far from the leading edge and ends
// kTrailingInset before the trailing one; its neighbours lie just outside.
constexpr double kLeadingInset = pralixHorizontalPadding;
constexpr double kTrailingInset = 16;
// Equal to kTrailingInset, so the next card starts at kLeadingInset + cardWidth + 16, which is
// exactly the strip's width. A smaller spacing would let a sliver of that card show at the
// trailing edge.
constexpr double kCardSpacing = 16;
constexpr double kCardCornerRadius = 12;
constexpr double kImageRowHeight = 160;
constexpr double kExampleHeight = 116;
constexpr double kMarkSide = 24;
constexpr double kDotSide = 8;
constexpr auto kPageAnimationSeconds = 0.3;
constexpr auto kFocusDelay = std::chrono::milliseconds(300);

// Out-of-range pages (an initial page, or pages that shrank under the
// state) show the nearest card; without cards, 0.
int clampPage(int page, int count) {
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires: page 7 of 3
  // gives 2, and any page of 0 gives 0.
  return std::clamp(page, 0, std::max(count - 1, 0));
}

ui::Shape cardShape() {
  return ui::RoundedRectangle(kCardCornerRadius, ui::RoundedCornerStyle::continuous);
}

// An example image over its mark, taking half the row.
ui::View exampleColumn(const ui::Image& example, const char* mark) {
  // The unbounded maximum width on the whole column makes both columns equally greedy, so the row
  // shares its width evenly around the one-point divider. The image keeps its own proportions
  // within its fixed height.
  return ui::VStack({.alignment = ui::HorizontalAlignment::center, .spacing = 0},
                    {
                        ui::View(example.resizable())
                            .aspectRatio(std::nullopt, ui::ContentMode::fit)
                            .frame({.maxWidth = kInfinity})
                            .frame(std::nullopt, kExampleHeight),
                        ui::View(ui::Image::named(mark, corvaneSDK()).resizable())
                            .frame(kMarkSide, kMarkSide)
                            .padding(ui::Edge::bottom, kMarkSide),
                    })
      .frame({.maxWidth = kInfinity});
}

// Used both for the invisible sizing copies and for the visible strip, so the measured height
// comes from the same layout that is shown.
struct HelpCarouselCard {
  HelpCarousel::Page page;

  ui::View body() const {
    const auto theme = ui::useEnvironment<TokensThemeKey>();
    const auto family = ui::useEnvironment<FontFamilyKey>();
    // The media card's surface: overrides never reach the examples' backdrop.
    const platform::Color& backdrop = mediaContainerSurfaceColor(theme.mode());
    ui::View images = ui::HStack({.alignment = ui::VerticalAlignment::center, .spacing = 0},
                                 {
                                     exampleColumn(page.goodImage, "ulmora-help-check"),
                                     ui::Rectangle()
                                         .fill(Palette::neutral400())
                                         .frame(1, std::nullopt)
                                         .padding(ui::EdgeSet::vertical(), 24),
                                     exampleColumn(page.badImage, "ulmora-help-cross"),
                                 })
                          .background(backdrop, ui::EdgeSet::all())
                          .frame(std::nullopt, kImageRowHeight)
                          .accessibilityHidden(true);
    const ui::FrameLimits fullWidth{.maxWidth = kInfinity, .alignment = ui::Alignment::leading()};
    // Both texts fill the width so that short lines stay at the leading edge. The description is
    // fixed vertically, so it takes the height its wrapped lines need instead of being cut short.
    ui::View texts =
        ui::VStack(
            {.alignment = ui::HorizontalAlignment::leading, .spacing = pralixContentSpacingSmall},
            {
                ui::Text(page.title)
                    .font(pralixBody(family))
                    .foregroundColor(theme.color(ColorTokens::contentColorBase))
                    .frame(fullWidth),
                ui::Text(page.description)
                    .font(pralixBody(family))
                    .foregroundColor(theme.color(ColorTokens::contentColorSubtle))
                    .frame(fullWidth)
                    .fixedSize(false, true),
            })
            .padding(16);
    // The spacer absorbs spare height, so in a card stretched to match a taller one the image row
    // and texts stay at the top.
    return ui::VStack({.alignment = ui::HorizontalAlignment::center, .spacing = 0},
                      {std::move(images), std::move(texts), ui::Spacer(0)});
  }
};

ui::View arrowButton(const char* systemName, bool isDisabled,
                     const std::optional<std::string>& accessibilityLabel,
                     const tokenry::TokensTheme& theme, std::function<void()> action) {
  const auto color = theme.color(isDisabled ? ColorTokens::contentColorDisabledDefault
                                            : ColorTokens::contentColorBase);
  // The frame belongs to the button's label, so the button measures chevronWidth on both sides
  // rather than only the size of its 16-point symbol.
  ui::View label = ui::View(ui::Image::system(systemName))
                       .font(ui::Font::system(16, platform::FontWeight::semibold))
                       .foregroundColor(color)
                       .frame(HelpCarousel::chevronWidth, HelpCarousel::chevronWidth);
  ui::View button = ui::Button(std::move(action), std::move(label))
                        .disabled(isDisabled)
                        .buttonStyle(ui::ButtonStyle::plain());
  if (accessibilityLabel) button = button.accessibilityLabel(*accessibilityLabel);
  return button;
}

}  // namespace

ui::View HelpCarousel::body() const {
  const int count = static_cast<int>(pages.size());
  auto currentPage = ui::useState(clampPage(initialPage, count));
  auto dragOffset = ui::useState(0.0);
  auto dragAxis = ui::useState(std::optional<ui::Axis>());
  auto focusedCard = ui::useFocusState<std::optional<int>>();
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const std::weak_ptr<ui::Clock> clock = ui::useClock();
  // State outlives a change of pages, so the stored value is clamped again on each build. It is
  // not written back: with 4 stored and 3 pages left, page is 2 while currentPage still holds 4.
  const int page = clampPage(currentPage.get(), count);

  std::vector<ui::View> column;
  if (count > 0) {
    // Invisible copies, 8 points narrower than a card, make the area as
    // tall as the tallest card; the strip lies over them.
    const auto shown = std::make_shared<const std::vector<Page>>(pages);
    // The stack is as large as its largest copy. The narrower width makes text wrap no later than
    // in the real card: a 300-point card is measured at 292, so the height found is enough for it.
    ui::View sizing = ui::ZStack({ui::ForEach(count, [shown](long index) {
      return ui::View(HelpCarouselCard{(*shown)[index]})
          .padding(ui::EdgeSet::horizontal(), 4)
          .opacity(0)
          .accessibilityHidden(true);
    })});
    const auto strip = [shown, count, page, currentPage, dragOffset, dragAxis,
                        focusedCard](const ui::GeometryProxy& geometry) {
      const double width = geometry.size.width;
      // The insets are taken off here just as the padding takes them off the sizing copies. The
      // lower bound of 0 avoids a negative width when the area is narrower than both insets.
      const double cardWidth = std::max(0.0, width - kLeadingInset - kTrailingInset);
      ui::View cards = ui::HStack(
          {.alignment = ui::VerticalAlignment::center, .spacing = kCardSpacing},
          {ui::ForEach(count, [shown, cardWidth, page, focusedCard](long index) {
            // The card is stretched to the strip's height before it is clipped and outlined, so
            // all borders are equally tall even when the texts differ in length.
            ui::View card = ui::View(HelpCarouselCard{(*shown)[index]})
                                .frame({.maxHeight = kInfinity, .alignment = ui::Alignment::top()})
                                .clipShape(cardShape())
                                .overlay(cardShape().stroke(Palette::neutral400()))
                                .frame(cardWidth, std::nullopt);
            // The current card leaves hiding unset, since an outer
            // "not hidden" would reveal its images; the modifier
            // stays either way, so the card keeps its identity.
            return ui::modified<ui::AccessibilityModifier>(
                       card, ui::AccessibilityProperties{.hidden = index != page
                                                                       ? std::optional<bool>(true)
                                                                       : std::nullopt})
                .accessibilityFocused(focusedCard.binding(), static_cast<int>(index));
          })});
      ui::DragGesture drag;
      drag.minimumDistance = 10;
      drag.onChanged = [dragOffset, dragAxis](const ui::DragValue& value) {
        // The axis is decided by the first change and kept until the drag ends. A drag starting at
        // (12, 5) is horizontal, and at (20, 60) it still moves the strip by 20.
        if (!dragAxis.get()) {
          // A tie counts as vertical: such a drag never moves the strip.
          const bool vertical =
              std::abs(value.translation.height) >= std::abs(value.translation.width);
          dragAxis.set(vertical ? ui::Axis::vertical : ui::Axis::horizontal);
        }
        if (dragAxis.get() == ui::Axis::horizontal) dragOffset.set(value.translation.width);
      };
      drag.onEnded = [count, cardWidth, currentPage, dragOffset,
                      dragAxis](const ui::DragValue& value) {
        // A drag turns at most one page, and only past a quarter of the card: at width 320 the
        // threshold is 80, so -81 goes to the next card and -80 springs back. At either end the
        // strip also springs back.
        const double threshold = cardWidth * 0.25;
        const double translation = value.translation.width;
        // The page change and the return of the offset to 0 share one animation, so the strip
        // glides from where it was released to its resting place.
        ui::withAnimation(ui::Animation::easeOut(kPageAnimationSeconds), [&] {
          if (dragAxis.get() == ui::Axis::horizontal) {
            const int current = clampPage(currentPage.get(), count);
            if (translation < -threshold && current < count - 1) {
              currentPage.set(current + 1);
            } else if (translation > threshold && current >= 1) {
              currentPage.set(current - 1);
            }
          }
          dragOffset.set(0);
        });
        // Cleared only after the block above has read it. If it were kept, the next drag would
        // inherit this one's axis.
        dragAxis.set(std::nullopt);
      };
      // Each page shifts the strip by one card and one gap: with cardWidth 300, page 2 and a drag
      // of -40, the offset is -40 - 632 + kLeadingInset. The animation is tied to page, so
      // dragging alone follows the finger without it. The leading-aligned frame must precede the
      // clipping, which cuts at the visible width, and the content shape lets drags start in the
      // gaps too.
      return std::move(cards)
          .frame(std::nullopt, geometry.size.height)
          .offset(dragOffset.get() - (cardWidth + kCardSpacing) * page + kLeadingInset, 0)
          .animation(ui::Animation::easeOut(kPageAnimationSeconds), page)
          .frame(width, std::nullopt, ui::Alignment::leading())
          .clipped()
          .contentShape(ui::Rectangle())
          .simultaneousGesture(drag);
    };
    // The overlay comes after the padding, so the geometry reader reports the full width, insets
    // included, which cardWidth relies on.
    column.push_back(std::move(sizing)
                         .padding(ui::Edge::leading, kLeadingInset)
                         .padding(ui::Edge::trailing, kTrailingInset)
                         .overlay(ui::GeometryReader(strip)));
  }

  std::vector<ui::View> dots;
  for (int index = 0; index < count; ++index) {
    dots.push_back(ui::Circle()
                       .fill(theme.color(index == page ? ColorTokens::contentColorBase
                                                       : ColorTokens::contentColorDisabledDefault))
                       .frame(kDotSide, kDotSide)
                       .accessibilityHidden(true));
  }
  // Capturing this is enough because label is called only while body runs; the closures that are
  // kept capture their own copies or state handles.
  const auto label = [this](std::string AccessibilityLabels::*field) {
    return accessibilityLabels ? std::optional<std::string>((*accessibilityLabels).*field)
                               : std::nullopt;
  };
  // Without pages this is -1 while page is 0, so both page == 0 and page >= last hold and both
  // arrows are disabled.
  const int last = count - 1;
  column.push_back(ui::HStack(
      {.alignment = ui::VerticalAlignment::center, .spacing = pralixContentSpacingDefault},
      {
          arrowButton("arrow.left", page == 0, label(&AccessibilityLabels::previousButton), theme,
                      [currentPage, count] {
                        // The inner clamp matters when the stored page lies beyond the cards: 5
                        // stored with 3 cards counts as 2 and goes to 1. Without it, 4 would be
                        // clamped to 2 and the press would show no change.
                        ui::withAnimation(ui::Animation::defaultAnimation(), [&] {
                          currentPage.set(
                              clampPage(clampPage(currentPage.get(), count) - 1, count));
                        });
                      }),
          ui::HStack(
              {.alignment = ui::VerticalAlignment::center, .spacing = pralixContentSpacingDefault},
              std::move(dots)),
          arrowButton("arrow.right", page >= last, label(&AccessibilityLabels::nextButton), theme,
                      [currentPage, count] {
                        // The state is read at the press, not taken from the build that made the
                        // button, so the outer clamp holds the last card: page 2 of 3 gives 3,
                        // clamped back to 2.
                        ui::withAnimation(ui::Animation::defaultAnimation(), [&] {
                          currentPage.set(
                              clampPage(clampPage(currentPage.get(), count) + 1, count));
                        });
                      }),
      }));

  // This watches the clamped page, so a shrinking list that moves the view to another card counts
  // as a change, while a stored value that clamps to the same card does not.
  return ui::VStack(
             {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingDefault},
             std::move(column))
      .onChange<int>(page, [labels = accessibilityLabels, count, focusedCard, clock](
                               const int&, const int& newPage) {
        // Without labels the focus move is skipped as well as the announcement. With labels but an
        // empty slideAnnouncement, focus still moves.
        if (!labels) return;
        if (labels->slideAnnouncement) {
          ui::AccessibilitySettings::shared().postAnnouncement(
              labels->slideAnnouncement(newPage + 1, count));
        }
        // The clock is held weakly, so this callback does not keep it alive, and once it is gone
        // no focus move is scheduled. The delay of 300 milliseconds matches the 0.3 seconds of the
        // page animation.
        if (auto shared = clock.lock()) {
          shared->schedule(kFocusDelay, [focusedCard, newPage] { focusedCard.set(newPage); });
        }
      });
}

}  // namespace core
