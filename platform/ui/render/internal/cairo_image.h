#pragma once
// The Cairo side of bitmaps and painter surfaces: both are ARGB32 image
// surfaces, read back as un-premultiplied pixels.

#include <cairo.h>

#include <memory>

#include "platform/ui/render/bitmap.h"

namespace platform::ui {

struct Bitmap::Impl {
  // Always ARGB32.
  cairo_surface_t* surface = nullptr;

  explicit Impl(cairo_surface_t* surface) : surface(surface) {}
  ~Impl() { cairo_surface_destroy(surface); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

namespace internal {

// Transparent black outside the surface. The surface must be flushed.
Pixel readPixel(cairo_surface_t* surface, int x, int y);

}  // namespace internal
}  // namespace platform::ui
