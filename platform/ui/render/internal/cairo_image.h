#pragma once
// The Cairo side of bitmaps and painter surfaces: ARGB32 image surfaces (or
// RGB24 over opaque pixels a bitmap shares), read back as un-premultiplied
// pixels.

#include <cairo.h>

#include <memory>
#include <utility>

#include "platform/ui/render/bitmap.h"

namespace platform::ui {

struct Bitmap::Impl {
  // ARGB32, or RGB24 over shared pixels.
  cairo_surface_t* surface = nullptr;
  // What keeps shared pixels alive; goes after the surface.
  std::shared_ptr<const void> owner;

  explicit Impl(cairo_surface_t* surface, std::shared_ptr<const void> owner = nullptr)
      : surface(surface), owner(std::move(owner)) {}
  ~Impl() { cairo_surface_destroy(surface); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

namespace internal {

// Transparent black outside the surface. The surface must be flushed.
Pixel readPixel(cairo_surface_t* surface, int x, int y);

}  // namespace internal
}  // namespace platform::ui
