/*
 * Filters the rows of a list once, on construction, so that items() and count() agree from then
 * on.
 */
#include "Core/ui/components/list_state.h"

#include <algorithm>

namespace core {
namespace {

bool isEmpty(const std::string& text) {
  return text.empty();
}
bool isEmpty(const ListState::CustomItem& item) {
  return item.text.empty();
}

}  // namespace

ListState::ListState(std::optional<std::string> title, Items items)
    : title(std::move(title)), items_(std::move(items)) {
  // The isEmpty overloads let one lambda serve each kind: "a", "", "b" leaves two rows, numbered 1
  // and 2.
  std::visit(
      [](auto& kind) { std::erase_if(kind.items, [](const auto& item) { return isEmpty(item); }); },
      items_);
}

std::size_t ListState::count() const {
  return std::visit([](const auto& kind) { return kind.items.size(); }, items_);
}

}  // namespace core
