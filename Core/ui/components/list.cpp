/*
 * Builds a content list as a leading-aligned column: the heading first, when there is one, then
 * the indented rows. body() reads the state held by useState, and rows() turns whichever kind of
 * items it holds into ListItem views. Rows are not checked for empty text here; ListState has
 * already dropped those.
 */
#include "Core/ui/components/list.h"

#include <limits>

#include "Core/ui/components/list_item.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;

namespace {

ui::View rows(const ListState::Items& items) {
  if (const auto* ordered = std::get_if<ListState::Ordered>(&items)) {
    // The closure keeps its own copy of the texts, so the rows do not rely on the items reference
    // after this call. Index 0 becomes number 1.
    return ui::ForEach(static_cast<long>(ordered->items.size()), [texts = ordered->items](long i) {
      return ui::View(ListItem(texts[static_cast<std::size_t>(i)], ListItem::Numbered{i + 1}));
    });
  }
  if (const auto* unordered = std::get_if<ListState::Unordered>(&items)) {
    return ui::ForEach(
        static_cast<long>(unordered->items.size()), [texts = unordered->items](long i) {
          return ui::View(ListItem(texts[static_cast<std::size_t>(i)], ListItem::BulletPoint{}));
        });
  }
  // Custom is the only kind left; a fourth one in the variant would make std::get throw here.
  const auto& custom = std::get<ListState::Custom>(items);
  return ui::ForEach(static_cast<long>(custom.items.size()), [entries = custom.items](long i) {
    return ui::View(ListItem(entries[static_cast<std::size_t>(i)]));
  });
}

}  // namespace

ui::View List::body() const {
  const auto shown = ui::useState(state);
  const auto family = ui::useEnvironment<FontFamilyKey>();
  const ListState& current = shown.get();

  std::vector<ui::View> children;
  if (current.title && !current.title->empty()) {
    children.push_back(ui::Text(*current.title)
                           .font(pralixBodyBold(family))
                           .accessibilityAddTraits(ui::AccessibilityTraits::isHeader()));
  }
  // Without this check, an empty list would still add a child that the outer stack spaces from the
  // heading.
  if (current.count() > 0) {
    children.push_back(
        ui::VStack({.alignment = ui::HorizontalAlignment::leading, .spacing = pralixListSpacing},
                   {rows(current.items())})
            .padding(ui::Edge::leading, pralixContentSpacingDefault));
  }
  return ui::VStack(
             {.alignment = ui::HorizontalAlignment::leading, .spacing = pralixContentSpacingMedium},
             std::move(children))
      .frame({.maxWidth = std::numeric_limits<double>::infinity(),
              .alignment = ui::Alignment::leading()});
}

}  // namespace core
