// The lazy vertical stack: rows are made when they come near the visible
// region of the scroll view around it, and kept once made. A for-each among
// its children is asked for an element's view only when that row is made,
// so thousands of rows cost a key each until they show.

#include <algorithm>
#include <cmath>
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

// Where a row's view comes from: `views[source]` itself, or, for a
// for-each, its element `element`. Its key is `keys[source]`, followed by the
// element's id for a for-each; keys are made only when asked for.
struct LazyRow {
  std::size_t source = 0;
  std::size_t element = 0;
  bool fromForEach = false;
  // Whether the row has a node among the stack's children (kept in row order).
  bool made = false;
};

struct LazyRows {
  std::vector<View> views;
  std::vector<std::string> keys;
  std::vector<LazyRow> rows;
};

class LazyVStackImpl final : public ViewImpl {
 public:
  LazyVStackImpl(HorizontalAlignment alignment, double spacing, std::vector<View> children)
      : alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}
  std::string typeName() const override { return "LazyVStack"; }

  void evaluate(Node& node, Evaluation& evaluation) const override {
    auto& lazy = node.retained<LazyRows>();
    rowsOf(children_, lazy);
    // Rows made before are evaluated again (or go, when their key went); the
    // others wait for layout.
    std::unordered_set<std::string_view> existing;
    for (const auto& child : node.children()) existing.insert(child->key());
    std::vector<KeyedView> made;
    std::string key;
    for (auto& row : lazy.rows) {
      // A stack with no rows made yet (a new screen) keys none of them.
      row.made = !existing.empty() && existing.contains(keyOf(lazy, row, key));
      if (row.made) made.push_back(make(lazy, row));
    }
    evaluation.setKeyedChildren(node, std::move(made));
  }

  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    auto& lazy = node.retained<LazyRows>();
    if (lazy.rows.empty()) return {};
    if (node.children().empty()) {
      context.evaluation().insertChild(node, 0, make(lazy, lazy.rows.front()));
      lazy.rows.front().made = true;
    }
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
    double estimate = 0;
    for (const auto& child : node.children())
      estimate += child->sizeThatFits(offered, context).height;
    estimate = node.children().empty() ? 0 : estimate / static_cast<double>(node.children().size());

    const std::optional<Rect> visible = context.visibleRect;
    double y = frame.y;
    std::size_t position = 0;  // where the next made row stands among the children
    std::string key;
    for (auto& row : lazy.rows) {
      Node* child = nullptr;
      if (row.made) {
        child = madeChild(node, position, keyOf(lazy, row, key));
      } else if (!visible || (y <= visible->maxY() + kLazyMargin &&
                              y + estimate >= visible->minY() - kLazyMargin)) {
        child = &context.evaluation().insertChild(node, position, make(lazy, row));
        row.made = true;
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
  // Made rows stand among the children in row order, so the next one is
  // normally at `position`; thousands of rows then cost no lookup.
  static Node* madeChild(Node& node, std::size_t position, const std::string& key) {
    const auto& children = node.children();
    if (position < children.size() && children[position]->key() == key)
      return children[position].get();
    for (const auto& child : children) {
      if (child->key() == key) return child.get();
    }
    return nullptr;
  }

  // The children as rows, keyed as a stack expands them; a for-each's
  // elements are left unmade.
  static void rowsOf(const std::vector<View>& children, LazyRows& lazy) {
    lazy.views.clear();
    lazy.keys.clear();
    lazy.rows.clear();
    std::size_t count = 0;
    for (const auto& child : children) {
      const auto* forEach = dynamic_cast<const ForEachImpl*>(&child.impl());
      count += forEach ? forEach->count() : 1;
    }
    lazy.rows.reserve(count);
    for (std::size_t i = 0; i < children.size(); ++i) {
      const View& child = children[i];
      const auto* forEach = dynamic_cast<const ForEachImpl*>(&child.impl());
      if (forEach == nullptr) {
        for (auto& keyed : expandChildren({child}, "")) {
          // expandChildren numbers from 0: put this child's position in front.
          lazy.rows.push_back({lazy.views.size(), 0, false});
          lazy.keys.push_back(std::to_string(i) + keyed.key.substr(1));
          lazy.views.push_back(std::move(keyed.view));
        }
        continue;
      }
      const std::size_t source = lazy.views.size();
      lazy.views.push_back(child);
      lazy.keys.push_back(std::to_string(i) + ".#");
      for (std::size_t element = 0; element < forEach->count(); ++element) {
        lazy.rows.push_back({source, element, true});
      }
    }
  }

  // Writes the row's key into `key` and returns it.
  static const std::string& keyOf(const LazyRows& lazy, const LazyRow& row, std::string& key) {
    key = lazy.keys[row.source];
    if (row.fromForEach)
      key += static_cast<const ForEachImpl&>(lazy.views[row.source].impl()).id(row.element);
    return key;
  }

  // An element whose view is a group of several stands as one row: its views
  // one under the other with the stack's spacing.
  KeyedView make(const LazyRows& lazy, const LazyRow& row) const {
    const View& source = lazy.views[row.source];
    std::string key;
    keyOf(lazy, row, key);
    if (!row.fromForEach) return {std::move(key), source};
    View view = static_cast<const ForEachImpl&>(source.impl()).content(row.element);
    if (view.impl().expands())
      view = VStack({.alignment = alignment_, .spacing = spacing_}, {view});
    return {std::move(key), std::move(view)};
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
