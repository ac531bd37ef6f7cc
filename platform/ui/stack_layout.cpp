/*
 * Aligns children by guides: a child's guide is a distance from its own leading or top edge, and a
 * frame's guide is the matching distance in the frame. Children laid over each other are first
 * measured into a block around one shared guide point, which gives the size in one pass and the
 * placement in another. Both passes measure afresh, so they may find different sizes when the
 * final frame differs from the proposal.
 */
#include "platform/ui/stack_layout.h"

#include <algorithm>
#include <vector>

namespace platform::ui {

double frameGuide(HorizontalAlignment guide, double width) {
  switch (guide) {
    case HorizontalAlignment::leading:
      return 0;
    case HorizontalAlignment::center:
      return width / 2;
    case HorizontalAlignment::trailing:
      return width;
  }
  return 0;
}

double frameGuide(VerticalAlignment guide, double height) {
  switch (guide) {
    case VerticalAlignment::top:
    case VerticalAlignment::firstTextBaseline:
      return 0;
    case VerticalAlignment::center:
      return height / 2;
    case VerticalAlignment::bottom:
      return height;
  }
  return 0;
}

// With a centre guide of 20, a child 40 wide in a frame 100 wide starts at 50 - 20 = 30. For the
// text baseline both guides count as 0, so the child's top meets the frame's top.
Point alignedOrigin(Node& child, Size size, const Rect& frame, Alignment alignment,
                    LayoutContext& context) {
  const double childY = alignment.vertical == VerticalAlignment::firstTextBaseline
                            ? 0
                            : child.guide(alignment.vertical, size, context);
  return {frame.x + frameGuide(alignment.horizontal, frame.width) -
              child.guide(alignment.horizontal, size, context),
          frame.y + frameGuide(alignment.vertical, frame.height) - childY};
}

namespace {

// Extents before (lead) and after (trail) the shared guide point; sizes and guides are indexed
// like the node's children.
struct Block {
  double leadX = 0, trailX = 0, leadY = 0, trailY = 0;
  std::vector<Size> sizes;
  std::vector<Point> guides;
};

Block measureBlock(Node& node, ProposedSize proposal, Alignment alignment, LayoutContext& context) {
  Block block;
  bool first = true;
  for (const auto& child : node.children()) {
    const Size size = child->sizeThatFits(proposal, context);
    const Point guide{child->guide(alignment.horizontal, size, context),
                      child->guide(alignment.vertical, size, context)};
    block.sizes.push_back(size);
    block.guides.push_back(guide);
    // The first child sets the extents instead of being compared with 0, since a guide outside the
    // child makes one of them negative. A lone child 20 wide with its guide at -5 gives -5 and 25,
    // so the block is 20 wide; starting from 0 would make it 25.
    if (first) {
      block = {guide.x,     size.width - guide.x, guide.y, size.height - guide.y,
               block.sizes, block.guides};
      first = false;
    } else {
      block.leadX = std::max(block.leadX, guide.x);
      block.trailX = std::max(block.trailX, size.width - guide.x);
      block.leadY = std::max(block.leadY, guide.y);
      block.trailY = std::max(block.trailY, size.height - guide.y);
    }
  }
  return block;
}

}  // namespace

Size overlaySize(Node& node, ProposedSize proposal, Alignment alignment, LayoutContext& context) {
  const Block block = measureBlock(node, proposal, alignment, context);
  return {std::max(0.0, block.leadX + block.trailX), std::max(0.0, block.leadY + block.trailY)};
}

void placeOverlaid(Node& node, Alignment alignment, LayoutContext& context) {
  const Rect frame = node.frame();
  const Block block = measureBlock(node, ProposedSize::of(frame.size()), alignment, context);
  const Size blockSize{block.leadX + block.trailX, block.leadY + block.trailY};
  // The block sits in the frame by the alignment; each child on the guides.
  const double blockX = frameGuide(alignment.horizontal, frame.width) -
                        frameGuide(alignment.horizontal, blockSize.width);
  const double blockY = frameGuide(alignment.vertical, frame.height) -
                        frameGuide(alignment.vertical, blockSize.height);
  for (std::size_t i = 0; i < node.children().size(); ++i) {
    // Children 40 and 20 wide with centre guides 20 and 10 make a block 40 wide, at 30 in a frame
    // of 100. They start at 30 + 20 - 20 = 30 and 30 + 20 - 10 = 40, so both guides fall on 50.
    const Rect childFrame{frame.x + blockX + block.leadX - block.guides[i].x,
                          frame.y + blockY + block.leadY - block.guides[i].y, block.sizes[i].width,
                          block.sizes[i].height};
    node.placeChild(*node.children()[i], childFrame, context);
  }
}

}  // namespace platform::ui
