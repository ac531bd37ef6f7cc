#pragma once
// A plain web page in a declarative tree, for links the kit shows itself:
// the engine's default configuration (none of the bridge's scripts, no
// message handler, the default data store). Every update loads the address
// again. The tree's platform view is a controller view standing for the
// page where the tree lays it out; the desktop window shows the page on it.
//
//   View page = platform::ui::PlatformViewWrapper(core::WebView{url});

#include <memory>

#include "platform/http/url.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/platform_view.h"
#include "platform/web/web_view.h"

namespace core {

class WebPageView final : public platform::ui::controllers::View {
 public:
  explicit WebPageView(std::unique_ptr<platform::WebView> page) : page_(std::move(page)) {}
  platform::WebView& page() const { return *page_; }

 private:
  std::unique_ptr<platform::WebView> page_;
};

struct WebView {
  using PlatformView = WebPageView;

  platform::URL url;

  // None without a display: the tree then shows nothing there.
  std::shared_ptr<WebPageView> makeView(platform::ui::PlatformViewContext<WebView>&) const;
  void updateView(WebPageView& view, platform::ui::PlatformViewContext<WebView>&) const;
};

}  // namespace core
