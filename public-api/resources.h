#pragma once
// The themable media and custom fonts of a theme.

#include <map>
#include <vector>

#include "platform/coding/coding_fwd.h"
#include "public-api/media.h"
#include "public-api/resource_tokens.h"
#include "public-api/sdk_font.h"

namespace portica {

struct Resources {
  std::map<IconTokens, Media> icons;
  std::map<ImageTokens, Media> images;
  std::map<VideoTokens, Media> videos;
  std::map<AnimationTokens, Media> animations;
  std::vector<SdkFont> fonts;

  // Every member is optional on reading (missing or null gives an empty map
  // or list); names that are no token are dropped. All five are written.
  static Resources decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;
};

}  // namespace portica
