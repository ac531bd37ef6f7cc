/*
 * Lays out children along an axis or on top of each other. For linear stacks, arrange() does the
 * work: it shares out the length, measures each child and collects the guides across the axis.
 * Sizing, placing and the baseline each call it again and keep nothing between calls, so they
 * agree as long as they are given the same size. Placing reads the node's frame, which must be set
 * by then. The overlaid stack leaves both passes to the shared overlay helpers.
 */
#include "platform/ui/stacks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/stack_layout.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {
namespace {

double spacingOf(std::optional<double> spacing) {
  return spacing ? finiteLength(*spacing) : kDefaultStackSpacing;
}

// A stack along one axis; `main` reads and writes the axis' dimension.
class LinearStackImpl final : public ViewImpl {
 public:
  LinearStackImpl(StackAxis axis, Alignment alignment, double spacing, std::vector<View> children)
      : axis_(axis), alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}

  std::string typeName() const override {
    return axis_ == StackAxis::horizontal ? "HStack" : "VStack";
  }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    evaluation.setChildren(node, children_);
  }

  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    return arrange(node, proposal, context).size;
  }

  void place(Node& node, LayoutContext& context) const override {
    const Rect frame = node.frame();
    // The frame's size is the proposal here, so a frame larger or smaller than the size reported
    // earlier shares the length out anew.
    const Arrangement arrangement = arrange(node, ProposedSize::of(frame.size()), context);
    const double crossLength = horizontal() ? frame.height : frame.width;
    const double blockLength = arrangement.lead + arrangement.trail;
    // The children's block sits in the frame by the alignment.
    const double blockOffset = crossOffset(crossLength, blockLength);
    double position = 0;
    for (std::size_t i = 0; i < node.children().size(); ++i) {
      const Size size = arrangement.sizes[i];
      // Puts every child's guide on the same line. In a row 40 high, centred children 40 and 20
      // high with guides 20 and 10 have a lead of 20 and start at 0 and 10.
      const double cross = blockOffset + arrangement.lead - arrangement.guides[i];
      const Rect childFrame =
          horizontal() ? Rect{frame.x + position, frame.y + cross, size.width, size.height}
                       : Rect{frame.x + cross, frame.y + position, size.width, size.height};
      node.placeChild(*node.children()[i], childFrame, context);
      // Positions run on from the frame's start: children that need more than the frame's length
      // go past its far end, and any length left over stays after the last child.
      position += (horizontal() ? size.width : size.height) + spacing_;
    }
  }

  // An empty stack has its baseline at its bottom edge. In a row the first child may be shifted
  // across the axis, so that offset is added to its own baseline; in a column it starts at the top
  // and its baseline is the stack's.
  double firstBaseline(Node& node, Size size, LayoutContext& context) const override {
    if (node.children().empty()) return size.height;
    const Arrangement arrangement = arrange(node, ProposedSize::of(size), context);
    Node& first = *node.children().front();
    if (horizontal()) {
      const double blockOffset = crossOffset(size.height, arrangement.lead + arrangement.trail);
      return blockOffset + arrangement.lead - arrangement.guides[0] +
             first.guide(VerticalAlignment::firstTextBaseline, arrangement.sizes[0], context);
    }
    return first.guide(VerticalAlignment::firstTextBaseline, arrangement.sizes[0], context);
  }

 private:
  // Sizes and guides are indexed like the node's children, whatever order they were measured in.
  // Lead and trail are the largest extents across the axis before and after the shared guide line.
  struct Arrangement {
    Size size;
    std::vector<Size> sizes;
    std::vector<double> guides;
    double lead = 0;
    double trail = 0;
  };

  bool horizontal() const { return axis_ == StackAxis::horizontal; }
  static double& main(Size& size, bool horizontal) { return horizontal ? size.width : size.height; }
  double main(const Size& size) const { return horizontal() ? size.width : size.height; }
  double cross(const Size& size) const { return horizontal() ? size.height : size.width; }

  ProposedSize propose(std::optional<double> along, std::optional<double> across) const {
    return horizontal() ? ProposedSize{along, across} : ProposedSize{across, along};
  }

  double crossGuide(Node& child, Size size, LayoutContext& context) const {
    return horizontal() ? child.guide(alignment_.vertical, size, context)
                        : child.guide(alignment_.horizontal, size, context);
  }

  // Where the block starts across the axis. A block of 40 in 100 starts at 0 for top or baseline,
  // 30 for centre and 60 for bottom; a centred block larger than the space gets a negative offset
  // and overhangs both sides equally.
  double crossOffset(double available, double block) const {
    const double guideInFrame = horizontal() ? frameGuide(alignment_.vertical, available)
                                             : frameGuide(alignment_.horizontal, available);
    const double guideInBlock = horizontal() ? frameGuide(alignment_.vertical, block)
                                             : frameGuide(alignment_.horizontal, block);
    return guideInFrame - guideInBlock;
  }

  Arrangement arrange(Node& node, ProposedSize proposal, LayoutContext& context) const {
    // Tells the children which axis they are measured along. The earlier value returns when this
    // call ends, so a nested stack of the other axis does not change what its later siblings read.
    ScopedValue axis(context.stackAxis, axis_);
    const auto& children = node.children();
    const std::size_t count = children.size();
    Arrangement result;
    result.sizes.resize(count);
    result.guides.resize(count);
    // Has to come before the spacing is computed: the count is unsigned, and count - 1 would wrap
    // around for an empty stack.
    if (count == 0) return result;

    const std::optional<double> along = horizontal() ? proposal.width : proposal.height;
    const std::optional<double> across = horizontal() ? proposal.height : proposal.width;
    const double spacing = spacing_ * static_cast<double>(count - 1);

    if (!along || !std::isfinite(*along)) {
      // Ideal (or unbounded) length: every child at its own.
      for (std::size_t i = 0; i < count; ++i)
        result.sizes[i] = children[i]->sizeThatFits(propose(along, across), context);
    } else {
      // Least flexible first; spacers after everything else.
      std::vector<std::size_t> order(count);
      std::vector<double> flexibility(count, 0);
      std::iota(order.begin(), order.end(), 0);
      // The most a child takes is measured against the whole length, not an
      // infinite one: a nested stack with a spacer reads an infinite offer
      // as "ideal" and would look as rigid as its content.
      for (std::size_t i = 0; i < count; ++i) {
        // Spacers keep a flexibility of 0, which is harmless because the sort separates them from
        // the others before it compares flexibility.
        if (children[i]->impl().isSpacer()) continue;
        const double least = main(children[i]->sizeThatFits(propose(0.0, across), context));
        const double most = main(children[i]->sizeThatFits(propose(*along, across), context));
        flexibility[i] = most - least;
      }
      // The sort is stable, so equally flexible children are offered their shares in child order.
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool spacerA = children[a]->impl().isSpacer();
        const bool spacerB = children[b]->impl().isSpacer();
        if (spacerA != spacerB) return spacerB;
        return flexibility[a] < flexibility[b];
      });
      // Spacers take what the other children leave, keeping their least
      // lengths: a flexible child fills the free length before a spacer does.
      // A spacer's least length is measured, not read: a spacer in a frame
      // of fixed height keeps that height.
      double remaining = std::max(0.0, *along - spacing);
      double spacerMinimum = 0;
      std::size_t spacersLeft = 0;
      for (const auto& child : children) {
        if (!child->impl().isSpacer()) continue;
        spacerMinimum += main(child->sizeThatFits(propose(0.0, across), context));
        ++spacersLeft;
      }
      std::size_t othersLeft = count - spacersLeft;
      // Each child is offered an equal share of what is still left, and what it does not take goes
      // to those after it. With length 300, spacing 8, a fixed child of 50, a flexible one and a
      // spacer of at least 8, 284 remain. The fixed child is offered (284 - 8) / 2 = 138 and takes
      // 50, the flexible one takes 234 - 8 = 226, and the spacer gets the last 8.
      for (std::size_t index : order) {
        const bool spacer = children[index]->impl().isSpacer();
        // The divisor counts the current child too, as it is lowered only after the child is
        // measured, so it is never 0.
        const double share = spacer ? remaining / static_cast<double>(spacersLeft)
                                    : (remaining - spacerMinimum) / static_cast<double>(othersLeft);
        // A child may take more than its share and push the remainder below 0; later children are
        // then offered 0, not a negative length.
        result.sizes[index] =
            children[index]->sizeThatFits(propose(std::max(0.0, share), across), context);
        remaining -= main(result.sizes[index]);
        --(spacer ? spacersLeft : othersLeft);
      }
    }

    double length = spacing;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
      length += main(result.sizes[i]);
      const double guide = crossGuide(*children[i], result.sizes[i], context);
      result.guides[i] = guide;
      const double trail = cross(result.sizes[i]) - guide;
      // The first child sets both extents, because a guide outside a child can make one negative
      // and a comparison with 0 would widen the stack.
      result.lead = first ? guide : std::max(result.lead, guide);
      result.trail = first ? trail : std::max(result.trail, trail);
      first = false;
    }
    // The length is what the children took plus spacing, not what was offered, so a stack of rigid
    // children can come out shorter or longer than its proposal.
    main(result.size, horizontal()) = length;
    (horizontal() ? result.size.height : result.size.width) =
        std::max(0.0, result.lead + result.trail);
    return result;
  }

  StackAxis axis_;
  Alignment alignment_;
  double spacing_;
  std::vector<View> children_;
};

// Every child gets the stack's whole proposal, so one child that fills its offer makes the stack
// at least that large.
class ZStackImpl final : public ViewImpl {
 public:
  ZStackImpl(Alignment alignment, std::vector<View> children)
      : alignment_(alignment), children_(std::move(children)) {}
  std::string typeName() const override { return "ZStack"; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    evaluation.setChildren(node, children_);
  }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    return overlaySize(node, proposal, alignment_, context);
  }
  void place(Node& node, LayoutContext& context) const override {
    placeOverlaid(node, alignment_, context);
  }

 private:
  Alignment alignment_;
  std::vector<View> children_;
};

}  // namespace

View HStack(std::vector<View> children) {
  return HStack(HStackOptions{}, std::move(children));
}

View HStack(HStackOptions options, std::vector<View> children) {
  // The horizontal half of the alignment is a filler: a row reads only the vertical guide.
  return View(std::make_shared<const LinearStackImpl>(
      StackAxis::horizontal, Alignment{HorizontalAlignment::center, options.alignment},
      spacingOf(options.spacing), std::move(children)));
}

View VStack(std::vector<View> children) {
  return VStack(VStackOptions{}, std::move(children));
}

View VStack(VStackOptions options, std::vector<View> children) {
  // Here the vertical half is the filler, since a column lines up by the horizontal guide alone.
  return View(std::make_shared<const LinearStackImpl>(
      StackAxis::vertical, Alignment{options.alignment, VerticalAlignment::center},
      spacingOf(options.spacing), std::move(children)));
}

View ZStack(std::vector<View> children) {
  return ZStack(ZStackOptions{}, std::move(children));
}

View ZStack(ZStackOptions options, std::vector<View> children) {
  return View(std::make_shared<const ZStackImpl>(options.alignment, std::move(children)));
}

}  // namespace platform::ui
