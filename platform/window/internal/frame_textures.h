#pragma once
// Images handed to GTK as textures over their own memory: the renderer
// uploads the pixels where they lie, nothing copies them first. The frames
// of moving pictures shown under the window's image keep their textures
// while they are shown, so a frame shown again is not uploaded again.

#include <gtk/gtk.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/render/bitmap.h"
#include "platform/ui/render/pixel.h"

namespace platform::window::detail {

// A texture of premultiplied BGRA rows (of a part of a larger image, too)
// that keeps `owner` (what keeps the rows alive and unchanged) until GTK
// lets go of the pixels.
template <typename Owner>
GdkTexture* textureOver(Owner owner, ui::PixelRows rows, int width, int height) {
  auto* held = new Owner(std::move(owner));
  // The last row ends with the part's last pixel.
  GBytes* bytes = g_bytes_new_with_free_func(
      rows.data,
      static_cast<gsize>(rows.stride) * static_cast<gsize>(height - 1) +
          static_cast<gsize>(width) * 4,
      [](gpointer kept) { delete static_cast<Owner*>(kept); }, held);
  GdkTexture* texture = gdk_memory_texture_new(width, height, GDK_MEMORY_DEFAULT, bytes,
                                               static_cast<gsize>(rows.stride));
  g_bytes_unref(bytes);
  return texture;
}

class FrameTextures {
 public:
  FrameTextures() = default;
  ~FrameTextures();
  FrameTextures(const FrameTextures&) = delete;
  FrameTextures& operator=(const FrameTextures&) = delete;

  // The texture of `frame` for the drawing being made; the same one as last
  // time for the same frame.
  GdkTexture* texture(const ui::Bitmap& frame);
  // The drawing is made: textures of frames it did not show go.
  void shown();

 private:
  struct Shown {
    ui::Bitmap frame;
    GdkTexture* texture;
  };
  std::vector<Shown> last_;
  std::vector<Shown> next_;
};

}  // namespace platform::window::detail
