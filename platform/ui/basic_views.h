#pragma once
// Spacers, groups and for-each: views that arrange others.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "platform/ui/id_text.h"
#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

// Takes the room a stack has left along its axis, at least minLength
// (absent: 0).
View Spacer(std::optional<double> minLength = std::nullopt);

// Its children stand in the stack around it as if written there; on its own
// (with a modifier) it lays them out on top of each other, centred.
View Group(std::vector<View> children);

// Children made from data, identified by an id each: a child keeps its state
// while its id stays, wherever it moves.
class ForEachImpl final : public ViewImpl {
 public:
  ForEachImpl(std::size_t count, std::function<std::string(std::size_t)> id,
              std::function<View(std::size_t)> content)
      : count_(count), id_(std::move(id)), content_(std::move(content)) {}

  std::string typeName() const override { return "ForEach"; }
  bool expands() const override { return true; }
  void expand(const std::string& keyPrefix, std::vector<KeyedView>& out) const override;
  void evaluate(Node& node, Evaluation& evaluation) const override;
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  void place(Node& node, LayoutContext& context) const override;

  std::size_t count() const { return count_; }
  std::string id(std::size_t index) const { return id_(index); }
  View content(std::size_t index) const { return content_(index); }

 private:
  std::size_t count_;
  std::function<std::string(std::size_t)> id_;
  std::function<View(std::size_t)> content_;
};

// Children 0 ..< count, identified by index. A negative count is empty.
View ForEach(long count, std::function<View(long index)> content);
// Children begin ..< end, identified by the number; an empty or reversed
// range is empty.
View ForEach(long begin, long end, std::function<View(long index)> content);

// One child per element, identified by id(element).
template <std::ranges::forward_range Collection, class Id, class Content>
requires std::invocable < Id, const std::ranges::range_value_t<Collection>
& > View ForEach(const Collection& collection, Id id, Content content) {
  using Element = std::ranges::range_value_t<Collection>;
  auto elements = std::make_shared<const std::vector<Element>>(std::ranges::begin(collection),
                                                               std::ranges::end(collection));
  return View(std::make_shared<const ForEachImpl>(
      elements->size(),
      [elements, id](std::size_t index) { return idText(id((*elements)[index])); },
      [elements, content](std::size_t index) { return View(content((*elements)[index])); }));
}

// One child per element, identified by the element itself.
template <std::ranges::forward_range Collection, class Content>
requires std::invocable < Content, const std::ranges::range_value_t<Collection>
& > View ForEach(const Collection& collection, Content content) {
  return ForEach(
      collection, [](const auto& element) { return element; }, std::move(content));
}

}  // namespace platform::ui
