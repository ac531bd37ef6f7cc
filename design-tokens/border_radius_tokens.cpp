/*
 * Looks up corner radii in an optional map of overrides; each public getter asks dimension() first
 * and falls back only when it finds no value.
 */
#include "design-tokens/border_radius_tokens.h"

#include <utility>

#include "design-tokens/button_tokens.h"

namespace tokenry {

BorderRadiusTokens::BorderRadiusTokens(
    std::optional<std::map<portica::DimensionTokens, double>> dimensions)
    : dimensions_(std::move(dimensions)) {}

double BorderRadiusTokens::button() const {
  return dimension(portica::DimensionTokens::buttonBorderRadius)
      .value_or(ButtonTokens::buttonBorderRadius());
}

double BorderRadiusTokens::selectionListItem() const {
  // Tests for presence, not value, so an override of 0 is still returned.
  if (const auto own = dimension(portica::DimensionTokens::selectionListItemBorderRadius)) {
    return *own;
  }
  return button();
}

std::optional<double> BorderRadiusTokens::dimension(portica::DimensionTokens token) const {
  if (!dimensions_) {
    return std::nullopt;
  }
  // operator[] would insert 0 for an absent token.
  const auto entry = dimensions_->find(token);
  return entry != dimensions_->end() ? std::optional<double>(entry->second) : std::nullopt;
}

}  // namespace tokenry
