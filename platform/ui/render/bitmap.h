#pragma once
// A decoded bitmap image (PNG), ready to be drawn. Copies share the pixels,
// which never change.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/ui/render/pixel.h"

namespace platform::ui {

class Bitmap {
 public:
  // The byte order of a pixel in memory: blue, green, red, alpha (camera
  // frames) or alpha, red, green, blue (decoded images).
  enum class PixelOrder { bgra, argb };

  // nullopt for a file that cannot be read or is no PNG image.
  static std::optional<Bitmap> readPNG(const std::filesystem::path& file);
  static std::optional<Bitmap> decodePNG(std::span<const std::uint8_t> bytes);
  // A copy of rows of 4-byte pixels, `bytesPerRow` apart, whose colours are
  // premultiplied by alpha (a channel above its alpha counts as the alpha).
  // nullopt for a side that is not positive or above 32767, rows shorter than
  // the width or fewer bytes than the rows need.
  static std::optional<Bitmap> fromPixels(int width, int height, std::size_t bytesPerRow,
                                          std::span<const std::uint8_t> bytes,
                                          PixelOrder order = PixelOrder::bgra);

  // Opaque pixels used where they lie, not copied: rows of 4-byte pixels,
  // blue, green, red and a byte that is not read, `bytesPerRow` apart (a
  // multiple of 4). `owner` keeps the bytes alive and unchanged for as long
  // as any copy of the bitmap lives. nullopt as for `fromPixels`.
  static std::optional<Bitmap> sharingOpaquePixels(int width, int height, std::size_t bytesPerRow,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::shared_ptr<const void> owner);

  int pixelWidth() const;
  int pixelHeight() const;
  // No pixel lets what lies under it show: the image has no alpha.
  bool isOpaque() const;
  // Transparent black outside the image.
  Pixel pixel(int x, int y) const;
  // The pixels as they lie in memory, for a host that shows them without a
  // copy; they live as long as a copy of the bitmap. The fourth byte of an
  // opaque bitmap's pixel is not alpha: it may hold anything.
  PixelRows pixelRows() const;

  struct Impl;

 private:
  friend class Painter;
  explicit Bitmap(std::shared_ptr<const Impl> impl);

  std::shared_ptr<const Impl> impl_;
};

}  // namespace platform::ui
