// Photos and frames. JPEG with metadata: the kit's jpegData with a byte limit
// and the kit's version, on a 1920 x 1440 photo that fits at once, against
// libjpeg-turbo alone doing the same two encodes (the size search at full
// quality, then the photo at the asked quality) on one reused handle and buffer.
// Goal: at most 1.2 times. The paired run takes the two in turns, which goes
// first alternating call by call, and gives the medians of both and their
// ratio.
//
// Frames: grey levels, floats, a half-size Lanczos resample and the
// Laplacian of a 1280 x 720 frame, alone and chained. Goal: the chain in
// under 4 ms, a tenth of the 40 ms between frames at 25 per second.

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <vector>

#include "Core/camera/image_buffers.h"
#include "Core/camera/image_encoding.h"
#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/media/tests/image_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kQuality = 0.8;
constexpr int kLimit = 10'000'000;

const platform::UIImage& photo() {
  static const platform::UIImage image(platform::testing::photoBitmap(1920, 1440));
  return image;
}

std::size_t kitJPEG() {
  return core::jpegData(photo(), kLimit, kQuality, {{"flow", "document"}}, "100.16.0")->size();
}

// What a program on libjpeg-turbo alone would do for the same result.
class TurboJPEG {
 public:
  TurboJPEG()
      : handle_(tjInitCompress()),
        capacity_(tjBufSize(photo().cgImage()->width(), photo().cgImage()->height(), TJSAMP_420)),
        buffer_(tjAlloc(static_cast<int>(capacity_))) {}
  ~TurboJPEG() {
    tjFree(buffer_);
    tjDestroy(handle_);
  }
  TurboJPEG(const TurboJPEG&) = delete;
  TurboJPEG& operator=(const TurboJPEG&) = delete;

  unsigned long encode(int quality) {
    const auto& image = *photo().cgImage();
    unsigned long size = capacity_;
    tjCompress2(handle_, image.row(0).data(), image.width(), static_cast<int>(image.bytesPerRow()),
                image.height(), TJPF_ARGB, &buffer_, &size, TJSAMP_420, quality, TJFLAG_NOREALLOC);
    return size;
  }
  // The search's encoding at full quality, then the photo's.
  unsigned long sameEncodes() {
    encode(100);
    return encode(static_cast<int>(kQuality * 100));
  }

 private:
  tjhandle handle_;
  // One buffer large enough for any encoding, as a program of its own would
  // keep it.
  unsigned long capacity_;
  unsigned char* buffer_;
};

void KitJPEGWithMetadata(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kitJPEG());
}

void TurboJPEGSameEncodes(benchmark::State& state) {
  TurboJPEG turbo;
  for (auto _ : state) benchmark::DoNotOptimize(turbo.sameEncodes());
}

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void KitJPEGAgainstTurboJPEG(benchmark::State& state) {
  TurboJPEG turbo;
  std::vector<double> kit, plain;
  for (auto _ : state) {
    const auto times = bench::timeInTurn<bench::WallInstant>(
        kit.size(), [] { benchmark::DoNotOptimize(kitJPEG()); },
        [&] { benchmark::DoNotOptimize(turbo.sameEncodes()); });
    kit.push_back(milliseconds(times.oursEnd.at - times.oursStart.at));
    plain.push_back(milliseconds(times.theirsEnd.at - times.theirsStart.at));
  }
  bench::reportPair(state, "kit_ms", bench::median(kit), "turbo_ms", bench::median(plain));
}

// A frame as a camera delivers it, as four 8-bit channels.
const platform::vImage_Buffer& frame() {
  static const auto buffer =
      core::vImageBuffer(platform::UIImage(platform::testing::photoBitmap(1280, 720)));
  return *buffer;
}

const platform::vImage_Buffer& grey() {
  static const auto buffer = core::luminance(frame());
  return *buffer;
}

const platform::vImage_Buffer& values() {
  static const auto buffer = core::planar8toPlanarF(grey());
  return *buffer;
}

const platform::Size kHalf{640, 360};

void FrameLuminance(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(core::luminance(frame()));
}

void FrameToFloats(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(core::planar8toPlanarF(grey()));
}

void FrameScale(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(core::scale(values(), kHalf));
}

void FrameLaplacian(benchmark::State& state) {
  const auto half = core::scale(values(), kHalf);
  for (auto _ : state) benchmark::DoNotOptimize(core::laplacian(*half));
}

void FrameChain(benchmark::State& state) {
  for (auto _ : state) {
    auto edges =
        core::laplacian(*core::scale(*core::planar8toPlanarF(*core::luminance(frame())), kHalf));
    benchmark::DoNotOptimize(edges);
  }
}

}  // namespace

BENCHMARK(KitJPEGWithMetadata)->Unit(benchmark::kMillisecond);
BENCHMARK(TurboJPEGSameEncodes)->Unit(benchmark::kMillisecond);
BENCHMARK(KitJPEGAgainstTurboJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameLuminance)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameToFloats)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameScale)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameLaplacian)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameChain)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
