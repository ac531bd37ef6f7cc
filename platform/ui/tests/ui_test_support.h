#pragma once
// Helpers the tests of the user interface layer share: a temporary folder,
// pixel comparisons and committed snapshot images.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/ui/render/bitmap.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui::testing {

// A fresh folder, removed with everything in it when the helper goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ui-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A style in the family the tests draw with (fonts-dejavu-core).
inline TextStyle dejaVuStyle(double size, FontWeight weight = FontWeight::regular) {
  TextStyle style;
  style.family = "DejaVu Sans";
  style.size = size;
  style.weight = weight;
  return style;
}

inline std::string describe(const Pixel& pixel) {
  return "(" + std::to_string(pixel.red) + "," + std::to_string(pixel.green) + "," +
         std::to_string(pixel.blue) + "," + std::to_string(pixel.alpha) + ")";
}

inline int channelDifference(const Pixel& a, const Pixel& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                   std::abs(a.alpha - b.alpha)});
}

// Passes when every channel is within `tolerance` of the expected one.
inline ::testing::AssertionResult pixelNear(const Pixel& actual, const Pixel& expected,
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
      const Pixel a = actual.pixel(x, y);
      const Pixel e = expected.pixel(x, y);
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

// Compares a painting with the committed snapshot `name`.png. With
// KIT_UPDATE_SNAPSHOTS=1 in the environment, writes the painting as the new
// snapshot instead (review the images before committing them).
inline ::testing::AssertionResult matchesSnapshot(const Painter& painter, const std::string& name,
                                                  int tolerance = 8) {
  const std::filesystem::path snapshot =
      std::filesystem::path(KIT_UI_SNAPSHOTS_PATH) / (name + ".png");
  const char* update = std::getenv("KIT_UPDATE_SNAPSHOTS");
  if (update != nullptr && std::string(update) == "1") {
    painter.writePNG(snapshot);
    return ::testing::AssertionSuccess() << "rewrote " << snapshot;
  }
  const auto expected = Bitmap::readPNG(snapshot);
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

}  // namespace platform::ui::testing
