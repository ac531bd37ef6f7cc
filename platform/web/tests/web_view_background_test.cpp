// A transparent web view paints no background of its own; a plain one keeps
// the engine's opaque white.

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "platform/web/internal/hosted_web_views.h"
#include "platform/web/tests/web_view_fixture.h"

namespace platform::testing {
namespace {

class WebViewBackground : public WebViewFixture {
 protected:
  GdkRGBA engineBackground() const {
    GdkRGBA color{};
    for (const auto& live : detail::liveWebViews()) {
      if (live.view == view.get()) {
        webkit_web_view_get_background_color(WEBKIT_WEB_VIEW(live.widget), &color);
      }
    }
    return color;
  }
};

TEST_F(WebViewBackground, ATransparentViewHasAClearBackground) {
  WebViewConfiguration configuration;
  configuration.transparentBackground = true;
  makeView(configuration);
  EXPECT_EQ(engineBackground().alpha, 0);
}

TEST_F(WebViewBackground, APlainViewStaysOpaque) {
  makeView(WebViewConfiguration{});
  EXPECT_EQ(engineBackground().alpha, 1);
}

}  // namespace
}  // namespace platform::testing
