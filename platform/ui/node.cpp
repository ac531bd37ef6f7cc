/*
 * Carries a node through its life: creation, environment, measuring, placing and teardown. Each
 * step defers to the view implementation and adds what holds for all kinds: sizes are cached per
 * layout pass and cleaned up, and alignment guides have defaults. A view's place goes through
 * placeChild, which derives the child's safe-area insets and calls the child's own place.
 */
#include "platform/ui/node.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation_tracks.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

Node::Node(std::string key, View view, Node* parent, ViewTree& tree)
    : key_(std::move(key)),
      view_(std::move(view)),
      parent_(parent),
      tree_(tree),
      link_(std::make_shared<NodeLink>(NodeLink{this})) {}

Node::~Node() {
  // Cleared before the children go, so holders of the link find nothing during the teardown.
  link_->node = nullptr;
  // Children first, in reverse order: a child's retained data may still
  // refer to its parent's.
  while (!children_.empty()) children_.pop_back();
}

std::string Node::typeName() const {
  return impl().typeName();
}

std::string Node::identity() const {
  // Built from the root down, for example "root:VStack/0:Text".
  std::string path = parent_ ? parent_->identity() + "/" : "";
  return path + key_ + ":" + typeName();
}

void Node::setEnvironment(EnvironmentValues environment) {
  environment_ = std::move(environment);
  // The view edits a copy: its changes reach the children but not this node.
  childEnvironment_ = environment_;
  impl().updateEnvironment(childEnvironment_);
}

Size Node::sizeThatFits(ProposedSize proposal, LayoutContext& context) {
  if (cacheGeneration_ != context.generation()) {
    sizeCache_.clear();
    cacheGeneration_ = context.generation();
  }
  for (const auto& [cached, size] : sizeCache_) {
    if (cached == proposal) return size;
  }
  Size size = impl().sizeThatFits(*this, proposal, context);
  // A view never reports a negative or undefined size.
  size.width = std::isfinite(size.width) || size.width > 0 ? std::max(size.width, 0.0) : 0;
  // As for the width, positive infinity is kept, while NaN, negative infinity and -3 all become 0.
  size.height = std::isfinite(size.height) || size.height > 0 ? std::max(size.height, 0.0) : 0;
  sizeCache_.emplace_back(proposal, size);
  return size;
}

void Node::place(Rect frame, EdgeInsets safeAreaInsets, LayoutContext& context) {
  // Must run before frame_ is overwritten, as it compares the old frame with the new one.
  animateChanges(frame, context);
  frame_ = frame;
  safeAreaInsets_ = safeAreaInsets;
  // Comes last because placeChild reads both frame_ and safeAreaInsets_.
  impl().place(*this, context);
}

void Node::placeChild(Node& child, Rect frame, LayoutContext& context) const {
  // A child edge 0.3 from this node's edge takes over its inset; one exactly 0.5 away does not.
  constexpr double touching = 0.5;
  EdgeInsets insets;
  if (std::abs(frame.minY() - frame_.minY()) < touching) insets.top = safeAreaInsets_.top;
  if (std::abs(frame.minX() - frame_.minX()) < touching) insets.leading = safeAreaInsets_.leading;
  if (std::abs(frame.maxY() - frame_.maxY()) < touching) insets.bottom = safeAreaInsets_.bottom;
  if (std::abs(frame.maxX() - frame_.maxX()) < touching) insets.trailing = safeAreaInsets_.trailing;
  child.place(frame, insets, context);
}

double Node::guide(HorizontalAlignment guide, Size size, LayoutContext& context) {
  if (auto value = impl().explicitGuide(*this, guide, size, context)) return *value;
  switch (guide) {
    case HorizontalAlignment::leading:
      return 0;
    case HorizontalAlignment::center:
      return size.width / 2;
    case HorizontalAlignment::trailing:
      return size.width;
  }
  return 0;
}

double Node::guide(VerticalAlignment guide, Size size, LayoutContext& context) {
  if (auto value = impl().explicitGuide(*this, guide, size, context)) return *value;
  switch (guide) {
    case VerticalAlignment::top:
      return 0;
    case VerticalAlignment::center:
      return size.height / 2;
    case VerticalAlignment::bottom:
      return size.height;
    case VerticalAlignment::firstTextBaseline:
      // The baseline depends on the content, not on the size alone, so the view is asked.
      return impl().firstBaseline(*this, size, context);
  }
  return 0;
}

}  // namespace platform::ui
