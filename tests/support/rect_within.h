#pragma once
// Whether a rectangle lies wholly inside another (edges may meet); a
// failure names both.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/geometry.h"

namespace kit::testing {

inline std::string describe(const platform::ui::Rect& rect) {
  return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
         std::to_string(rect.width) + " x " + std::to_string(rect.height) + ")";
}

inline ::testing::AssertionResult within(const platform::ui::Rect& inner,
                                         const platform::ui::Rect& outer) {
  if (inner.x >= outer.x && inner.y >= outer.y && inner.maxX() <= outer.maxX() &&
      inner.maxY() <= outer.maxY()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << describe(inner) << " reaches outside " << describe(outer);
}

}  // namespace kit::testing
