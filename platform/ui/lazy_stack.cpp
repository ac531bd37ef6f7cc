// The lazy vertical stack: rows are made when they come near the visible
// region of the scroll view around it, and kept once made. A for-each among
// its children is asked for an element's view only when that row is made,
// so thousands of rows cost a key each until they show.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/ui/basic_views.h"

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

// A row's key and its view, or the for-each and element that give the view.
struct LazyRow {
  std::string key;
  View view;
  std::shared_ptr<const ViewImpl> forEach;
  std::size_t index = 0;
};

struct LazyRows {
  std::vector<LazyRow> rows;
};

class LazyVStackImpl final : public ViewImpl {
 public:
  LazyVStackImpl(HorizontalAlignment alignment, double spacing, std::vector<View> children)
      : alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}
  std::string typeName() const override { return "LazyVStack"; }

  void evaluate(Node& node, Evaluation& evaluation) const override {
    auto& lazy = node.retained<LazyRows>();
    lazy.rows = rowsOf(children_);
    // Rows made before are evaluated again (or go, when their key went); the
    // others wait for layout.
    std::unordered_set<std::string_view> existing;
    for (const auto& child : node.children()) existing.insert(child->key());
    std::vector<KeyedView> made;
    for (const auto& row : lazy.rows) {
      if (existing.contains(row.key)) made.push_back(make(row));
    }
    evaluation.setKeyedChildren(node, std::move(made));
  }

  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    auto& lazy = node.retained<LazyRows>();
    if (lazy.rows.empty()) return {};
    if (node.children().empty()) context.evaluation().insertChild(node, 0, make(lazy.rows.front()));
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
        child = &context.evaluation().insertChild(node, position, make(row));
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
  // The children as rows, keyed as a stack expands them; a for-each's
  // elements are left unmade.
  static std::vector<LazyRow> rowsOf(const std::vector<View>& children) {
    std::vector<LazyRow> rows;
    rows.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      const View& child = children[i];
      const auto* forEach = dynamic_cast<const ForEachImpl*>(&child.impl());
      if (forEach == nullptr) {
        for (auto& keyed : expandChildren({child}, "")) {
          // expandChildren numbers from 0: put this child's position in front.
          rows.push_back({std::to_string(i) + keyed.key.substr(1), std::move(keyed.view), {}, 0});
        }
        continue;
      }
      const std::string prefix = std::to_string(i) + ".#";
      for (std::size_t element = 0; element < forEach->count(); ++element) {
        rows.push_back({prefix + forEach->id(element), View(), child.shared(), element});
      }
    }
    return rows;
  }

  // An element whose view is a group of several stands as one row: its views
  // one under the other with the stack's spacing.
  KeyedView make(const LazyRow& row) const {
    if (!row.forEach) return {row.key, row.view};
    View view = static_cast<const ForEachImpl&>(*row.forEach).content(row.index);
    if (view.impl().expands())
      view = VStack({.alignment = alignment_, .spacing = spacing_}, {view});
    return {row.key, std::move(view)};
  }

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
