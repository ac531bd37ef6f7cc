#pragma once
// A themable media item: where it is found and what it shows.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/resource.h"
#include "public-api/resource_location.h"

namespace portica {

struct Media {
  ResourceLocation location;
  std::optional<std::string> contentDescription;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("location", &Media::location),
                      platform::field("contentDescription", &Media::contentDescription)};
  }
};

template <>
inline constexpr bool isResource<Media> = true;

}  // namespace portica
