#include "platform/window/internal/frame_textures.h"

#include <algorithm>
#include <cstdint>

namespace platform::window::detail {
namespace {

// An opaque bitmap's fourth byte is no alpha; GTK 4.8 has no format that
// skips it, so these (shared video frames) go as a copy with it set.
GdkTexture* opaqueCopy(const ui::Bitmap& frame) {
  const auto rows = frame.pixelRows();
  const int width = frame.pixelWidth();
  const int height = frame.pixelHeight();
  const auto stride = static_cast<std::size_t>(width) * 4;
  auto* copy = static_cast<std::uint8_t*>(g_malloc(stride * static_cast<std::size_t>(height)));
  for (int y = 0; y < height; ++y) {
    const auto* source = rows.data + static_cast<std::ptrdiff_t>(y) * rows.stride;
    auto* target = copy + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(stride);
    for (std::size_t x = 0; x < stride; x += 4) {
      std::copy_n(source + x, 3, target + x);
      target[x + 3] = 0xFF;
    }
  }
  GBytes* bytes = g_bytes_new_take(copy, stride * static_cast<std::size_t>(height));
  GdkTexture* texture = gdk_memory_texture_new(width, height, GDK_MEMORY_DEFAULT, bytes, stride);
  g_bytes_unref(bytes);
  return texture;
}

GdkTexture* makeTexture(const ui::Bitmap& frame) {
  if (frame.isOpaque()) return opaqueCopy(frame);
  return textureOver(frame, frame.pixelRows(), frame.pixelWidth(), frame.pixelHeight());
}

}  // namespace

FrameTextures::~FrameTextures() {
  for (auto& shown : last_) g_object_unref(shown.texture);
  for (auto& shown : next_) g_object_unref(shown.texture);
}

GdkTexture* FrameTextures::texture(const ui::Bitmap& frame) {
  // Copies of a bitmap share its pixels: the same pixels, the same frame.
  const auto* pixels = frame.pixelRows().data;
  const auto same = [&](const Shown& shown) { return shown.frame.pixelRows().data == pixels; };
  if (auto it = std::find_if(next_.begin(), next_.end(), same); it != next_.end())
    return it->texture;
  if (auto it = std::find_if(last_.begin(), last_.end(), same); it != last_.end()) {
    next_.push_back(*it);
    last_.erase(it);
    return next_.back().texture;
  }
  next_.push_back({frame, makeTexture(frame)});
  return next_.back().texture;
}

void FrameTextures::shown() {
  for (auto& shown : last_) g_object_unref(shown.texture);
  last_ = std::move(next_);
  next_.clear();
}

}  // namespace platform::window::detail
