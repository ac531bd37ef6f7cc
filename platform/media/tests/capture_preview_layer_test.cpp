/*
 * Checks where a preview layer places parts of the camera's picture and which frame it shows.
 * Conversion takes a rectangle in fractions of the frame and returns layer coordinates, scaled by
 * the video gravity. It works before the session runs, so the frame's size must be known without a
 * frame having arrived.
 */
#include "platform/media/capture_preview_layer.h"

#include <gtest/gtest.h>

#include "platform/media/tests/capture_test_support.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

struct ConversionRow {
  std::string name;
  LayerVideoGravity gravity;
  Rect metadata;
  Rect expected;
};

class PreviewLayerConversionTest : public ::testing::TestWithParam<ConversionRow> {};

// A 640x480 camera shown in a 300x300 layer.
TEST_P(PreviewLayerConversionTest, MetadataRectanglesLandWhereTheFrameShows) {
  const auto& row = GetParam();
  testing::SyntheticRig rig;
  auto layer = CaptureVideoPreviewLayer::make(rig.session);
  // The origin of 20, 40 must not appear in the results, which are relative to the layer's own
  // bounds.
  layer->setFrame(Rect::make(20, 40, 300, 300));
  layer->setVideoGravity(row.gravity);
  const auto converted = layer->layerRectConverted(row.metadata);
  EXPECT_NEAR(converted.origin.x, row.expected.origin.x, 1e-9);
  EXPECT_NEAR(converted.origin.y, row.expected.origin.y, 1e-9);
  EXPECT_NEAR(converted.size.width, row.expected.size.width, 1e-9);
  EXPECT_NEAR(converted.size.height, row.expected.size.height, 1e-9);
}

// Fitting scales by 300/640 to 300x225 and leaves (300 - 225) / 2 = 37.5 above. Filling scales by
// 300/480 to 400x300 and starts at (300 - 400) / 2 = -50. The last row then begins at -50 + 0.25 *
// 400 = 50 and 0.25 * 300 = 75.
INSTANTIATE_TEST_SUITE_P(
    Gravities, PreviewLayerConversionTest,
    ::testing::Values(
        ConversionRow{"resize stretches the frame over the bounds", LayerVideoGravity::resize,
                      Rect::make(0.5, 0.5, 0.5, 0.5), Rect::make(150, 150, 150, 150)},
        ConversionRow{"aspect fits the frame and centres it", LayerVideoGravity::resizeAspect,
                      Rect::make(0, 0, 1, 1), Rect::make(0, 37.5, 300, 225)},
        ConversionRow{"aspect fill cuts the sides", LayerVideoGravity::resizeAspectFill,
                      Rect::make(0, 0, 1, 1), Rect::make(-50, 0, 400, 300)},
        ConversionRow{"aspect fill maps the centre to the centre",
                      LayerVideoGravity::resizeAspectFill, Rect::make(0.25, 0.25, 0.5, 0.5),
                      Rect::make(50, 75, 200, 150)}),
    kit::testing::RowName());

TEST(PreviewLayerTest, ShowsTheLatestFrameAndTakesItsSize) {
  testing::SyntheticRig rig;
  auto layer = CaptureVideoPreviewLayer::make(rig.session);
  EXPECT_EQ(layer->currentFrame(), nullptr);
  rig.session->startRunning();
  rig.camera->emitVideoFrames(3);
  ASSERT_NE(layer->currentFrame(), nullptr);
  // Three frames are numbered 0 to 2, so the latest is 2.
  EXPECT_EQ(SyntheticCaptureDevice::frameNumber(*layer->currentFrame()), 2u);

  // Without any size known the bounds stand for the frame.
  auto empty = CaptureVideoPreviewLayer::make(CaptureSession::make());
  empty->setFrame(Rect::make(0, 0, 100, 50));
  EXPECT_EQ(empty->layerRectConverted(Rect::make(0.5, 0, 0.5, 1)), Rect::make(50, 0, 50, 50));
}

}  // namespace
}  // namespace platform
