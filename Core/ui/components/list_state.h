#pragma once
// What a content list shows: an optional heading and numbered, bulleted or
// pictured rows. Empty texts are dropped when the state is made, so numbers
// count only the rows shown.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/image.h"

namespace core {

struct ListState {
  struct CustomItem {
    CustomItem(platform::ui::Image icon, std::string text)
        : icon(std::move(icon)), text(std::move(text)) {}

    platform::ui::Image icon;
    std::string text;
  };
  // Numbered rows 1, 2, 3 ...
  struct Ordered {
    std::vector<std::string> items;
  };
  // Bullet rows.
  struct Unordered {
    std::vector<std::string> items;
  };
  // Rows marked by their own picture.
  struct Custom {
    std::vector<CustomItem> items;
  };
  using Items = std::variant<Ordered, Unordered, Custom>;

  ListState(std::optional<std::string> title, Items items);

  const Items& items() const { return items_; }
  // How many rows there are, whatever their kind.
  std::size_t count() const;

  std::optional<std::string> title;

 private:
  Items items_;
};

}  // namespace core
