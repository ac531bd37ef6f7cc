// The camera preview on screen: a hosted preview of the real session on the
// synthetic camera starts the session when mounted, and paints the camera's
// latest frame by the preview layer's gravity.

#include <gtest/gtest.h>

#include <memory>

#include "Core/camera/camera_ui_view.h"
#include "Core/camera/camera_view.h"
#include "Core/camera/tests/camera_test_support.h"
#include "platform/media/capture_preview_layer.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace core {
namespace {

using platform::ui::Pixel;

class CameraPreviewPaint : public platform::ui::controllers::testing::ControllerTest {};

TEST_F(CameraPreviewPaint, TheSyntheticCamerasLatestFrameIsPaintedInAHostedPreview) {
  testing::CameraRig rig;
  rig.make();
  auto screen = std::make_shared<platform::ui::controllers::HostingController>(
      platform::ui::PlatformViewWrapper(CameraView{rig.session}).frame(320, 480));
  auto window = show(screen);
  window->layoutIfNeeded();

  auto* node = platform::ui::testing::findFirst(*screen->tree()->root(), "PlatformView");
  ASSERT_TRUE(node);
  const auto view =
      std::dynamic_pointer_cast<CameraUIView>(platform::ui::mountedPlatformView(*node));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->window(), window);
  EXPECT_EQ(view->bounds().size(), (platform::ui::Size{320, 480}));
  ASSERT_TRUE(testing::eventually([&] { return rig.captureSession->isRunning(); }))
      << "mounted in the window, the preview starts its session";
  view->setBackgroundColor(platform::UIColor(1, 1, 1, 1));

  platform::ui::takeNeedsDisplay();
  // Frames 0 to 4: the last one's pixels are blue 4 (the frame's number).
  ASSERT_EQ(rig.camera->emitVideoFrames(5), 5);
  ASSERT_TRUE(testing::eventually([&] { return view->frameSource()->frameCount() == 5; }));
  ASSERT_TRUE(runMainQueueUntil([] { return platform::ui::takeNeedsDisplay(); }))
      << "new frames mark the screen";
  const Pixel latest{0, 0, 4, 255};
  const Pixel white{255, 255, 255, 255};

  // 640 by 480 fitted into 320 by 480: 320 by 240 from y 120.
  platform::ui::Painter fitted(320, 480);
  view->draw(fitted);
  EXPECT_EQ(fitted.pixel(160, 240), latest);
  EXPECT_EQ(fitted.pixel(160, 60), white);
  EXPECT_EQ(fitted.pixel(160, 420), white);

  auto layer = std::dynamic_pointer_cast<platform::CaptureVideoPreviewLayer>(view->previewLayer());
  ASSERT_TRUE(layer);
  layer->setVideoGravity(platform::LayerVideoGravity::resizeAspectFill);
  view->setNeedsLayout();
  window->layoutIfNeeded();
  platform::ui::Painter filled(320, 480);
  view->draw(filled);
  EXPECT_EQ(filled.pixel(160, 60), latest);
  EXPECT_EQ(filled.pixel(5, 475), latest);

  // Gone from the tree, gone from the window: the session stops.
  screen->setRootView(platform::ui::Text("Done"));
  screen->tree()->update();
  EXPECT_EQ(view->window(), nullptr);
  EXPECT_TRUE(testing::eventually([&] { return !rig.captureSession->isRunning(); }));
}

}  // namespace
}  // namespace core
