// The lazy vertical stack: rows are made when they come near the visible
// region of the scroll view around it, and kept once made.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/stack_layout.h"
#include "platform/ui/stacks.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {
namespace {

// Rows this far outside the visible region are made too, so that a small
// scroll finds them ready.
constexpr double kLazyMargin = 0;

struct LazyRows {
  std::vector<KeyedView> rows;
};

class LazyVStackImpl final : public ViewImpl {
 public:
  LazyVStackImpl(HorizontalAlignment alignment, double spacing, std::vector<View> children)
      : alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}
  std::string typeName() const override { return "LazyVStack"; }

  void evaluate(Node& node, Evaluation& evaluation) const override {
    auto& lazy = node.retained<LazyRows>();
    lazy.rows = expandChildren(children_);
    // Rows made before are evaluated again (or go, when their key went); the
    // others wait for layout.
    std::vector<KeyedView> made;
    for (const auto& row : lazy.rows) {
      const bool exists = std::any_of(node.children().begin(), node.children().end(),
                                      [&](const auto& child) { return child->key() == row.key; });
      if (exists) made.push_back(row);
    }
    evaluation.setKeyedChildren(node, std::move(made));
  }

  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    auto& lazy = node.retained<LazyRows>();
    if (lazy.rows.empty()) return {};
    if (node.children().empty()) context.evaluation().insertChild(node, 0, lazy.rows.front());
    const ProposedSize offered{proposal.width, std::nullopt};
    double height = 0;
    double width = 0;
    for (const auto& child : node.children()) {
      const Size size = child->sizeThatFits(offered, context);
      height += size.height;
      width = std::max(width, size.width);
    }
    const double made = static_cast<double>(node.children().size());
    const double estimate = height / made;
    height += estimate * (static_cast<double>(lazy.rows.size()) - made);
    height += spacing_ * static_cast<double>(lazy.rows.size() - 1);
    return {proposal.width && std::isfinite(*proposal.width) ? *proposal.width : width, height};
  }

  void place(Node& node, LayoutContext& context) const override {
    auto& lazy = node.retained<LazyRows>();
    const Rect frame = node.frame();
    const ProposedSize offered{frame.width, std::nullopt};
    std::unordered_map<std::string, Node*> made;
    for (const auto& child : node.children()) made.emplace(child->key(), child.get());
    double estimate = 0;
    for (const auto& [key, child] : made) estimate += child->sizeThatFits(offered, context).height;
    estimate = made.empty() ? 0 : estimate / static_cast<double>(made.size());

    const std::optional<Rect> visible = context.visibleRect;
    double y = frame.y;
    std::size_t position = 0;  // where the next made row stands among the children
    for (const auto& row : lazy.rows) {
      Node* child = nullptr;
      if (auto it = made.find(row.key); it != made.end()) {
        child = it->second;
      } else if (!visible || (y <= visible->maxY() + kLazyMargin &&
                              y + estimate >= visible->minY() - kLazyMargin)) {
        child = &context.evaluation().insertChild(node, position, row);
      }
      if (!child) {
        y += estimate + spacing_;
        continue;
      }
      ++position;
      const Size size = child->sizeThatFits(offered, context);
      const double x =
          frame.x + frameGuide(alignment_, frame.width) - child->guide(alignment_, size, context);
      node.placeChild(*child, {x, y, size.width, size.height}, context);
      y += size.height + spacing_;
    }
  }

 private:
  HorizontalAlignment alignment_;
  double spacing_;
  std::vector<View> children_;
};

}  // namespace

View LazyVStack(VStackOptions options, std::vector<View> children) {
  return View(std::make_shared<const LazyVStackImpl>(
      options.alignment, options.spacing ? finiteLength(*options.spacing) : kDefaultStackSpacing,
      std::move(children)));
}

}  // namespace platform::ui
