// Padding, frames, fixed size, offset, rotation, aspect ratio, alignment
// guides, safe-area expansion, backgrounds and overlays.

#include "platform/ui/layout_modifiers.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/stack_layout.h"

namespace platform::ui {
namespace {

// Implements the modifiers that wrap one view and change how it is measured or placed, and the
// View methods that create them. Layout runs in two steps: sizeThatFits turns the proposal into an
// offer for the child and the child's answer into the wrapper's own size, then place reads
// node.frame() and positions the child in it, so the frame must be set by then. Baselines and
// guides are answered for a given size and shifted into the wrapper's coordinates. The View
// methods clean up lengths before they build a modifier, and the modifiers rely on that.
std::optional<double> shrink(std::optional<double> length, double by) {
  if (!length) return std::nullopt;
  // An unlimited offer stays unlimited however large the insets are, just as a missing one stays
  // missing.
  if (!std::isfinite(*length)) return length;
  // Insets larger than the offer leave 0, not a negative length: 20 shrunk by 32 gives 0.
  return std::max(0.0, *length - by);
}

class PaddingModifier final : public Modifier {
 public:
  PaddingModifier(View content, EdgeInsets insets)
      : Modifier(std::move(content)), insets_(insets) {}
  std::string typeName() const override { return "Padding"; }
  // The content is offered what the insets leave, and the insets are added back to its answer.
  // With 32 of horizontal insets and 100 offered, the content is offered 68; if it takes 50, the
  // result is 82. The insets are added in full even when the offer is smaller than they are, so
  // the result can exceed the proposal.
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    Node* child = node.child(0);
    const Size size = child ? child->sizeThatFits({shrink(proposal.width, insets_.horizontal()),
                                                   shrink(proposal.height, insets_.vertical())},
                                                  context)
                            : Size{};
    return {size.width + insets_.horizontal(), size.height + insets_.vertical()};
  }
  void place(Node& node, LayoutContext& context) const override {
    Node* child = node.child(0);
    if (!child) return;
    const Rect frame = node.frame();
    node.placeChild(*child,
                    {frame.x + insets_.leading, frame.y + insets_.top,
                     std::max(0.0, frame.width - insets_.horizontal()),
                     std::max(0.0, frame.height - insets_.vertical())},
                    context);
  }
  // The content's baseline counts from the content's own top, so the top inset is added: an inset
  // of 8 and a baseline of 12 give 20. Without content the bottom edge serves as the baseline.
  double firstBaseline(Node& node, Size size, LayoutContext& context) const override {
    Node* child = node.child(0);
    if (!child) return size.height;
    return insets_.top + child->guide(VerticalAlignment::firstTextBaseline,
                                      {std::max(0.0, size.width - insets_.horizontal()),
                                       std::max(0.0, size.height - insets_.vertical())},
                                      context);
  }
  // The content is asked at its own, smaller size, and its answer is moved by the leading inset
  // into the padded view's coordinates. A missing value must stay missing: adding the inset to a
  // default would make it look like an explicitly set guide.
  std::optional<double> explicitGuide(Node& node, HorizontalAlignment guide, Size size,
                                      LayoutContext& context) const override {
    auto value = SingleChildViewImpl::explicitGuide(node, guide, inner(size), context);
    return value ? std::optional(*value + insets_.leading) : std::nullopt;
  }
  std::optional<double> explicitGuide(Node& node, VerticalAlignment guide, Size size,
                                      LayoutContext& context) const override {
    auto value = SingleChildViewImpl::explicitGuide(node, guide, inner(size), context);
    return value ? std::optional(*value + insets_.top) : std::nullopt;
  }

 private:
  // The content's size when the padded view has the given size, clamped just as in place, so that
  // guides are worked out for the size the content is placed at.
  Size inner(Size size) const {
    return {std::max(0.0, size.width - insets_.horizontal()),
            std::max(0.0, size.height - insets_.vertical())};
  }
  EdgeInsets insets_;
};

// A frame of fixed dimensions where given; the content is offered them and
// aligned inside.
class FixedFrameModifier final : public Modifier {
 public:
  FixedFrameModifier(View content, std::optional<double> width, std::optional<double> height,
                     Alignment alignment)
      : Modifier(std::move(content)), width_(width), height_(height), alignment_(alignment) {}
  std::string typeName() const override { return "Frame"; }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    // With both lengths fixed the answer doesn't depend on the content, so the content isn't
    // measured until a baseline is asked for or the frame is placed.
    if (width_ && height_) return {*width_, *height_};
    Node* child = node.child(0);
    const Size size =
        child
            ? child->sizeThatFits(
                  {width_ ? width_ : proposal.width, height_ ? height_ : proposal.height}, context)
            : Size{};
    // A dimension that isn't fixed follows the content. With only a width of 100, the content is
    // offered 100 by the proposed height, and the frame is 100 wide and as tall as the content.
    return {width_.value_or(size.width), height_.value_or(size.height)};
  }
  void place(Node& node, LayoutContext& context) const override {
    placeAligned(node, alignment_, ProposedSize::of(node.frame().size()), context);
  }
  double firstBaseline(Node& node, Size size, LayoutContext& context) const override {
    return alignedBaseline(node, alignment_, size, context);
  }

  // Shared with FlexibleFrameModifier, which differs only in the proposal it passes. The child
  // keeps the size it answers with, even where that is larger than the frame; the alignment only
  // decides where that size goes, and nothing is cut off here.
  static void placeAligned(Node& node, Alignment alignment, ProposedSize proposal,
                           LayoutContext& context) {
    Node* child = node.child(0);
    if (!child) return;
    const Size size = child->sizeThatFits(proposal, context);
    const Point origin = alignedOrigin(*child, size, node.frame(), alignment, context);
    node.placeChild(*child, Rect::of(origin, size), context);
  }
  // Repeats the alignment of placeAligned in a frame at the origin, because a baseline depends
  // only on the size and can be asked for before the node is placed. If the child lands at y 15
  // and its own baseline is 14, the result is 29.
  static double alignedBaseline(Node& node, Alignment alignment, Size size,
                                LayoutContext& context) {
    Node* child = node.child(0);
    if (!child) return size.height;
    const Size childSize = child->sizeThatFits(ProposedSize::of(size), context);
    const Point origin = alignedOrigin(*child, childSize, Rect::of({}, size), alignment, context);
    return origin.y + child->guide(VerticalAlignment::firstTextBaseline, childSize, context);
  }

 private:
  std::optional<double> width_;
  std::optional<double> height_;
  Alignment alignment_;
};

// One dimension of a flexible frame.
struct FlexibleDimension {
  // View::frame(FrameLimits) sets these so that none is negative or NaN, min and ideal are finite,
  // and max is at least min. Only max may be infinite, which lets the frame take the whole offer.
  std::optional<double> min, ideal, max;

  bool constrained() const { return min || max; }
  // The minimum is applied last, so it would win over a smaller maximum.
  double clamp(double value) const {
    if (max) value = std::min(value, *max);
    if (min) value = std::max(value, *min);
    return value;
  }
  // What the content is offered.
  std::optional<double> proposal(std::optional<double> offered) const {
    // The ideal length only stands in for a missing offer and is clamped as well: an ideal of 300
    // with a maximum of 200 offers 200. With neither offer nor ideal the content gets no proposal,
    // whatever the limits.
    if (!offered) offered = ideal;
    if (!offered) return std::nullopt;
    return clamp(*offered);
  }
  // The frame's length: with both limits the offer clamped; with a minimum
  // the content's length, raised to the minimum and, where the offer is
  // smaller than the content, the offer raised to it; with a maximum the
  // offer (as far as the maximum) where it exceeds the content.
  double length(std::optional<double> offered, double content) const {
    if (!offered) offered = ideal;
    // The content counts only when there is neither offer nor ideal. With limits 50 and 200, an
    // offer of 300 gives 200 for content of any length.
    if (min && max) return clamp(offered ? *offered : content);
    if (min) {
      // With a minimum of 50 and content of 120, an offer of 80 gives 80, an offer of 30 gives 50,
      // and an offer of 200 gives 120: a minimum alone never makes the frame grow to fill the
      // offer.
      if (offered && *offered < content) return std::max(*offered, *min);
      return std::max(content, *min);
    }
    if (max) {
      // With a maximum of 200 and content of 120, an offer of 150 gives 150, an offer of 500 gives
      // 200, and an offer of 80 gives 120. With an infinite maximum, any offer above the content's
      // length is taken whole.
      if (offered && *offered > content) return std::min(*offered, *max);
      return std::min(content, *max);
    }
    return content;
  }
};

class FlexibleFrameModifier final : public Modifier {
 public:
  FlexibleFrameModifier(View content, FlexibleDimension width, FlexibleDimension height,
                        Alignment alignment)
      : Modifier(std::move(content)), width_(width), height_(height), alignment_(alignment) {}
  std::string typeName() const override { return "Frame"; }
  // The content is offered the clamped proposal, but length gets the original one, since it must
  // compare the real offer with the content and applies the limits itself.
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    Node* child = node.child(0);
    const ProposedSize offered{width_.proposal(proposal.width), height_.proposal(proposal.height)};
    const Size content = child ? child->sizeThatFits(offered, context) : Size{};
    return {width_.length(proposal.width, content.width),
            height_.length(proposal.height, content.height)};
  }
  void place(Node& node, LayoutContext& context) const override {
    const Size size = node.frame().size();
    FixedFrameModifier::placeAligned(
        node, alignment_, {width_.proposal(size.width), height_.proposal(size.height)}, context);
  }
  double firstBaseline(Node& node, Size size, LayoutContext& context) const override {
    return FixedFrameModifier::alignedBaseline(node, alignment_, size, context);
  }

 private:
  FlexibleDimension width_;
  FlexibleDimension height_;
  Alignment alignment_;
};

class FixedSizeModifier final : public Modifier {
 public:
  FixedSizeModifier(View content, bool horizontal, bool vertical)
      : Modifier(std::move(content)), horizontal_(horizontal), vertical_(vertical) {}
  std::string typeName() const override { return "FixedSize"; }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    Node* child = node.child(0);
    return child ? child->sizeThatFits(fixed(proposal), context) : Size{};
  }
  void place(Node& node, LayoutContext& context) const override {
    Node* child = node.child(0);
    if (!child) return;
    // The content keeps its ideal size, centred in the frame given.
    const Size size = child->sizeThatFits(fixed(ProposedSize::of(node.frame().size())), context);
    node.placeChild(*child, Rect::of(alignedOrigin(*child, size, node.frame(), {}, context), size),
                    context);
  }

 private:
  // Dropping a dimension asks the content for its ideal length on that axis, so the result may be
  // larger than what was proposed. The other axis passes through unchanged.
  ProposedSize fixed(ProposedSize proposal) const {
    if (horizontal_) proposal.width.reset();
    if (vertical_) proposal.height.reset();
    return proposal;
  }
  bool horizontal_;
  bool vertical_;
};

// Only shapes the offer; the size reported is whatever the content answers, so content that
// ignores its offer also ignores the ratio. Placing works out the offer again from the final
// frame, and a frame that already has the ratio yields itself in both modes.
class AspectRatioModifier final : public Modifier {
 public:
  AspectRatioModifier(View content, std::optional<double> ratio, ContentMode mode)
      : Modifier(std::move(content)), ratio_(ratio), mode_(mode) {}
  std::string typeName() const override { return "AspectRatio"; }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    Node* child = node.child(0);
    if (!child) return {};
    return child->sizeThatFits(offer(*child, proposal, context), context);
  }
  void place(Node& node, LayoutContext& context) const override {
    Node* child = node.child(0);
    if (!child) return;
    const Size size =
        child->sizeThatFits(offer(*child, ProposedSize::of(node.frame().size()), context), context);
    node.placeChild(*child, Rect::of(alignedOrigin(*child, size, node.frame(), {}, context), size),
                    context);
  }

 private:
  // The largest size of the ratio inside the offer (fit) or the smallest
  // covering it (fill). Without a ratio, the content's ideal size gives it.
  ProposedSize offer(Node& child, ProposedSize proposal, LayoutContext& context) const {
    double ratio = ratio_.value_or(0);
    if (!ratio_) {
      // An empty proposal asks for the ideal size. An ideal height of 0 has no usable ratio; the 0
      // set here makes the check below pass the proposal on unchanged.
      const Size ideal = child.sizeThatFits({}, context);
      ratio = ideal.height > 0 ? ideal.width / ideal.height : 0;
    }
    // Written as a negated comparison so that NaN is caught too, as every comparison with NaN is
    // false.
    if (!(ratio > 0) || !std::isfinite(ratio)) return proposal;
    const bool hasWidth = proposal.width && std::isfinite(*proposal.width);
    const bool hasHeight = proposal.height && std::isfinite(*proposal.height);
    // With no finite length to start from, the ideal width is kept and the height follows from the
    // ratio.
    if (!hasWidth && !hasHeight) {
      const Size ideal = child.sizeThatFits({}, context);
      return {ideal.width, ideal.width / ratio};
    }
    // One finite length determines the other: a width of 200 at ratio 2 offers 200 by 100. Fit and
    // fill don't differ here.
    if (!hasHeight) return {*proposal.width, *proposal.width / ratio};
    if (!hasWidth) return {*proposal.height * ratio, *proposal.height};
    const double width = *proposal.width;
    const double height = *proposal.height;
    // True when the full width, at this ratio, is no taller than the offer. For 300 by 100 at
    // ratio 2 the width would need a height of 150, so this is false: fit goes by the height and
    // offers 200 by 100, fill goes by the width and offers 300 by 150.
    const bool widthLimits = width / ratio <= height;
    if ((mode_ == ContentMode::fit) == widthLimits) return {width, width / ratio};
    return {height * ratio, height};
  }

  std::optional<double> ratio_;
  ContentMode mode_;
};

class AlignmentGuideModifier final : public Modifier {
 public:
  AlignmentGuideModifier(View content, std::optional<HorizontalAlignment> horizontal,
                         std::optional<VerticalAlignment> vertical,
                         std::function<double(const ViewDimensions&)> value)
      : Modifier(std::move(content)),
        horizontal_(horizontal),
        vertical_(vertical),
        value_(std::move(value)) {}
  std::string typeName() const override { return "AlignmentGuide"; }
  std::optional<double> explicitGuide(Node& node, HorizontalAlignment guide, Size size,
                                      LayoutContext& context) const override {
    // An unset guide compares unequal to every alignment, so a modifier made for a vertical guide
    // passes all horizontal ones on to the content. On a match the closure's value is used
    // directly, so with two modifiers for the same guide the outer one decides.
    if (horizontal_ == guide) return value_(dimensions(node, size, context));
    return SingleChildViewImpl::explicitGuide(node, guide, size, context);
  }
  std::optional<double> explicitGuide(Node& node, VerticalAlignment guide, Size size,
                                      LayoutContext& context) const override {
    if (vertical_ == guide) return value_(dimensions(node, size, context));
    return SingleChildViewImpl::explicitGuide(node, guide, size, context);
  }

 private:
  // The closure sees the content's own guides, never this one's.
  static ViewDimensions dimensions(Node& node, Size size, LayoutContext& context) {
    return ViewDimensions(node.child(0) ? *node.child(0) : node, size, context);
  }
  std::optional<HorizontalAlignment> horizontal_;
  std::optional<VerticalAlignment> vertical_;
  std::function<double(const ViewDimensions&)> value_;
};

// Top and leading move the origin as well as growing the length, so the opposite edge stays where
// it was. A frame at y 50 with height 600 and insets of 50 at the top and 30 at the bottom becomes
// y 0 with height 680.
Rect expandedInto(const Rect& frame, const EdgeInsets& insets, EdgeSet edges) {
  Rect out = frame;
  if (edges.contains(Edge::top)) {
    out.y -= insets.top;
    out.height += insets.top;
  }
  if (edges.contains(Edge::leading)) {
    out.x -= insets.leading;
    out.width += insets.leading;
  }
  if (edges.contains(Edge::bottom)) out.height += insets.bottom;
  if (edges.contains(Edge::trailing)) out.width += insets.trailing;
  return out;
}

// The insets left for the subtree once it has been expanded on these edges. Without zeroing them,
// a nested view that ignores the safe area would expand by the same insets a second time.
EdgeInsets without(EdgeInsets insets, EdgeSet edges) {
  if (edges.contains(Edge::top)) insets.top = 0;
  if (edges.contains(Edge::leading)) insets.leading = 0;
  if (edges.contains(Edge::bottom)) insets.bottom = 0;
  if (edges.contains(Edge::trailing)) insets.trailing = 0;
  return insets;
}

// The content reaches into the safe area on the edges where its frame
// touches it.
class IgnoresSafeAreaModifier final : public Modifier {
 public:
  IgnoresSafeAreaModifier(View content, EdgeSet edges)
      : Modifier(std::move(content)), edges_(edges) {}
  std::string typeName() const override { return "IgnoresSafeArea"; }
  // Only placing is overridden: the expansion doesn't enter the measured size, and the node's own
  // frame stays as it was. Only the child gets the larger frame, together with the insets that
  // remain.
  void place(Node& node, LayoutContext& context) const override {
    Node* child = node.child(0);
    if (!child) return;
    child->place(expandedInto(node.frame(), node.safeAreaInsets(), edges_),
                 without(node.safeAreaInsets(), edges_), context);
  }

 private:
  EdgeSet edges_;
};

}  // namespace

double ViewDimensions::operator[](HorizontalAlignment guide) const {
  return node_.guide(guide, size_, context_);
}

double ViewDimensions::operator[](VerticalAlignment guide) const {
  return node_.guide(guide, size_, context_);
}

// Moves only the child's frame. The node keeps its own frame and its measured size, so views
// around it are laid out as if nothing had moved. The safe-area insets are passed on as they are,
// not adjusted for the shift.
void OffsetModifier::place(Node& node, LayoutContext& context) const {
  Node* child = node.child(0);
  if (!child) return;
  Rect frame = node.frame();
  frame.x += offset_.x;
  frame.y += offset_.y;
  child->place(frame, node.safeAreaInsets(), context);
}

Node* DecorationModifier::contentNode(const Node& node) {
  return node.child(0);
}

Node* DecorationModifier::decorationNode(const Node& node) {
  return node.child(1);
}

void DecorationModifier::evaluate(Node& node, Evaluation& evaluation) const {
  // The order matters: contentNode and decorationNode find their nodes by position, 0 and 1.
  evaluation.setKeyedChildren(node, {{"content", content()}, {"decoration", decoration_}});
}

// The decoration isn't asked, so a background or overlay of any size leaves the size of the whole
// unchanged.
Size DecorationModifier::sizeThatFits(Node& node, ProposedSize proposal,
                                      LayoutContext& context) const {
  Node* child = contentNode(node);
  return child ? child->sizeThatFits(proposal, context) : Size{};
}

void DecorationModifier::place(Node& node, LayoutContext& context) const {
  Node* content = contentNode(node);
  Node* decoration = decorationNode(node);
  if (content) node.placeChild(*content, node.frame(), context);
  if (!decoration) return;
  // The decoration is offered the content's bounds, widened into the safe
  // area where asked.
  const Rect bounds = expandedInto(node.frame(), node.safeAreaInsets(), ignoresSafeAreaEdges_);
  const Size size = decoration->sizeThatFits(ProposedSize::of(bounds.size()), context);
  // The decoration is aligned within the widened bounds, not the content's frame, and keeps its
  // own measured size. It gets insets without the edges already covered, so it doesn't widen over
  // them again.
  decoration->place(Rect::of(alignedOrigin(*decoration, size, bounds, alignment_, context), size),
                    without(node.safeAreaInsets(), ignoresSafeAreaEdges_), context);
}

// The content fills the node's frame from the same origin, so its baseline needs no shift.
double DecorationModifier::firstBaseline(Node& node, Size size, LayoutContext& context) const {
  Node* content = contentNode(node);
  return content ? content->guide(VerticalAlignment::firstTextBaseline, size, context)
                 : size.height;
}

View View::padding(double length) const {
  return padding(EdgeSet::all(), length);
}

View View::padding(EdgeSet edges, double length) const {
  return padding(EdgeInsets::on(edges, length));
}

// The other padding overloads end here, so this is the one place where insets are cleaned;
// PaddingModifier stores them as given.
View View::padding(EdgeInsets insets) const {
  return modified<PaddingModifier>(
      *this, EdgeInsets{finiteLength(insets.top), finiteLength(insets.leading),
                        finiteLength(insets.bottom), finiteLength(insets.trailing)});
}

EdgeInsets EdgeInsets::on(EdgeSet edges, double length) {
  return {edges.contains(Edge::top) ? length : 0, edges.contains(Edge::leading) ? length : 0,
          edges.contains(Edge::bottom) ? length : 0, edges.contains(Edge::trailing) ? length : 0};
}

namespace {
// A fixed length that is NaN or infinite is no constraint; negative is 0.
std::optional<double> fixedLength(std::optional<double> length) {
  if (!length || !std::isfinite(*length)) return std::nullopt;
  return std::max(0.0, *length);
}
// Unlike fixedLength this keeps infinity, because an infinite maximum has a meaning: the frame may
// grow to any offer.
std::optional<double> limit(std::optional<double> length) {
  if (!length || std::isnan(*length)) return std::nullopt;
  return std::max(0.0, *length);
}
}  // namespace

View View::frame(std::optional<double> width, std::optional<double> height,
                 Alignment alignment) const {
  return modified<FixedFrameModifier>(*this, fixedLength(width), fixedLength(height), alignment);
}

View View::frame(FrameLimits limits) const {
  FlexibleDimension width{limit(limits.minWidth), fixedLength(limits.idealWidth),
                          limit(limits.maxWidth)};
  FlexibleDimension height{limit(limits.minHeight), fixedLength(limits.idealHeight),
                           limit(limits.maxHeight)};
  // An infinite minimum is no minimum; a maximum below the minimum is raised to it.
  for (auto* dimension : {&width, &height}) {
    // Must come before the comparison below, or an infinite minimum would raise the maximum to
    // infinity before being dropped.
    if (dimension->min && !std::isfinite(*dimension->min)) dimension->min.reset();
    // A minimum of 200 with a maximum of 100 makes both 200, which fixes the length at 200.
    if (dimension->min && dimension->max && *dimension->max < *dimension->min)
      dimension->max = dimension->min;
  }
  return modified<FlexibleFrameModifier>(*this, width, height, limits.alignment);
}

View View::fixedSize(bool horizontal, bool vertical) const {
  return modified<FixedSizeModifier>(*this, horizontal, vertical);
}

View View::offset(double x, double y) const {
  // Each axis is checked separately, so a bad x leaves a valid y in effect.
  return modified<OffsetModifier>(*this, Point{std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0});
}

View View::rotationEffect(double degrees) const {
  return modified<RotationModifier>(*this, std::isfinite(degrees) ? degrees : 0);
}

View View::aspectRatio(std::optional<double> ratio, ContentMode mode) const {
  // A ratio that is zero, negative or not finite counts as none given, so the content's ideal size
  // supplies it instead.
  if (ratio && !(std::isfinite(*ratio) && *ratio > 0)) ratio.reset();
  return modified<AspectRatioModifier>(*this, ratio, mode);
}

View View::alignmentGuide(HorizontalAlignment guide,
                          std::function<double(const ViewDimensions&)> value) const {
  // Each modifier carries one guide; setting several nests one modifier in another.
  return modified<AlignmentGuideModifier>(*this, guide, std::nullopt, std::move(value));
}

View View::alignmentGuide(VerticalAlignment guide,
                          std::function<double(const ViewDimensions&)> value) const {
  return modified<AlignmentGuideModifier>(*this, std::nullopt, guide, std::move(value));
}

View View::ignoresSafeArea(EdgeSet edges) const {
  return modified<IgnoresSafeAreaModifier>(*this, edges);
}

View View::background(View background, Alignment alignment) const {
  return modified<DecorationModifier>(*this, std::move(background), alignment,
                                      DecorationModifier::Layer::background, EdgeSet::none());
}

// The one form here that can extend into the safe area: the edges given widen the colour's bounds,
// while the content keeps its frame.
View View::background(const Color& color, EdgeSet ignoresSafeAreaEdges) const {
  return modified<DecorationModifier>(*this, View(color), Alignment::center(),
                                      DecorationModifier::Layer::background, ignoresSafeAreaEdges);
}

// Laid out exactly like a background; the layer only changes the type name and what layer()
// reports.
View View::overlay(View overlay, Alignment alignment) const {
  return modified<DecorationModifier>(*this, std::move(overlay), alignment,
                                      DecorationModifier::Layer::overlay, EdgeSet::none());
}

}  // namespace platform::ui
