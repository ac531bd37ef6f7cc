#pragma once
// Pixel comparisons and committed snapshot images, for every test executable
// that paints. A test target with committed snapshots links
// tests/support/snapshots_folder.cpp, which names their folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/render/bitmap.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/render/pixel.h"

namespace kit::testing {

inline std::string describe(const platform::ui::Pixel& pixel) {
  return "(" + std::to_string(pixel.red) + "," + std::to_string(pixel.green) + "," +
         std::to_string(pixel.blue) + "," + std::to_string(pixel.alpha) + ")";
}

inline int channelDifference(const platform::ui::Pixel& a, const platform::ui::Pixel& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                   std::abs(a.alpha - b.alpha)});
}

// Passes when every channel is within `tolerance` of the expected one.
inline ::testing::AssertionResult pixelNear(const platform::ui::Pixel& actual,
                                            const platform::ui::Pixel& expected,
                                            int tolerance = 1) {
  if (channelDifference(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << describe(actual) << ", expected "
                                       << describe(expected) << " within " << tolerance;
}

// Compares two images (anything with pixelWidth, pixelHeight and pixel(x, y))
// channel by channel.
template <class Actual, class Expected>
::testing::AssertionResult imagesNear(const Actual& actual, const Expected& expected,
                                      int tolerance) {
  if (actual.pixelWidth() != expected.pixelWidth() ||
      actual.pixelHeight() != expected.pixelHeight()) {
    return ::testing::AssertionFailure()
           << "size " << actual.pixelWidth() << "x" << actual.pixelHeight() << ", expected "
           << expected.pixelWidth() << "x" << expected.pixelHeight();
  }
  int differing = 0;
  std::string first;
  for (int y = 0; y < actual.pixelHeight(); ++y) {
    for (int x = 0; x < actual.pixelWidth(); ++x) {
      const auto a = actual.pixel(x, y);
      const auto e = expected.pixel(x, y);
      if (channelDifference(a, e) <= tolerance) continue;
      if (differing++ == 0) {
        first = "at (" + std::to_string(x) + "," + std::to_string(y) + ") " + describe(a) +
                ", expected " + describe(e);
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ by more than " << tolerance << ", first " << first;
}

// The folder of the test executable's committed snapshots.
std::filesystem::path snapshotsFolder();

// Compares a painting with the committed snapshot `name`.png. With
// KIT_UPDATE_SNAPSHOTS=1 in the environment, writes the painting as the new
// snapshot instead (review the images before committing them).
inline ::testing::AssertionResult matchesSnapshot(const platform::ui::Painter& painter,
                                                  const std::string& name, int tolerance = 8) {
  const std::filesystem::path snapshot = snapshotsFolder() / (name + ".png");
  const char* update = std::getenv("KIT_UPDATE_SNAPSHOTS");
  if (update != nullptr && std::string(update) == "1") {
    painter.writePNG(snapshot);
    return ::testing::AssertionSuccess() << "rewrote " << snapshot;
  }
  const auto expected = platform::ui::Bitmap::readPNG(snapshot);
  if (!expected) {
    return ::testing::AssertionFailure()
           << "no snapshot " << snapshot << " (KIT_UPDATE_SNAPSHOTS=1 writes it)";
  }
  auto result = imagesNear(painter, *expected, tolerance);
  if (!result) {
    const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
    painter.writePNG(actual);
    result << "; this run's image: " << actual;
  }
  return result;
}

}  // namespace kit::testing
