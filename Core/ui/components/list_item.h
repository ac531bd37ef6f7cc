#pragma once
// One row of a content list: a number, a small picture or a bullet, then the
// text over the rest of the width. Read as one static text whose label
// carries the row's number.

#include <string>
#include <variant>

#include "Core/ui/components/list_state.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace core {

struct ListItem {
  // "3." before the text.
  struct Numbered {
    long long number;
  };
  // The picture in 20 x 20 points.
  struct Icon {
    platform::ui::Image image;
  };
  // A small filled circle.
  struct BulletPoint {};
  using IconType = std::variant<Numbered, Icon, BulletPoint>;

  ListItem(std::string text, IconType icon) : text(std::move(text)), icon(std::move(icon)) {}
  explicit ListItem(const ListState::CustomItem& item) : ListItem(item.text, Icon{item.icon}) {}

  std::string text;
  IconType icon;

  platform::ui::View body() const;
};

}  // namespace core
