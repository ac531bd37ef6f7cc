#pragma once
// One captured side of a document: its image and, when the side was also
// filmed, its video. In JSON an object with one member named by the side:
//   {"front": {"id": ..., "videoId": ...}}

#include <optional>
#include <variant>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/uuid.h"

namespace portica {

struct DocumentSide {
  struct Front {
    platform::UUID id;
    std::optional<platform::UUID> videoId;
  };
  struct Back {
    platform::UUID id;
    std::optional<platform::UUID> videoId;
  };

  std::variant<Front, Back> value;

  static DocumentSide front(platform::UUID id, std::optional<platform::UUID> videoId);
  static DocumentSide back(platform::UUID id, std::optional<platform::UUID> videoId);

  void encode(platform::Encoder& encoder) const;
  static DocumentSide decode(const platform::Decoder& decoder);
};

}  // namespace portica
