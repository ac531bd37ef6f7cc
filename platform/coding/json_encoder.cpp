/*
 * Runs the callback on a fresh document, whose state adds node 0 as the root, then writes that
 * document as text.
 */
#include "platform/coding/json_encoder.h"

#include "platform/coding/encoding_state.h"

namespace platform {

std::string JSONEncoder::run(const std::function<void(Encoder&)>& body,
                             std::string_view typeName) const {
  const EncodingOptions options{keyEncodingStrategy, dateEncodingStrategy, outputFormatting};
  detail::EncodingState state(options);
  Encoder root(state, 0, CodingPath());
  body(root);
  // Only an untouched root fails here; an `empty` node further down is written as {}.
  if (state.nodes[0].kind == detail::Node::Kind::empty) {
    throw EncodingError::invalidValue(
        std::string(typeName),
        {CodingPath(), "Top-level " + std::string(typeName) + " did not encode any values.", {}});
  }
  return detail::writeJson(state, 0, outputFormatting);
}

}  // namespace platform
