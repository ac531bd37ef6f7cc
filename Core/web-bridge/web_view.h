#pragma once
// A plain web page in a declarative tree, for links the kit shows itself:
// the engine's default configuration (none of the bridge's scripts, no
// message handler, the default data store). Every update loads the address
// again.
//
//   View page = platform::ui::PlatformViewWrapper(core::WebView{url});

#include <memory>

#include "platform/http/url.h"
#include "platform/ui/platform_view.h"
#include "platform/web/web_view.h"

namespace core {

struct WebView {
  using PlatformView = platform::WebView;

  platform::URL url;

  // None without a display: the tree then shows nothing there.
  std::shared_ptr<platform::WebView> makeView(platform::ui::PlatformViewContext<WebView>&) const;
  void updateView(platform::WebView& view, platform::ui::PlatformViewContext<WebView>&) const;
};

}  // namespace core
