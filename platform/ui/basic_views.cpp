/*
 * Sizes flexible gaps and flattens nested children into the list of the container around them. A
 * view whose expands() is true works in two ways: expand() hands its children over to stand in its
 * place, or, when it has a node of its own, evaluate() sets them there and they are sized and
 * placed as a centred overlay. The keys made by expand() name a child by its path of ids, so they
 * do not depend on its position.
 */
#include "platform/ui/basic_views.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/stack_layout.h"

namespace platform::ui {
namespace {

class SpacerImpl final : public ViewImpl {
 public:
  explicit SpacerImpl(double minLength) : minLength_(minLength) {}
  std::string typeName() const override { return "Spacer"; }
  bool isSpacer() const override { return true; }
  double spacerMinLength() const override { return minLength_; }
  // Flexible along the axis of the stack it stands in, nothing across it;
  // outside a stack flexible both ways.
  Size sizeThatFits(Node& /*node*/, ProposedSize proposal, LayoutContext& context) const override {
    // An absent or infinite offer falls back to the minimum: with a minimum of 10, offers of 4 and
    // infinity give 10, and an offer of 50 gives 50.
    auto along = [&](std::optional<double> offered) {
      return std::max(minLength_, offered && std::isfinite(*offered) ? *offered : minLength_);
    };
    switch (context.stackAxis) {
      case StackAxis::horizontal:
        return {along(proposal.width), 0};
      case StackAxis::vertical:
        return {0, along(proposal.height)};
      case StackAxis::none:
        break;
    }
    return {along(proposal.width), along(proposal.height)};
  }

 private:
  double minLength_;
};

class GroupImpl final : public ViewImpl {
 public:
  explicit GroupImpl(std::vector<View> children) : children_(std::move(children)) {}
  std::string typeName() const override { return "Group"; }
  bool expands() const override { return true; }
  void expand(const std::string& keyPrefix, std::vector<KeyedView>& out) const override {
    auto expanded = expandChildren(children_, keyPrefix);
    // Appends, since `out` may already hold the children of earlier siblings.
    std::move(expanded.begin(), expanded.end(), std::back_inserter(out));
  }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    evaluation.setChildren(node, children_);
  }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    return overlaySize(node, proposal, Alignment::center(), context);
  }
  void place(Node& node, LayoutContext& context) const override {
    placeOverlaid(node, Alignment::center(), context);
  }

 private:
  std::vector<View> children_;
};

}  // namespace

View Spacer(std::optional<double> minLength) {
  return View(std::make_shared<const SpacerImpl>(minLength ? finiteLength(*minLength) : 0));
}

View Group(std::vector<View> children) {
  return View(std::make_shared<const GroupImpl>(std::move(children)));
}

void ForEachImpl::expand(const std::string& keyPrefix, std::vector<KeyedView>& out) const {
  for (std::size_t i = 0; i < count_; ++i) {
    // Built anew on each expansion, so content_ runs once per child every time.
    View child = content_(i);
    // Ids must differ within one for-each, as equal ids give equal keys. Nested ones add their own
    // part: inside the child with id 3, the child with id 0 gets "#3.#0".
    const std::string key = keyPrefix + "#" + id_(i);
    // A child that is itself a group or for-each expands in its place.
    if (child.impl().expands()) {
      child.impl().expand(key + ".", out);
    } else {
      out.push_back({key, std::move(child)});
    }
  }
}

void ForEachImpl::evaluate(Node& node, Evaluation& evaluation) const {
  std::vector<KeyedView> children;
  // Nested groups and for-eaches are flattened here too, so their children become direct children
  // of this node.
  expand("", children);
  evaluation.setKeyedChildren(node, std::move(children));
}

Size ForEachImpl::sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const {
  return overlaySize(node, proposal, Alignment::center(), context);
}

void ForEachImpl::place(Node& node, LayoutContext& context) const {
  placeOverlaid(node, Alignment::center(), context);
}

View ForEach(long count, std::function<View(long index)> content) {
  return ForEach(0, count, std::move(content));
}

View ForEach(long begin, long end, std::function<View(long index)> content) {
  // The ends are compared first because a negative difference cast to an unsigned count would be
  // huge.
  const std::size_t count = end > begin ? static_cast<std::size_t>(end - begin) : 0;
  // ForEachImpl counts from 0, so both callbacks add begin: in 3 ..< 6, index 1 is number 4. When
  // the range becomes 4 ..< 7, number 4 moves to index 0 but keeps its id.
  return View(std::make_shared<const ForEachImpl>(
      count, [begin](std::size_t index) { return idText(begin + static_cast<long>(index)); },
      [begin, content = std::move(content)](std::size_t index) {
        return content(begin + static_cast<long>(index));
      }));
}

}  // namespace platform::ui
