/*
 * Lays out content whose position, or very existence, depends on the room its view gets. Both
 * views keep what layout learns in the node's retained state, as the view objects themselves are
 * const. For scrolling, place() records the content and viewport sizes that maximumOffset() and
 * scrollTo() work from, and a new offset moves nothing until place() runs again. The geometry
 * reader builds its content in place(), and later evaluations reuse the room recorded there.
 */
#include "platform/ui/containers.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/stack_layout.h"

namespace platform::ui {
namespace {

// The sizes are those of the last place(), so limits asked for between a content change and the
// next layout still follow the old ones.
struct ScrollState {
  Point offset;
  Size content;
  Size viewport;
};

// Infinity and NaN count as no proposal, so callers can fall back with value_or().
std::optional<double> finiteOrNone(std::optional<double> length) {
  if (length && !std::isfinite(*length)) return std::nullopt;
  return length;
}

class GeometryReaderImpl final : public ViewImpl {
 public:
  explicit GeometryReaderImpl(std::function<View(const GeometryProxy&)> content)
      : content_(std::move(content)) {}
  std::string typeName() const override { return "GeometryReader"; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    // The content waits for the room the reader gets; once known, a new
    // evaluation builds it again from the last room at once.
    auto& last = node.retained<std::optional<GeometryProxy>>();
    // On the first evaluation no room is known and no child is set; place() builds it.
    if (last) evaluation.setChild(node, content_(*last));
  }
  // Does not ask the content, which may not exist before place().
  Size sizeThatFits(Node& /*node*/, ProposedSize proposal,
                    LayoutContext& /*context*/) const override {
    return {finiteOrNone(proposal.width).value_or(kIdealShapeLength),
            finiteOrNone(proposal.height).value_or(kIdealShapeLength)};
  }
  void place(Node& node, LayoutContext& context) const override {
    const GeometryProxy proxy{node.frame().size(), node.frame(), node.safeAreaInsets()};
    auto& last = node.retained<std::optional<GeometryProxy>>();
    // The frame is part of the comparison, so a move without a resize builds the content again
    // too.
    if (!last || *last != proxy || node.children().empty()) {
      last = proxy;
      context.evaluation().setChild(node, content_(proxy));
    }
    Node* child = node.child(0);
    if (!child) return;
    // The room is only an offer: the child is placed with the size it answers, which may differ
    // from the reader's.
    const Size size = child->sizeThatFits(ProposedSize::of(proxy.size), context);
    node.placeChild(*child, Rect::of(node.frame().origin(), size), context);
  }

 private:
  std::function<View(const GeometryProxy&)> content_;
};

}  // namespace

View ScrollView(View content, Axis axis, bool showsIndicators) {
  return View(std::make_shared<const ScrollViewImpl>(std::move(content), axis, showsIndicators));
}

void ScrollViewImpl::evaluate(Node& node, Evaluation& evaluation) const {
  evaluation.setChild(node, content_);
}

Size ScrollViewImpl::sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const {
  Node* child = node.child(0);
  const bool vertical = axis_ == Axis::vertical;
  // Nothing is proposed along the axis, so the content answers its own length. With content of 300
  // by 900, a vertical view offered 300 by 400 takes just that; without a height offer it takes
  // 900.
  const ProposedSize offered = vertical ? ProposedSize{finiteOrNone(proposal.width), std::nullopt}
                                        : ProposedSize{std::nullopt, finiteOrNone(proposal.height)};
  const Size content = child ? child->sizeThatFits(offered, context) : Size{};
  return {finiteOrNone(proposal.width).value_or(content.width),
          finiteOrNone(proposal.height).value_or(content.height)};
}

void ScrollViewImpl::place(Node& node, LayoutContext& context) const {
  auto& state = node.retained<ScrollState>();
  const Rect frame = node.frame();
  state.viewport = frame.size();
  Node* child = node.child(0);
  if (!child) return;
  const bool vertical = axis_ == Axis::vertical;
  // Measured again for the final frame, which need not be the size proposed earlier.
  const Size content = child->sizeThatFits(
      vertical ? ProposedSize{frame.width, std::nullopt} : ProposedSize{std::nullopt, frame.height},
      context);
  state.content = content;
  // Pulls the offset back when the content shrinks: in a frame 400 high, content going from 900 to
  // 600 lowers the limit from 500 to 200. The inner max keeps the upper bound from falling below
  // 0, which std::clamp does not allow.
  state.offset.x = std::clamp(state.offset.x, 0.0, std::max(0.0, content.width - frame.width));
  state.offset.y = std::clamp(state.offset.y, 0.0, std::max(0.0, content.height - frame.height));
  // The child moves against the offset: frame.y 50 with offset.y 120 puts it at -70.
  Rect childFrame{frame.x - state.offset.x, frame.y - state.offset.y, content.width,
                  content.height};
  // Content that is narrower has offset 0 across the axis, so centring it overrides no scrolling.
  if (vertical && content.width < frame.width)
    childFrame.x = frame.x + (frame.width - content.width) / 2;
  if (!vertical && content.height < frame.height)
    childFrame.y = frame.y + (frame.height - content.height) / 2;
  ScopedValue<std::optional<Rect>> visible(context.visibleRect, frame);
  // Scrolled content reaches no safe area.
  child->place(childFrame, {}, context);
}

Size ScrollViewImpl::contentSize(const Node& node) {
  return const_cast<Node&>(node).retained<ScrollState>().content;
}

Point ScrollViewImpl::maximumOffset(const Node& node) {
  const auto& state = const_cast<Node&>(node).retained<ScrollState>();
  return {std::max(0.0, state.content.width - state.viewport.width),
          std::max(0.0, state.content.height - state.viewport.height)};
}

void ScrollViewImpl::scrollTo(Node& node, Point offset) {
  auto& state = node.retained<ScrollState>();
  const Point most = maximumOffset(node);
  // NaN would pass through std::clamp unchanged, so it becomes 0. Infinity goes to 0 as well, not
  // to the far end, while a finite 800 with a limit of 500 becomes 500.
  state.offset = {std::isfinite(offset.x) ? std::clamp(offset.x, 0.0, most.x) : 0,
                  std::isfinite(offset.y) ? std::clamp(offset.y, 0.0, most.y) : 0};
}

Point ScrollViewImpl::offset(Node& node) {
  return node.retained<ScrollState>().offset;
}

View GeometryReader(std::function<View(const GeometryProxy&)> content) {
  return View(std::make_shared<const GeometryReaderImpl>(std::move(content)));
}

}  // namespace platform::ui
