#pragma once
// Helpers of the layouts: aligning children inside frames and laying them
// on top of each other.

#include "platform/ui/alignment.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"

namespace platform::ui {

// Where a guide stands within a length of a frame with default guides.
double frameGuide(HorizontalAlignment guide, double width);
double frameGuide(VerticalAlignment guide, double height);

// The origin of a child of `size` aligned in `frame`: the child's guide on
// the frame's guide.
Point alignedOrigin(Node& child, Size size, const Rect& frame, Alignment alignment,
                    LayoutContext& context);

// Children on top of each other, aligned by their guides: the size of the
// block they make, and their placement in the node's frame.
Size overlaySize(Node& node, ProposedSize proposal, Alignment alignment, LayoutContext& context);
void placeOverlaid(Node& node, Alignment alignment, LayoutContext& context);

// Keeps a layout value of the context for a scope.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& target, T value) : target_(target), saved_(target) { target_ = value; }
  ~ScopedValue() { target_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& target_;
  T saved_;
};

}  // namespace platform::ui
