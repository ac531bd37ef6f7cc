/*
 * Composes a result or progress screen from one kept view state. body() collects the buttons, has
 * mainBlock build the icon or spinner, title and subtitle, and wraps that block in one of two
 * scrolling layouts, chosen by whether the surrounding container sizes itself to its content. The
 * banner is appended after the layout, and Base receives the finished stack along with the
 * buttons.
 */
#include "Core/ui/screens/status.h"

#include <limits>
#include <vector>

#include "Core/ui/components/focus_on_appear.h"
#include "Core/ui/components/loading_spinner.h"
#include "Core/ui/components/pralix_body.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/theme/layout_constants.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

ui::View mainBlock(const Status::ViewState& state) {
  ui::View top;
  // Loading takes precedence: icons present in the state are not drawn. Without loading and
  // without icons, the row is still placed, only empty.
  if (state.isLoading) {
    top = LoadingSpinner();
  } else {
    std::vector<ui::View> icons;
    if (state.leadingIcon) icons.push_back(PralixIcon(*state.leadingIcon));
    if (state.trailingIcon) icons.push_back(PralixIcon(*state.trailingIcon));
    top = ui::HStack(
        {.alignment = ui::VerticalAlignment::center, .spacing = pralixContentSpacingSmall},
        std::move(icons));
  }
  // A leading icon labelled "Warning" over the title "Payment failed" is read as "Warning, Payment
  // failed". Without such a label this stays empty and no override is passed; the trailing icon's
  // label is never added.
  std::optional<std::string> titleAccessibility;
  if (state.leadingIcon && state.leadingIcon->accessibilityLabel)
    titleAccessibility = *state.leadingIcon->accessibilityLabel + ", " + state.title;
  auto header = focusOnAppear(
      PralixHeader(state.title, std::move(titleAccessibility), PralixTextAlignment::center),
      [] { return ui::isScreenReaderRunning(); });
  // The stacks are nested so that the gap between icon and title can differ from the one between
  // title and subtitle.
  return ui::VStack(
      {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingDefault},
      {
          ui::VStack(
              {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingLarge},
              {top, header}),
          PralixBody(state.subtitle, std::nullopt, std::nullopt, std::nullopt,
                     PralixTextAlignment::center),
      });
}

// Asked for its ideal height, as tall as the content, so that the container
// can size itself to it; offered less (a short window), it scrolls, and the
// buttons below keep their place.
ui::View selfSizingLayout(const ui::View& block) {
  return ui::ScrollView(block.padding(pralixHorizontal)
                            .padding(ui::EdgeSet::vertical(), pralixContentPaddingDefault)
                            .frame({.maxWidth = kInfinity, .alignment = ui::Alignment::center()}));
}

// The two spacers share the free height: short content sits in the middle,
// tall content scrolls.
ui::View fullScreenLayout(const ui::View& block) {
  // With 600 points visible and a block of 300, the two 8-point gaps leave 284, so each spacer
  // gets 142.
  return ui::GeometryReader([block](const ui::GeometryProxy& proxy) {
    return ui::ScrollView(
        ui::VStack(
            {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingDefault},
            {ui::Spacer(), block, ui::Spacer()})
            .padding(pralixHorizontal)
            .frame({.minHeight = proxy.size.height, .alignment = ui::Alignment::center()}));
  });
}

}  // namespace

ui::View Status::body() const {
  const auto shown = ui::useState(state);
  const bool isInSelfSizingContainer = ui::useEnvironment<ui::IsSelfSizingContainerKey>();
  const ViewState& current = shown.get();
  std::vector<PralixButtonState> buttons;
  if (current.secondaryButton) buttons.push_back(*current.secondaryButton);
  if (current.primaryButton) buttons.push_back(*current.primaryButton);
  const auto block = mainBlock(current);
  // The full-screen layout needs a height given from outside, whereas a self-sizing container
  // needs one that comes from the content.
  std::vector<ui::View> content{isInSelfSizingContainer ? selfSizingLayout(block)
                                                        : fullScreenLayout(block)};
  // Being outside the scroll view, the banner stays in place while the content scrolls, and needs
  // horizontal padding of its own.
  if (current.banner)
    content.push_back(ui::View(Banner(*current.banner, false)).padding(pralixHorizontal));
  // The builder moves the content out, so it is good for one call, made before body() returns.
  return Base(std::move(buttons), true, std::nullopt, [&content] {
    return ui::VStack({.alignment = ui::HorizontalAlignment::center}, std::move(content));
  });
}

}  // namespace core
