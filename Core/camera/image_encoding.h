#pragma once
// Photos as JPEG files that fit an upload limit and say where they come
// from, and the two ways to resize an image.

#include <map>
#include <optional>
#include <string>

#include "platform/coding/data.h"
#include "platform/media/geometry.h"
#include "platform/media/image_metadata.h"
#include "platform/media/ui_image.h"

namespace core {

// At most maxByteSize bytes of JPEG at the quality, with the pairs and
// "sdkVersion" (the pairs' own "sdkVersion" replaced) as a JSON object in the
// EXIF user comment and the image's orientation as the TIFF orientation.
// The size is found at full quality on smaller and smaller copies, as
// jpegData(image, maxByteSize, 1) does; a copy whose final encoding is still
// too large gives way to a smaller one. Nothing when no copy of at least 10
// points a side fits, or the encoder fails.
std::optional<platform::Data> jpegData(const platform::UIImage& image, int maxByteSize,
                                       double compressionQuality,
                                       const std::map<std::string, std::string>& additionalMetadata,
                                       const std::string& sdkVersion);

// The first JPEG at the quality of the image, or of a copy three quarters
// the size of the one before (drawn with resizedFor), that has at most
// maxByteSize bytes; nothing when the next copy would have a side under 10
// points.
std::optional<platform::Data> jpegData(const platform::UIImage& image, int maxByteSize,
                                       double compressionQuality);

// The image drawn into a canvas of the size at the scale, as JPEG; nothing
// for a size or scale that gives no pixels.
std::optional<platform::Data> jpegData(const platform::UIImage& image, double compressionQuality,
                                       platform::Size size, double scale);

// The image drawn upright at the size, at the screen's scale; nothing for a
// size that gives no pixels.
std::optional<platform::UIImage> resizedFor(const platform::UIImage& image, platform::Size size);

// The image as shown, scaled (up or down) so that its longer side is the
// longer side of the target, drawn opaque at scale 1; nothing for an empty
// image or a target without a positive side.
std::optional<platform::UIImage> resizedToFit(const platform::UIImage& image, platform::Size size);

// The metadata of the first image in the bytes; nothing when they are no
// image or it has none.
std::optional<platform::ImageMetadata> getMetadata(const platform::Data& data);

}  // namespace core
