#pragma once
// Pixel comparisons and committed snapshot images, for every test executable
// that paints. A test target with committed snapshots links
// tests/support/snapshots_folder.cpp, which names their folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/geometry.h"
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

// A colour's channels as an opaque pixel, its alpha left aside.
inline platform::ui::Pixel opaquePixel(const platform::Color& color) {
  const auto channel = [](double value) {
    return static_cast<std::uint8_t>(std::lround(255 * std::clamp(value, 0.0, 1.0)));
  };
  return {channel(color.red), channel(color.green), channel(color.blue), 255};
}

// Passes when every channel is within `tolerance` of the expected one.
inline ::testing::AssertionResult pixelNear(const platform::ui::Pixel& actual,
                                            const platform::ui::Pixel& expected,
                                            int tolerance = 1) {
  if (channelDifference(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << describe(actual) << ", expected "
                                       << describe(expected) << " within " << tolerance;
}

// The contrast ratio of two opaque sRGB pixels, 1 to 21, from their relative
// luminances.
inline double contrast(const platform::ui::Pixel& a, const platform::ui::Pixel& b) {
  const auto luminance = [](const platform::ui::Pixel& pixel) {
    const auto linear = [](int channel) {
      const double value = channel / 255.0;
      return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel.red) + 0.7152 * linear(pixel.green) + 0.0722 * linear(pixel.blue);
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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

// What changed between two images of one size (by more than `tolerance`),
// and how much of it lies outside an area with rounded corners, given in
// points at `scale` pixels a point. A pixel counts by its centre, with half a
// point to spare for an edge's blending. Images of different sizes are a
// failure, and both counts -1.
struct ChangedPixels {
  int changed = 0;
  int outside = 0;
};
template <class Before, class After>
ChangedPixels changedPixels(const Before& before, const After& after,
                            const platform::ui::Rect& area, double cornerRadius, double scale,
                            int tolerance = 2) {
  if (before.pixelWidth() != after.pixelWidth() || before.pixelHeight() != after.pixelHeight()) {
    ADD_FAILURE() << "changed pixels of images of different sizes: " << before.pixelWidth() << "x"
                  << before.pixelHeight() << " before, " << after.pixelWidth() << "x"
                  << after.pixelHeight() << " after";
    return {-1, -1};
  }
  constexpr double kSlack = 0.5;
  const auto inside = [&](double x, double y) {
    if (x < area.x - kSlack || x > area.maxX() + kSlack || y < area.y - kSlack ||
        y > area.maxY() + kSlack)
      return false;
    const double cx = std::clamp(x, area.x + cornerRadius, area.maxX() - cornerRadius);
    const double cy = std::clamp(y, area.y + cornerRadius, area.maxY() - cornerRadius);
    return std::hypot(x - cx, y - cy) <= cornerRadius + kSlack;
  };
  ChangedPixels result;
  for (int y = 0; y < after.pixelHeight(); ++y) {
    for (int x = 0; x < after.pixelWidth(); ++x) {
      if (channelDifference(after.pixel(x, y), before.pixel(x, y)) <= tolerance) continue;
      ++result.changed;
      if (!inside((x + 0.5) / scale, (y + 0.5) / scale)) ++result.outside;
    }
  }
  return result;
}

// The folder of the test executable's committed snapshots.
std::filesystem::path snapshotsFolder();

// Where a failed comparison leaves its images: the expected one, this run's
// and their difference, side by side; a folder of the process's own, so
// that test processes running side by side keep theirs.
inline std::filesystem::path snapshotFailuresFolder() {
  return std::filesystem::temp_directory_path() / "kit-snapshot-failures" /
         std::to_string(::getpid());
}

// The expected image faded, with each pixel more than `tolerance` apart in
// red; how many those are.
template <class Actual>
int writeDifference(const Actual& actual, const platform::ui::Bitmap& expected, int tolerance,
                    const std::filesystem::path& file) {
  const int width = expected.pixelWidth();
  const int height = expected.pixelHeight();
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto e = expected.pixel(x, y);
      const bool apart = channelDifference(actual.pixel(x, y), e) > tolerance;
      differing += apart ? 1 : 0;
      const auto faded = [](int channel) {
        return static_cast<std::uint8_t>(255 - (255 - channel) / 4);
      };
      auto* pixel = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
      pixel[0] = apart ? 0 : faded(e.blue);
      pixel[1] = apart ? 0 : faded(e.green);
      pixel[2] = apart ? 255 : faded(e.red);
      pixel[3] = 255;
    }
  }
  const auto image =
      platform::ui::Bitmap::fromPixels(width, height, static_cast<std::size_t>(width) * 4, bgra);
  platform::ui::Painter painter(width, height);
  if (image) painter.drawBitmap(*image, {0, 0, double(width), double(height)});
  painter.writePNG(file);
  return differing;
}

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
    const auto folder = snapshotFailuresFolder();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(snapshot, folder / (name + ".expected.png"),
                               std::filesystem::copy_options::overwrite_existing);
    const auto actual = folder / (name + ".actual.png");
    painter.writePNG(actual);
    result << "; this run's image: " << actual;
    if (painter.pixelWidth() == expected->pixelWidth() &&
        painter.pixelHeight() == expected->pixelHeight()) {
      const auto difference = folder / (name + ".diff.png");
      const int differing = writeDifference(painter, *expected, tolerance, difference);
      result << "; the " << differing << " differing pixels in red: " << difference;
    }
  }
  return result;
}

// Each row twice, in light and in dark: the style's name follows the row's
// name ("Light", "Dark") and its snapshot's ("_light", "_dark"). For rows
// with a name, a style and a snapshot.
template <class Row>
std::vector<Row> inLightAndDark(const std::vector<Row>& rows) {
  std::vector<Row> styled;
  for (const auto& row : rows) {
    for (const auto style :
         {platform::UserInterfaceStyle::light, platform::UserInterfaceStyle::dark}) {
      const bool dark = style == platform::UserInterfaceStyle::dark;
      Row copy = row;
      copy.name += dark ? "Dark" : "Light";
      copy.snapshot += dark ? "_dark" : "_light";
      copy.style = style;
      styled.push_back(std::move(copy));
    }
  }
  return styled;
}

}  // namespace kit::testing
