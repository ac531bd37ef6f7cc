#pragma once
// The rules both measurers and the painter apply to doubtful input, so that
// each of them reads a style the same way.

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/text/text_style.h"

namespace platform::ui::internal {

inline double fontSize(const TextStyle& style) {
  return std::isfinite(style.size) && style.size > 0 ? style.size : 0;
}

inline std::optional<double> wrapWidth(std::optional<double> maxWidth) {
  if (!maxWidth || !std::isfinite(*maxWidth)) return std::nullopt;
  return std::max(*maxWidth, 0.0);
}

inline std::optional<int> lineLimit(const TextStyle& style) {
  if (!style.lineLimit) return std::nullopt;
  return std::max(*style.lineLimit, 1);
}

}  // namespace platform::ui::internal
