/*
 * Creates the page's view, or returns null when the engine cannot make a web view, and loads the
 * address into it at each update.
 */
#include "Core/web-bridge/web_view.h"

namespace core {

std::shared_ptr<WebPageView> WebView::makeView(platform::ui::PlatformViewContext<WebView>&) const {
  std::unique_ptr<platform::WebView> page;
  try {
    page = platform::WebView::make(platform::WebViewConfiguration{});
  } catch (const platform::WebEngineError&) {
    return nullptr;
  }
  auto view = std::make_shared<WebPageView>(std::move(page));
  // Placement needs the finished view, since the view itself owns the page.
  view->page().setPlacement(view);
  return view;
}

void WebView::updateView(WebPageView& view, platform::ui::PlatformViewContext<WebView>&) const {
  // The request's defaults: the protocol's caching rules, 60 s.
  view.page().load(platform::URLRequest(url));
}

}  // namespace core
