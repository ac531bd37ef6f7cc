#include "platform/coding/json_decoder.h"

#include <nlohmann/json.hpp>

namespace platform {

void JSONDecoder::withRoot(std::string_view json,
                           const std::function<void(const Decoder&)>& body) const {
  JsonValue root;
  try {
    // Strict: no comments, no trailing commas; invalid UTF-8 is a parse error.
    root = JsonValue::parse(json.begin(), json.end());
  } catch (const nlohmann::json::exception&) {
    throw DecodingError::dataCorrupted(
        {CodingPath(), "The given data was not valid JSON.", std::current_exception()});
  }
  const DecodingOptions options{keyDecodingStrategy, dateDecodingStrategy};
  body(Decoder(root, CodingPath(), options));
}

}  // namespace platform
