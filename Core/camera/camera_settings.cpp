/*
 * Maps a camera format to a session preset or a portrait size, and converts sizes to whole
 * landscape dimensions. The format's own size is only a fallback for the photo target, which
 * settings can override. The returns after the switches serve values outside the enumeration.
 */
#include "Core/camera/camera_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

std::optional<platform::SessionPreset> sessionPreset(CameraSettings::Format format) {
  using enum CameraSettings::Format;
  switch (format) {
    case photo:
      return platform::SessionPreset::photo;
    case hd1280x720:
      return platform::SessionPreset::hd1280x720;
    case hd1920x1080:
      return platform::SessionPreset::hd1920x1080;
    case hd1920x1440:
      return std::nullopt;
    case vga640x480:
      return platform::SessionPreset::vga640x480;
  }
  return std::nullopt;
}

platform::Size defaultPhotoSize(CameraSettings::Format format) {
  using enum CameraSettings::Format;
  switch (format) {
    case photo:
      return {1440, 1920};
    case hd1280x720:
      return {720, 1280};
    case hd1920x1080:
      return {1080, 1920};
    case hd1920x1440:
      return {1440, 1920};
    case vga640x480:
      return {480, 640};
  }
  return {};
}

platform::Size photoTargetSize(const CameraSettings& settings) {
  return settings.maxPhotoDimensions.value_or(defaultPhotoSize(settings.format));
}

namespace {

// NaN is replaced before any comparison, because std::max and std::min would otherwise give a
// result that depends on argument order.
double number(double side) {
  return std::isnan(side) ? 0 : side;
}

std::int32_t truncated(double side) {
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  // Clamping comes before the cast, since converting an out-of-range double to an integer is
  // undefined. 1080.9 becomes 1080.
  return static_cast<std::int32_t>(std::trunc(std::clamp(side, lowest, highest)));
}

}  // namespace

platform::VideoDimensions landscapeDimensions(platform::Size size) {
  const double width = number(size.width);
  const double height = number(size.height);
  // A portrait 1080x1920 becomes 1920x1080.
  return {truncated(std::max(width, height)), truncated(std::min(width, height))};
}

}  // namespace core
