/*
 * Moves and resizes a frame when its superview changes size, treating the two axes separately with
 * the same rule. Each axis is split into margin, length and margin, and the flexible parts divide
 * the change.
 */
#include "platform/ui/controllers/autoresizing_mask.h"

#include <algorithm>

namespace platform::ui::controllers {
namespace {

struct Axis {
  double origin;
  double length;
};

// One axis: the margins and the length that are flexible share `change`.
Axis resized(Axis axis, double superLength, double change, bool before, bool size, bool after) {
  // With origin 10 and length 80 in 100, the parts are 10, 80 and 10. If the length and the last
  // margin are flexible, a change of 90 adds 80 to the length and 10 to the margin.
  const double parts[3] = {axis.origin, axis.length, superLength - axis.origin - axis.length};
  const bool flexible[3] = {before, size, after};
  double weight = 0;
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (!flexible[i]) continue;
    // A negative margin, of a view reaching outside its superview, counts as zero and takes no
    // share.
    weight += std::max(parts[i], 0.0);
    ++count;
  }
  if (count == 0 || change == 0) return axis;
  const auto share = [&](int i) {
    if (!flexible[i]) return 0.0;
    return weight > 0 ? change * std::max(parts[i], 0.0) / weight : change / count;
  };
  return {axis.origin + share(0), std::max(axis.length + share(1), 0.0)};
}

}  // namespace

Rect autoresizedFrame(Rect frame, Size before, Size after, AutoresizingMask mask) {
  const Axis x = resized({frame.x, frame.width}, before.width, after.width - before.width,
                         mask.contains(AutoresizingMask::flexibleLeftMargin()),
                         mask.contains(AutoresizingMask::flexibleWidth()),
                         mask.contains(AutoresizingMask::flexibleRightMargin()));
  const Axis y = resized({frame.y, frame.height}, before.height, after.height - before.height,
                         mask.contains(AutoresizingMask::flexibleTopMargin()),
                         mask.contains(AutoresizingMask::flexibleHeight()),
                         mask.contains(AutoresizingMask::flexibleBottomMargin()));
  return {x.origin, y.origin, x.length, y.length};
}

}  // namespace platform::ui::controllers
