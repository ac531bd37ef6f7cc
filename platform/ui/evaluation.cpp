/*
 * Brings the node tree in line with the views that evaluation returns. Evaluating a node sets its
 * environment and runs its view's implementation, which calls back here to set children, and those
 * are evaluated in turn down the tree. Old children are matched by key and view type: a match
 * keeps its node and takes the new view, the rest get their disappear call and are destroyed. New
 * nodes are reported to the tree as mounted before their first evaluation.
 */
#include "platform/ui/evaluation.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/ui/node.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

// Disappear handlers run parents first, in tree order, then the nodes go.
void unmount(std::unique_ptr<Node> node) {
  std::vector<Node*> stack{node.get()};
  while (!stack.empty()) {
    Node* current = stack.back();
    stack.pop_back();
    current->impl().disappear(*current);
    const auto& children = current->children();
    // Pushed in reverse so that the first child is popped first: with children A and B, all of A's
    // subtree comes before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
  node.reset();
}

}  // namespace

void Evaluation::evaluate(Node& node) {
  // Must precede the implementation's evaluation, which may read the environment.
  node.setEnvironment(node.parent() ? node.parent()->childEnvironment() : tree_.environment());
  node.evaluatedPass = pass_;
  node.evaluatedAnimation = animation;
  node.impl().evaluate(node, *this);
}

void Evaluation::setChild(Node& node, const View& view) {
  setKeyedChildren(node, {{"0", view}});
}

void Evaluation::setChildren(Node& node, const std::vector<View>& views) {
  setKeyedChildren(node, expandChildren(views));
}

void Evaluation::setKeyedChildren(Node& node, std::vector<KeyedView> views) {
  auto& old = node.mutableChildren();
  // Wide lists (for-each) find their old children through an index.
  std::unordered_multimap<std::string_view, std::size_t> index;
  if (old.size() > 8) {
    // The index refers to the key strings inside the old nodes, so it must be cleared before any
    // of them is destroyed. Moving a node's pointer out leaves its key where it was.
    for (std::size_t i = 0; i < old.size(); ++i) index.emplace(old[i]->key(), i);
  }
  auto take = [&](const KeyedView& keyed) -> std::unique_ptr<Node> {
    auto matches = [&](const std::unique_ptr<Node>& candidate) {
      // A taken slot is null and cannot match again, so two views with the same key and type never
      // share a node.
      return candidate && candidate->key() == keyed.key &&
             candidate->impl().type() == keyed.view.impl().type();
    };
    if (index.empty()) {
      for (auto& candidate : old) {
        if (matches(candidate)) return std::move(candidate);
      }
      return nullptr;
    }
    auto [begin, end] = index.equal_range(keyed.key);
    for (auto it = begin; it != end; ++it) {
      if (matches(old[it->second])) return std::move(old[it->second]);
    }
    return nullptr;
  };

  std::vector<std::unique_ptr<Node>> next;
  next.reserve(views.size());
  std::vector<Node*> fresh;
  for (auto& keyed : views) {
    std::unique_ptr<Node> child = take(keyed);
    if (child) {
      child->setView(std::move(keyed.view));
    } else {
      child = std::make_unique<Node>(std::move(keyed.key), std::move(keyed.view), &node, tree_);
      fresh.push_back(child.get());
    }
    next.push_back(std::move(child));
  }
  // The ones not taken disappear, before the new ones are evaluated.
  index.clear();
  for (auto& gone : old) {
    if (gone) unmount(std::move(gone));
  }
  // Replaces the node's own list, so the new children are in place before any of them is mounted
  // or evaluated.
  old = std::move(next);
  for (auto& child : old) {
    if (std::find(fresh.begin(), fresh.end(), child.get()) != fresh.end()) tree_.mounted(*child);
    evaluate(*child);
  }
}

// Makes a new node without looking for an old one, so the caller has to keep keys distinct among
// siblings. An index past the end appends: 9 among three children becomes 3.
Node& Evaluation::insertChild(Node& node, std::size_t index, KeyedView view) {
  auto& children = node.mutableChildren();
  index = std::min(index, children.size());
  auto child = std::make_unique<Node>(std::move(view.key), std::move(view.view), &node, tree_);
  Node& inserted = *child;
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  tree_.mounted(inserted);
  evaluate(inserted);
  return inserted;
}

void Evaluation::removeChildren(Node& node) {
  auto& children = node.mutableChildren();
  for (auto& child : children) unmount(std::move(child));
  children.clear();
}

std::vector<KeyedView> expandChildren(const std::vector<View>& views,
                                      const std::string& keyPrefix) {
  std::vector<KeyedView> out;
  out.reserve(views.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    std::string key = keyPrefix + std::to_string(i);
    if (views[i].impl().expands()) {
      // The dot keeps nested keys apart from outer ones: a group at position 2 gets the prefix
      // "2.". A view that expands to nothing still uses up its position, so the sibling after it
      // stays "3" and keeps its node.
      views[i].impl().expand(key + ".", out);
    } else {
      out.push_back({std::move(key), views[i]});
    }
  }
  return out;
}

}  // namespace platform::ui
