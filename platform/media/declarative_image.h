#pragma once
// Images of the media layer in declarative trees: a UIImage becomes the
// pixels a tree's Image paints, turned as its orientation says.

#include <optional>

#include "platform/media/ui_image.h"
#include "platform/ui/image.h"
#include "platform/ui/render/bitmap.h"

namespace platform {

// The image's pixels as shown (orientation up); nullopt for an empty image.
std::optional<ui::Bitmap> declarativeBitmap(const UIImage& image);
// An Image of those pixels at the image's scale, so it keeps its size in
// points; nullopt for an empty image.
std::optional<ui::Image> declarativeImage(const UIImage& image);

}  // namespace platform
