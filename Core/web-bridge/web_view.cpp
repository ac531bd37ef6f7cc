#include "Core/web-bridge/web_view.h"

#include <chrono>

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
  view.load(platform::URLRequest(url), std::chrono::seconds(60));
}

}  // namespace core
