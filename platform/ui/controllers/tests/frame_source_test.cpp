// The frame source: the latest frame over a colour by its gravity, and the
// screen marked on the main queue when new frames came, and only then.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/frame_view.h"
#include "platform/ui/frame_source.h"
#include "platform/ui/screen_updates.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kNothing{};

// Four by two pixels: the left half red, the right half blue (BGRA).
std::vector<std::uint8_t> halvesFrame() {
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      bytes.insert(bytes.end(),
                   {std::uint8_t(left ? 0 : 255), 0, std::uint8_t(left ? 255 : 0), 255});
    }
  }
  return bytes;
}

struct Probe {
  int x;
  int y;
  Pixel pixel;
};

struct GravityRow {
  std::string name;
  FrameGravity gravity;
  std::vector<Probe> probes;
};

class FrameGravityTest : public ::testing::TestWithParam<GravityRow> {};

// A 120-point square painter; the frame goes into the 100-point square at
// (10, 10), over green. The same whether the frame is a copy with alpha or
// opaque pixels shared (whose colour is left out where the frame covers it).
TEST_P(FrameGravityTest, PaintsTheLatestFrameOverTheColourWithinTheBounds) {
  const auto bytes = halvesFrame();
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared opaque pixels" : "copied pixels");
    auto source = FrameSource::make();
    if (shared) {
      auto frame = Bitmap::sharingOpaquePixels(4, 2, 16, bytes, nullptr);
      ASSERT_TRUE(frame);
      source->present(std::move(*frame));
    } else {
      ASSERT_TRUE(source->presentPixels(4, 2, 16, bytes));
    }
    Painter painter(120, 120);
    source->paint(painter, {10, 10, 100, 100}, GetParam().gravity, Color{0, 1, 0, 1});
    for (const auto& probe : GetParam().probes) {
      EXPECT_EQ(painter.pixel(probe.x, probe.y), probe.pixel)
          << "at (" << probe.x << ", " << probe.y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gravities, FrameGravityTest,
    ::testing::Values(
        // 100 by 50 from y 35: the colour above and below.
        GravityRow{"aspect fit",
                   FrameGravity::aspectFit,
                   {{35, 20, kGreen},
                    {35, 100, kGreen},
                    {35, 60, kRed},
                    {85, 60, kBlue},
                    {5, 60, kNothing}}},
        // 200 by 100 from x -40 (pixel centres at -15, 35, 85 and 135): the
        // outer quarters cut at the bounds.
        GravityRow{"aspect fill",
                   FrameGravity::aspectFill,
                   {{20, 20, kRed},
                    {12, 100, kRed},
                    {100, 60, kBlue},
                    {107, 15, kBlue},
                    {5, 60, kNothing},
                    {115, 60, kNothing}}},
        GravityRow{"resize",
                   FrameGravity::resize,
                   {{15, 15, kRed}, {35, 100, kRed}, {85, 20, kBlue}, {60, 115, kNothing}}}),
    kit::testing::RowName());

TEST(FrameSource, BeforeTheFirstFrameOnlyTheColourIsPainted) {
  auto source = FrameSource::make();
  EXPECT_FALSE(source->latestFrame());
  Painter painter(20, 20);
  source->paint(painter, {0, 0, 20, 20}, FrameGravity::aspectFill, Color{0, 1, 0, 1});
  EXPECT_EQ(painter.pixel(10, 10), kGreen);
}

TEST(FrameSource, FramesFromAnotherThreadMarkTheScreenOnceOnTheMainQueue) {
  auto source = FrameSource::make();
  takeNeedsDisplay();
  std::thread producer([&] {
    for (std::uint8_t shade : {10, 20, 30}) {
      const std::vector<std::uint8_t> pixel{shade, shade, shade, 255};
      source->presentPixels(1, 1, 4, pixel);
    }
  });
  producer.join();
  EXPECT_FALSE(takeNeedsDisplay()) << "marked on the main queue, not the producer's thread";
  EXPECT_EQ(source->frameCount(), 3u);
  ASSERT_TRUE(source->latestFrame());
  EXPECT_EQ(source->latestFrame()->pixel(0, 0), (Pixel{30, 30, 30, 255}));

  ASSERT_TRUE(MainQueue::runUntil([] { return takeNeedsDisplay(); }, std::chrono::seconds(10)));
  // Whatever the main queue still holds, no new frame marks nothing.
  bool drained = false;
  mainQueue()->async([&] { drained = true; });
  ASSERT_TRUE(MainQueue::runUntil([&] { return drained; }, std::chrono::seconds(10)));
  EXPECT_FALSE(takeNeedsDisplay());

  // A refused frame keeps the last one and marks nothing.
  EXPECT_FALSE(source->presentPixels(0, 1, 4, std::vector<std::uint8_t>(4)));
  EXPECT_EQ(source->frameCount(), 3u);
  drained = false;
  mainQueue()->async([&] { drained = true; });
  ASSERT_TRUE(MainQueue::runUntil([&] { return drained; }, std::chrono::seconds(10)));
  EXPECT_FALSE(takeNeedsDisplay());
}

struct LayerRow {
  std::string name;
  // Sets the painter up before the source paints into the 100-point square
  // at (10, 10).
  std::function<void(Painter&)> setUp;
  Color background;
  // Where the square lies on the image and what the clip leaves; none when
  // the frame is painted into the image.
  std::optional<Rect> bounds;
  std::optional<Rect> visible;
};

class FrameLayersTest : public ::testing::TestWithParam<LayerRow> {};

// Over white: a hole and a layer for the host, or the frame painted as usual
// (red and blue halves) and counted.
TEST_P(FrameLayersTest, LeaveTheFrameToTheHostWhereItLandsAsItIs) {
  const auto& row = GetParam();
  auto source = FrameSource::make();
  ASSERT_TRUE(source->presentPixels(4, 2, 16, halvesFrame()));
  Painter painter(120, 120, 2);
  painter.fill(Path::rect({0, 0, 120, 120}), Color::white);
  FrameLayers layers(painter);
  {
    Painter other(10, 10);
    FrameLayers elsewhere(other);
    row.setUp(painter);
    source->paint(painter, {10, 10, 100, 100}, FrameGravity::resize, row.background);
    painter.endOpacityGroup();
    EXPECT_TRUE(elsewhere.layers().empty() && elsewhere.paintedInImage() == 0)
        << "only the collection for the painter painted into collects";
  }
  if (!row.bounds) {
    EXPECT_TRUE(layers.layers().empty());
    EXPECT_EQ(layers.paintedInImage(), 1);
    EXPECT_NE(painter.pixel(60, 110), kNothing) << "painted into the image";
    return;
  }
  EXPECT_EQ(layers.paintedInImage(), 0);
  ASSERT_EQ(layers.layers().size(), 1u);
  const auto& layer = layers.layers().front();
  EXPECT_EQ(layer.source, source);
  EXPECT_EQ(layer.bounds, *row.bounds);
  EXPECT_EQ(layer.visible, *row.visible);
  EXPECT_EQ(layer.gravity, FrameGravity::resize);
  EXPECT_EQ(layer.background, row.background);
  // Device pixels at twice the points: inside the visible part a hole,
  // outside it the white as it was.
  const auto pixelAt = [&](double x, double y) {
    return painter.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
  };
  EXPECT_EQ(pixelAt(row.visible->midX(), row.visible->midY()), kNothing);
  EXPECT_EQ(pixelAt(row.visible->minX() + 1, row.visible->maxY() - 1), kNothing);
  EXPECT_EQ(pixelAt(row.visible->minX() - 1, row.visible->midY()), (Pixel{255, 255, 255, 255}));
  if (row.visible->maxX() < row.bounds->maxX()) {
    EXPECT_EQ(pixelAt(row.visible->maxX() + 1, row.visible->midY()), (Pixel{255, 255, 255, 255}))
        << "the clip keeps what lies outside it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, FrameLayersTest,
    ::testing::Values(LayerRow{"moved", [](Painter& painter) { painter.translate(5, 0); },
                               Color{0, 1, 0, 1}, Rect{15, 10, 100, 100}, Rect{15, 10, 100, 100}},
                      LayerRow{"clipped",
                               [](Painter& painter) {
                                 painter.clip(Path::rect({0, 0, 60, 120}));
                               },
                               Color{0, 0, 0, 1}, Rect{10, 10, 100, 100}, Rect{10, 10, 50, 100}},
                      LayerRow{"over a translucent colour", [](Painter&) {}, Color{0, 1, 0, 0.5},
                               std::nullopt, std::nullopt},
                      LayerRow{"in an opacity group",
                               [](Painter& painter) { painter.beginOpacityGroup(0.5); },
                               Color{0, 1, 0, 1}, std::nullopt, std::nullopt},
                      LayerRow{"turned",
                               [](Painter& painter) {
                                 painter.translate(60, 60);
                                 painter.rotate(std::numbers::pi / 8);
                                 painter.translate(-60, -60);
                               },
                               Color{0, 1, 0, 1}, std::nullopt, std::nullopt}),
    kit::testing::RowName());

// Runs what the main queue holds now, and what that queued meanwhile.
void drainMainQueue() {
  bool drained = false;
  mainQueue()->async([&] { drained = true; });
  ASSERT_TRUE(MainQueue::runUntil([&] { return drained; }, std::chrono::seconds(10)));
}

// A new frame marks only the frames, so that a window showing frames apart
// from its painted image need not paint the image again; any other change
// marks the whole screen, and that wins.
TEST(FrameSource, NewFramesMarkOnlyTheFrames) {
  auto source = FrameSource::make();
  takeNeedsDisplay();
  const std::vector<std::uint8_t> pixel{1, 2, 3, 255};
  source->presentPixels(1, 1, 4, pixel);
  ScreenMark mark = ScreenMark::none;
  ASSERT_TRUE(MainQueue::runUntil([&] { return (mark = takeScreenMark()) != ScreenMark::none; },
                                  std::chrono::seconds(10)));
  EXPECT_EQ(mark, ScreenMark::frames);

  source->presentPixels(1, 1, 4, pixel);
  drainMainQueue();
  setNeedsDisplay();
  EXPECT_EQ(takeScreenMark(), ScreenMark::whole);
  source->clear();
  EXPECT_EQ(takeScreenMark(), ScreenMark::frames) << "the frame gone: only the frames change";
}

TEST(FrameSource, TellsOfTheFirstFrameOnceOnTheMainQueue) {
  const std::vector<std::uint8_t> pixel{1, 2, 3, 255};
  {
    SCOPED_TRACE("waiting before any frame, the last handler given");
    auto source = FrameSource::make();
    std::vector<std::string> told;
    source->onFirstFrame([&] { told.push_back("replaced"); });
    source->onFirstFrame([&] { told.push_back("first frame"); });
    drainMainQueue();
    EXPECT_TRUE(told.empty()) << "nothing before a frame";
    std::thread producer([&] {
      for (int i = 0; i < 3; ++i) source->presentPixels(1, 1, 4, pixel);
    });
    producer.join();
    EXPECT_TRUE(told.empty()) << "on the main queue, not the producer's thread";
    ASSERT_TRUE(MainQueue::runUntil([&] { return !told.empty(); }, std::chrono::seconds(10)));
    source->presentPixels(1, 1, 4, pixel);
    drainMainQueue();
    EXPECT_EQ(told, std::vector<std::string>{"first frame"});
  }
  {
    SCOPED_TRACE("asked after the first frame");
    auto source = FrameSource::make();
    source->presentPixels(1, 1, 4, pixel);
    drainMainQueue();
    int told = 0;
    source->onFirstFrame([&] { ++told; });
    EXPECT_EQ(told, 0) << "never inside the call";
    drainMainQueue();
    EXPECT_EQ(told, 1);
  }
}

TEST(FrameView, PaintsItsSourceOverItsBackgroundInItsBounds) {
  controllers::FrameView view(FrameSource::make(), {0, 0, 100, 100});
  const auto bytes = halvesFrame();
  ASSERT_TRUE(view.frameSource()->presentPixels(4, 2, 16, bytes));
  Painter painter(100, 100);
  view.draw(painter);
  EXPECT_EQ(painter.pixel(50, 10), (Pixel{0, 0, 0, 255})) << "black without a background";
  view.setBackgroundColor(UIColor(0, 1, 0, 1));
  view.setGravity(FrameGravity::aspectFill);
  Painter filled(100, 100);
  view.draw(filled);
  EXPECT_EQ(filled.pixel(10, 10), kRed);
  EXPECT_EQ(filled.pixel(90, 90), kBlue);
}

}  // namespace
}  // namespace platform::ui
