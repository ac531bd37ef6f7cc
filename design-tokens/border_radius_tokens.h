#pragma once
// The integrator's two overridable corner radii, with their fallbacks.

#include <map>
#include <optional>

#include "public-api/theme_tokens.h"

namespace tokenry {

class BorderRadiusTokens {
 public:
  explicit BorderRadiusTokens(std::optional<std::map<portica::DimensionTokens, double>> dimensions);

  // The integrator's button radius, else the buttons' own (8 points).
  double button() const;
  // The integrator's radius for selection list items, else its button
  // radius, else the buttons' own. Values are passed on unchecked.
  double selectionListItem() const;

 private:
  std::optional<double> dimension(portica::DimensionTokens token) const;

  std::optional<std::map<portica::DimensionTokens, double>> dimensions_;
};

}  // namespace tokenry
