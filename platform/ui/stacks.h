#pragma once
// Stacks: children side by side (HStack), one above the other (VStack) or on
// top of each other (ZStack).
//
// Along the axis a stack offers its children what is left after the spacing,
// the least flexible first, each an equal share of the rest; spacers come
// last. Across it, children line up on the alignment's guides. Absent
// spacing is 8 points between children; negative or undefined spacing is 0.

#include <optional>
#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

constexpr double kDefaultStackSpacing = 8;

struct HStackOptions {
  VerticalAlignment alignment = VerticalAlignment::center;
  std::optional<double> spacing = {};
};

struct VStackOptions {
  HorizontalAlignment alignment = HorizontalAlignment::center;
  std::optional<double> spacing = {};
};

struct ZStackOptions {
  Alignment alignment = {};
};

View HStack(std::vector<View> children);
View HStack(HStackOptions options, std::vector<View> children);
View VStack(std::vector<View> children);
View VStack(VStackOptions options, std::vector<View> children);
View ZStack(std::vector<View> children);
View ZStack(ZStackOptions options, std::vector<View> children);

// A vertical stack that makes its children only when they come near the
// visible region of the scroll view around it; rows not made yet count with
// the mean height of the rows made.
View LazyVStack(VStackOptions options, std::vector<View> children);

}  // namespace platform::ui
