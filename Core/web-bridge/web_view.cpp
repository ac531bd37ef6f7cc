#include "Core/web-bridge/web_view.h"

namespace core {

std::shared_ptr<platform::WebView> WebView::makeView(
    platform::ui::PlatformViewContext<WebView>&) const {
  try {
    return platform::WebView::make(platform::WebViewConfiguration{});
  } catch (const platform::WebEngineError&) {
    return nullptr;
  }
}

void WebView::updateView(platform::WebView& view,
                         platform::ui::PlatformViewContext<WebView>&) const {
  // The request's defaults: the protocol's caching rules, 60 s.
  view.load(platform::URLRequest(url));
}

}  // namespace core
