#pragma once
// A decoded bitmap image (PNG), ready to be drawn. Copies share the pixels,
// which never change.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/ui/render/pixel.h"

namespace platform::ui {

class Bitmap {
 public:
  // nullopt for a file that cannot be read or is no PNG image.
  static std::optional<Bitmap> readPNG(const std::filesystem::path& file);
  static std::optional<Bitmap> decodePNG(std::span<const std::uint8_t> bytes);

  int pixelWidth() const;
  int pixelHeight() const;
  // Transparent black outside the image.
  Pixel pixel(int x, int y) const;

  struct Impl;

 private:
  friend class Painter;
  explicit Bitmap(std::shared_ptr<const Impl> impl);

  std::shared_ptr<const Impl> impl_;
};

}  // namespace platform::ui
