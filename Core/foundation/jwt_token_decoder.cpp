#include "Core/foundation/jwt_token_decoder.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/coding/data.h"
#include "platform/coding/json_decoder.h"

namespace core {

namespace {

struct JWTHeader {
  std::string alg;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("alg", &JWTHeader::alg)};
  }
};

std::vector<std::string_view> splitAtDots(std::string_view token) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = token.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(token.substr(start));
      return parts;
    }
    parts.push_back(token.substr(start, dot - start));
    start = dot + 1;
  }
}

// Segments are base64url without padding: restore the standard alphabet and
// the padding, then decode strictly.
std::optional<platform::Data> decodeSegment(std::string_view segment) {
  std::string text(segment);
  for (auto& c : text) {
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  text.append((text.size() + 3) / 4 * 4 - text.size(), '=');
  return platform::Data::fromBase64(text);
}

}  // namespace

const char* JWTTokenDecoder::JWTError::what() const noexcept {
  switch (code_) {
    case Code::base64DecodingFailed:
      return "base64DecodingFailed";
    case Code::unexpectedJSONFormat:
      return "unexpectedJSONFormat";
    case Code::invalidToken:
      return "invalidToken";
  }
  return "JWTError";
}

JWTToken JWTTokenDecoder::decode(std::string_view token) {
  const auto parts = splitAtDots(token);
  if (parts.size() != 3) throw JWTError(JWTError::Code::invalidToken);

  const auto header = decodeSegment(parts[0]);
  if (!header) throw JWTError(JWTError::Code::invalidToken);
  try {
    (void)platform::JSONDecoder().decode<JWTHeader>(*header);
  } catch (const platform::DecodingError&) {
    throw JWTError(JWTError::Code::invalidToken);
  }

  const auto body = decodeSegment(parts[1]);
  if (!body) throw JWTError(JWTError::Code::base64DecodingFailed);

  // Parse errors pass on unchanged; only an object carries claims.
  std::optional<JWTToken> claims;
  platform::JSONDecoder().withRoot(body->toString(), [&](const platform::Decoder& root) {
    try {
      (void)root.containerWithoutKeyConversion();
    } catch (const platform::DecodingError&) {
      throw JWTError(JWTError::Code::unexpectedJSONFormat);
    }
    claims.emplace(root.decode<JWTToken>());
  });
  return std::move(*claims);
}

}  // namespace core
