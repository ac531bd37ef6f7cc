/*
 * Checks the camera's plain values without a session: the preset, photo size and landscape target
 * of each format, the effect of a maximum size, and the rates a meter derives from its ticks.
 * Tests that tick the meter give it a ManualClock, so time moves only when they move it and the
 * expected rates can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/camera/camera_settings.h"
#include "Core/camera/fps_meter.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using Format = CameraSettings::Format;

struct FormatRow {
  std::string name;
  Format format;
  std::optional<platform::SessionPreset> preset;
  platform::Size photoSize;
  platform::VideoDimensions target;
};

class CameraFormatTest : public ::testing::TestWithParam<FormatRow> {};

TEST_P(CameraFormatTest, FixesPresetPhotoSizeAndTarget) {
  const auto& row = GetParam();
  EXPECT_EQ(sessionPreset(row.format), row.preset);
  EXPECT_EQ(defaultPhotoSize(row.format), row.photoSize);
  CameraSettings settings;
  settings.format = row.format;
  // The default sizes are portrait; the target has the longer side first, so 1440x1920 becomes
  // 1920x1440.
  EXPECT_EQ(landscapeDimensions(photoTargetSize(settings)), row.target);
}

using platform::SessionPreset;
INSTANTIATE_TEST_SUITE_P(
    Formats, CameraFormatTest,
    ::testing::Values(
        FormatRow{"photo", Format::photo, SessionPreset::photo, {1440, 1920}, {1920, 1440}},
        FormatRow{"720p", Format::hd1280x720, SessionPreset::hd1280x720, {720, 1280}, {1280, 720}},
        FormatRow{
            "1080p", Format::hd1920x1080, SessionPreset::hd1920x1080, {1080, 1920}, {1920, 1080}},
        FormatRow{"1920x1440 has no preset",
                  Format::hd1920x1440,
                  std::nullopt,
                  {1440, 1920},
                  {1920, 1440}},
        FormatRow{"vga", Format::vga640x480, SessionPreset::vga640x480, {480, 640}, {640, 480}}),
    kit::testing::RowName());

TEST(CameraSettingsTest, AMaximumOverridesTheFormatInEitherOrientation) {
  CameraSettings settings;
  settings.maxPhotoDimensions = platform::Size{4000, 3000};
  EXPECT_EQ(photoTargetSize(settings), (platform::Size{4000, 3000})) << "kept as given";
  EXPECT_EQ(landscapeDimensions(photoTargetSize(settings)),
            (platform::VideoDimensions{4000, 3000}));
  // Fractions are cut off, not rounded: 3000.9 gives 3000 and 4000.7 gives 4000, and then the
  // sides are swapped.
  EXPECT_EQ(landscapeDimensions({3000.9, 4000.7}), (platform::VideoDimensions{4000, 3000}));
  const double huge = 1e12;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values beyond the 32-bit range are held at its limits, because converting such a double
  // directly is undefined in C++.
  EXPECT_EQ(landscapeDimensions({huge, -huge}),
            (platform::VideoDimensions{std::numeric_limits<std::int32_t>::max(),
                                       std::numeric_limits<std::int32_t>::min()}));
  // NaN counts as 0, and the larger side, 10, then comes first.
  EXPECT_EQ(landscapeDimensions({nan, 10}), (platform::VideoDimensions{10, 0}));
}

// A clock the test moves.
struct ManualClock {
  double now = 100;
  // The returned function points at this clock, so the clock must outlive the meter that uses it.
  std::function<double()> reading() {
    return [this] { return now; };
  }
};

TEST(FPSMeterTest, AFreshMeterHasNoRates) {
  FPSMeter meter;
  EXPECT_EQ(meter.maxFps(), 0);
  EXPECT_EQ(meter.currentFps(), 0);
  // The average over no rates is NaN, not 0.
  EXPECT_TRUE(std::isnan(meter.avgFps()));
}

TEST(FPSMeterTest, ARateIsTakenAtTheFirstTickAfterASecond) {
  ManualClock clock;
  FPSMeter meter(clock.reading());
  // 29 ticks reach 0.986 s, so no rate is taken yet. The 30th, at 1.02 s, closes the interval: 30
  // / 1.02, about 29.4.
  for (int tick = 1; tick <= 29; ++tick) {
    clock.now = 100 + tick * 0.034;
    meter.tick();
  }
  EXPECT_EQ(meter.currentFps(), 0) << "not a second yet";
  clock.now = 100 + 30 * 0.034;
  meter.tick();
  EXPECT_NEAR(meter.currentFps(), 30 / 1.02, 1e-9);
  EXPECT_NEAR(meter.avgFps(), 30 / 1.02, 1e-9);
}

TEST(FPSMeterTest, SecondsWithoutTicksCountAsZero) {
  ManualClock clock;
  FPSMeter meter(clock.reading());
  // One tick after 3.2 s gives 1 / 3.2 = 0.3125. Two more whole seconds passed, each adding a 0,
  // so the latest rate is 0.
  clock.now += 3.2;
  meter.tick();
  EXPECT_EQ(meter.currentFps(), 0);
  EXPECT_NEAR(meter.maxFps(), 0.3125, 1e-12);
  EXPECT_NEAR(meter.avgFps(), 0.3125 / 3, 1e-12) << "0.3125, 0 and 0";
}

TEST(FPSMeterTest, TheWindowKeepsTheLastThirtyRates) {
  ManualClock clock;
  FPSMeter meter(clock.reading());
  for (int rate = 1; rate <= 40; ++rate) {
    // `rate` ticks, the last of them just over a second after the last rate.
    for (int tick = 0; tick < rate; ++tick) {
      // The clock stands still until the last tick of each round. The extra 1e-9 carries it past
      // the full second despite rounding, and changes the rates far less than the tolerance of
      // 1e-6.
      clock.now += tick + 1 == rate ? 1.0 + 1e-9 : 0;
      meter.tick();
    }
  }
  EXPECT_NEAR(meter.maxFps(), 40, 1e-6);
  // Of 40 rates the first ten have dropped out, leaving an average of 25.5.
  EXPECT_NEAR(meter.avgFps(), (11 + 40) / 2.0, 1e-6) << "rates 11 to 40";
}

}  // namespace
}  // namespace core
