// Mounting the controller views of platform views in hosted trees
// (platform_view.h).

#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/node.h"
#include "platform/ui/platform_view.h"

namespace platform::ui {
namespace detail {

void placePlatformView(const Node& node, const std::shared_ptr<controllers::View>& view,
                       PlatformViewMount& mount) {
  auto hosting = node.environment().get<controllers::detail::HostingControllerKey>().lock();
  // Trees lay out once before their hosting view exists: the next layout,
  // the hosting view's own, mounts.
  if (!hosting || !hosting->isViewLoaded()) return;
  const auto host = hosting->view();
  if (view->superview() != host) host->addSubview(view);
  mount.host = host;
  // The node's frame is in the tree's coordinates, the hosting view's bounds.
  const Rect area = node.frame();
  const Rect bounds = host->bounds();
  view->setFrame({area.x + bounds.x, area.y + bounds.y, area.width, area.height});
}

void unmountPlatformView(const std::shared_ptr<controllers::View>& view, PlatformViewMount& mount) {
  const auto host = mount.host.lock();
  mount.host.reset();
  if (host && view->superview() == host) view->removeFromSuperview();
}

}  // namespace detail

std::shared_ptr<controllers::View> mountedPlatformView(const Node& node) {
  const auto* impl = dynamic_cast<const PlatformViewImplBase*>(&node.impl());
  if (!impl) return nullptr;
  // Retained data is kept per node; reading it changes nothing.
  return impl->mountedView(const_cast<Node&>(node));
}

}  // namespace platform::ui
