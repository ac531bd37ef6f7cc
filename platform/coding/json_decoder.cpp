/*
 * Parses the text, then runs the callback on a decoder at its root; the parsed tree and options
 * are locals that end with the call.
 */
#include "platform/coding/json_decoder.h"

#include <nlohmann/json.hpp>

#include "platform/coding/json_parser.h"

namespace platform {

void JSONDecoder::withRoot(std::string_view json,
                           const std::function<void(const Decoder&)>& body) const {
  const JsonValue root = parseJSON(json);
  const DecodingOptions options{keyDecodingStrategy, dateDecodingStrategy};
  body(Decoder(root, CodingPath(), options));
}

}  // namespace platform
