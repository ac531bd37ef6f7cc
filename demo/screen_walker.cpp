#include "demo/screen_walker.h"

#include <ranges>

#include "Core/web-bridge/web_view_controller.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/inspector.h"

namespace demo {

namespace controllers = platform::ui::controllers;
using platform::ui::Point;

namespace {

bool shown(const controllers::View& view) {
  for (const controllers::View* at = &view; at; at = at->superview().get()) {
    if (at->isHidden() || at->alpha() <= 0) return false;
  }
  return true;
}

// Front to back: the last subview is on top.
std::optional<Located> search(const controllers::View& view, std::string_view identifier) {
  if (view.isHidden() || view.alpha() <= 0) return std::nullopt;
  for (const auto& subview : std::views::reverse(view.subviews())) {
    if (auto found = search(*subview, identifier)) return found;
  }
  const auto* hosting = dynamic_cast<const controllers::HostingView*>(&view);
  if (!hosting || !hosting->tree()) return std::nullopt;
  const platform::ui::Inspector inspector(hosting->tree());
  auto* node = inspector.find(identifier);
  if (!node) return std::nullopt;
  const auto frame = node->frame();
  return Located{
      view.convert(Point{frame.x + frame.width / 2, frame.y + frame.height / 2}, nullptr),
      hosting->tree(), node};
}

core::WebViewController* findPage(const std::shared_ptr<controllers::ViewController>& controller) {
  if (!controller) return nullptr;
  if (auto* page = dynamic_cast<core::WebViewController*>(controller.get())) {
    if (page->isViewLoaded() && page->view()->window() && shown(*page->view())) return page;
  }
  if (auto* found = findPage(controller->presentedViewController())) return found;
  for (const auto& child : std::views::reverse(controller->children())) {
    if (auto* found = findPage(child)) return found;
  }
  return nullptr;
}

}  // namespace

std::optional<Located> locate(const controllers::Window& window, std::string_view identifier) {
  return search(window, identifier);
}

core::WebViewController* hostedPageOnScreen(const controllers::Window& window) {
  return findPage(window.rootViewController());
}

}  // namespace demo
