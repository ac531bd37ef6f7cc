// A transparent web view paints no background of its own; a plain one keeps
// the engine's opaque white.

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "platform/ui/controllers/placed_views.h"
#include "platform/ui/controllers/view.h"
#include "platform/web/tests/web_view_fixture.h"

namespace platform::testing {
namespace {

class WebViewBackground : public WebViewFixture {
 protected:
  GdkRGBA engineBackground() const {
    GdkRGBA color{};
    // The page is known by where it is placed.
    const auto placement = std::make_shared<ui::controllers::View>();
    view->setPlacement(placement);
    for (const auto& listed : ui::controllers::placedViews()) {
      if (listed.view->placement() == placement) {
        webkit_web_view_get_background_color(WEBKIT_WEB_VIEW(listed.view->toolkitWidget()), &color);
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
