// One camera frame through the preview: a 1280 x 720 BGRA frame handed to
// the preview's frame source (copied into a bitmap on the delivering
// thread), the main queue's hop that marks the screen, and the paint of the
// latest frame filling a 390 x 520 point preview at two pixels a point.
// Beside it, Cairo alone doing the same: the frame copied into an image
// surface and painted scaled into one of the preview's size. At 30 frames a
// second, a frame may cost a quarter of a core: 8.3 ms.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/frame_source.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/screen_updates.h"

namespace {

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
constexpr std::size_t kBytesPerRow = kFrameWidth * 4;
constexpr double kPreviewWidth = 390;
constexpr double kPreviewHeight = 520;
constexpr double kScale = 2;

std::vector<std::uint8_t> cameraFrame() {
  std::vector<std::uint8_t> bytes(kBytesPerRow * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      auto* pixel = bytes.data() + y * kBytesPerRow + x * 4;
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(y);
      pixel[2] = static_cast<std::uint8_t>(x + y);
      pixel[3] = 255;
    }
  }
  return bytes;
}

void KitPreviewFrame(benchmark::State& state) {
  using namespace platform::ui;
  const auto frame = cameraFrame();
  auto source = FrameSource::make();
  Painter painter(kPreviewWidth, kPreviewHeight, kScale);
  const Rect bounds{0, 0, kPreviewWidth, kPreviewHeight};
  for (auto _ : state) {
    source->presentPixels(kFrameWidth, kFrameHeight, kBytesPerRow, frame);
    platform::MainQueue::runUntil([] { return takeNeedsDisplay(); }, std::chrono::seconds(10));
    source->paint(painter, bounds, FrameGravity::aspectFill, platform::Color::black);
    benchmark::DoNotOptimize(painter.pixel(1, 1));
  }
}

void CairoPreviewFrame(benchmark::State& state) {
  const auto frame = cameraFrame();
  const int width = static_cast<int>(kPreviewWidth * kScale);
  const int height = static_cast<int>(kPreviewHeight * kScale);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Fill: the frame's height over the preview's, centred across.
  const double scale = static_cast<double>(height) / kFrameHeight;
  const double x = (width - kFrameWidth * scale) / 2;
  for (auto _ : state) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFrameWidth, kFrameHeight);
    cairo_surface_flush(image);
    auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < kFrameHeight; ++y)
      std::memcpy(data + y * stride, frame.data() + y * kBytesPerRow, kBytesPerRow);
    cairo_surface_mark_dirty(image);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_translate(cr, x, 0);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, kFrameWidth, kFrameHeight);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[4]);
  }
  cairo_surface_destroy(target);
}

}  // namespace

BENCHMARK(KitPreviewFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(CairoPreviewFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
