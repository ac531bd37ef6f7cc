#pragma once
// Finds what a person would act on in a window's hierarchy, so that a
// headless run can click it through the window's own input path.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/controllers/window.h"
#include "platform/ui/geometry.h"
#include "platform/ui/node.h"
#include "platform/ui/view_tree.h"

namespace core {
class WebViewController;
}

namespace demo {

struct Located {
  // The element's centre in window points.
  platform::ui::Point windowPoint;
  // Its node, in the tree of the hosting view that shows it.
  std::shared_ptr<platform::ui::ViewTree> tree;
  platform::ui::Node* node = nullptr;
};

// The visible element with the accessibility identifier in the topmost
// screen that has one.
std::optional<Located> locate(const platform::ui::controllers::Window& window,
                              std::string_view identifier);

// The controller of the hosted page on screen, if any.
core::WebViewController* hostedPageOnScreen(const platform::ui::controllers::Window& window);

}  // namespace demo
