/*
 * Converts a document side between its variant and an object whose single member name tells which
 * side it is. The factories build the matching alternative, and decoding ends in them.
 */
#include "public-api/document_side.h"

#include <array>
#include <string_view>

#include "platform/coding/coding.h"

namespace portica {

DocumentSide DocumentSide::front(platform::UUID id, std::optional<platform::UUID> videoId) {
  return DocumentSide{Front{id, videoId}};
}

DocumentSide DocumentSide::back(platform::UUID id, std::optional<platform::UUID> videoId) {
  return DocumentSide{Back{id, videoId}};
}

void DocumentSide::encode(platform::Encoder& encoder) const {
  std::visit(
      [&](const auto& side) {
        // The lambda is instantiated once per alternative, so the type comparison yields the name.
        // One body serves both because Front and Back have the same fields.
        const bool isFront = std::is_same_v<std::decay_t<decltype(side)>, Front>;
        auto values = platform::encodeSingleKeyObject(encoder, isFront ? "front" : "back");
        values.encode("id", side.id);
        values.encodeIfPresent("videoId", side.videoId);
      },
      value);
}

DocumentSide DocumentSide::decode(const platform::Decoder& decoder) {
  static constexpr std::array<std::string_view, 2> names{"front", "back"};
  const auto object = platform::decodeSingleKeyObject(decoder, names, "DocumentSide");
  auto id = object.values.decode<platform::UUID>("id");
  auto videoId = object.values.decodeIfPresent<platform::UUID>("videoId");
  // A name other than "front" counts as back, so a name added to the list above needs its own
  // branch here.
  if (object.caseName == "front") return front(id, videoId);
  return back(id, videoId);
}

}  // namespace portica
