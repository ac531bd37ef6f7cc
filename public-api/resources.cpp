/*
 * Reads and writes a theme's media maps and font list, treating each group as independent of the
 * others. Reading is lenient about absent groups, while writing spells out each one, so an object
 * read from {} is written back with five empty members.
 */
#include "public-api/resources.h"

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"

namespace portica {

Resources Resources::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  Resources result;
  // The fallback applies per group: icons may be missing while images are still read as given.
  result.icons = object.decodeIfPresent<decltype(icons)>("icons").value_or(decltype(icons){});
  result.images = object.decodeIfPresent<decltype(images)>("images").value_or(decltype(images){});
  result.videos = object.decodeIfPresent<decltype(videos)>("videos").value_or(decltype(videos){});
  result.animations =
      object.decodeIfPresent<decltype(animations)>("animations").value_or(decltype(animations){});
  result.fonts = object.decodeIfPresent<decltype(fonts)>("fonts").value_or(decltype(fonts){});
  return result;
}

void Resources::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("icons", icons);
  object.encode("images", images);
  object.encode("videos", videos);
  object.encode("animations", animations);
  object.encode("fonts", fonts);
}

}  // namespace portica
