// A moving picture in the desktop window (the camera preview's frame view):
// the window shows each new frame's pixels, with what lies over the preview
// still on top, and a new frame paints nothing else of the window again.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/controllers/frame_view.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/frame_source.h"
#include "platform/ui/render/path.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

using ui::Pixel;

// A view that counts how often the window's painter draws it.
class CountingView : public ui::controllers::View {
 public:
  using View::View;
  void draw(ui::Painter& painter) const override {
    ++draws;
    painter.fill(ui::Path::rect(bounds()), platform::Color{0.2, 0.6, 0.2, 1});
  }
  mutable int draws = 0;
};

// A camera frame of one colour, BGRA.
std::vector<std::uint8_t> solidFrame(const Pixel& colour, int width, int height) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < width * height; ++i) {
    bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, 255});
  }
  return bytes;
}

class FramePreviewTest : public XWindowFixture {
 protected:
  static constexpr ui::Rect previewFrame{40, 120, 240, 180};
  static constexpr ui::Rect overFrame{60, 140, 40, 40};
  static constexpr ui::Rect besideFrame{60, 320, 40, 40};
  static constexpr Pixel counted{51, 153, 51, 255};
  static constexpr Pixel over{255, 0, 0, 255};

  // White, a counting view at the top, the preview and a red square over
  // it (or beside it).
  void openPreview(const std::string& title, bool squareOver = true) {
    auto content = std::make_shared<ui::controllers::View>();
    content->setBackgroundColor(platform::UIColor(1, 1, 1, 1));
    content->addSubview(counting);
    content->addSubview(preview);
    auto square = std::make_shared<ui::controllers::View>(squareOver ? overFrame : besideFrame);
    square->setBackgroundColor(platform::UIColor(1, 0, 0, 1));
    content->addSubview(square);
    preview->setGravity(ui::FrameGravity::aspectFill);
    auto root = std::make_shared<ui::controllers::ViewController>();
    root->setView(content);
    open(root, title);
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  }

  // Hands the preview a frame of one colour, as the camera does from its
  // own thread, and waits until the window drew a frame after it.
  void present(const Pixel& colour) {
    const int before = desktop->paintedFrames();
    std::thread camera([&] {
      ASSERT_TRUE(
          preview->frameSource()->presentPixels(32, 24, 32 * 4, solidFrame(colour, 32, 24)));
    });
    camera.join();
    ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > before; }));
  }

  std::shared_ptr<CountingView> counting =
      std::make_shared<CountingView>(ui::Rect{0, 0, windowWidth, 40});
  std::shared_ptr<ui::controllers::FrameView> preview =
      std::make_shared<ui::controllers::FrameView>(ui::FrameSource::make(), previewFrame);
};

// With a square over the preview, and with nothing over it (the window's
// image then need not cover the preview at all).
class NewFramesTest : public FramePreviewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewFramesTest, ShowWithoutRepaintingTheRestOfTheWindow) {
  const bool squareOver = GetParam();
  openPreview("frame-preview", squareOver);
  present({0, 0, 255, 255});
  const int draws = counting->draws;
  ASSERT_GT(draws, 0);

  const std::vector<Pixel> colours{{255, 255, 0, 255}, {0, 200, 0, 255}, {30, 60, 90, 255}};
  for (const auto& colour : colours) {
    present(colour);
    EXPECT_EQ(counting->draws, draws) << "a new frame paints only the preview";
    const auto shot = screenshot();
    EXPECT_EQ(pixelsApartFromTheHeadlessPaint(shot), 0);
    const auto at = [&](ui::Point point) {
      return shot.pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    EXPECT_EQ(at(previewFrame.center()), colour);
    EXPECT_EQ(at({previewFrame.maxX() - 2, previewFrame.maxY() - 2}), colour);
    EXPECT_EQ(at((squareOver ? overFrame : besideFrame).center()), over);
    if (!squareOver) {
      EXPECT_EQ(at(overFrame.center()), colour);
    }
    EXPECT_EQ(at({previewFrame.minX() - 2, previewFrame.midY()}), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at({10, 10}), counted);
    // The screenshot painted the window again.
    counting->draws = draws;
  }
}

INSTANTIATE_TEST_SUITE_P(FramePreview, NewFramesTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "UnderASquare" : "Alone"; });

// A translucent preview lets what lies under it show: the window paints the
// frame itself then, and still shows each new one.
TEST_F(FramePreviewTest, ATranslucentPreviewStillShowsEachNewFrame) {
  preview->setAlpha(0.5);
  openPreview("frame-preview-translucent");
  for (const Pixel& colour : {Pixel{0, 0, 255, 255}, Pixel{255, 255, 0, 255}}) {
    present(colour);
    const auto shot = screenshot();
    EXPECT_EQ(pixelsApartFromTheHeadlessPaint(shot), 0);
    EXPECT_TRUE(kit::testing::pixelNear(shot.pixel(static_cast<int>(previewFrame.midX()),
                                                   static_cast<int>(previewFrame.maxY() - 4)),
                                        {static_cast<std::uint8_t>((colour.red + 255) / 2),
                                         static_cast<std::uint8_t>((colour.green + 255) / 2),
                                         static_cast<std::uint8_t>((colour.blue + 255) / 2), 255},
                                        2));
  }
}

}  // namespace
}  // namespace platform::window::testing
