#include "Core/foundation/jwt_token_decoder.h"

#include <algorithm>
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

// The signature is the service's to check; the kit only makes sure it is
// base64url, since the token travels whole in a header.
bool isBase64URL(std::string_view segment) {
  std::size_t padding = 0;
  while (padding < 2 && padding < segment.size() && segment[segment.size() - 1 - padding] == '=') {
    ++padding;
  }
  segment.remove_suffix(padding);
  return std::all_of(segment.begin(), segment.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

// The same error without anything read from the body: no parser message (it
// quotes the text around the fault, a customer user hash included) and, for
// corrupted data, no description (it may quote a value).
[[noreturn]] void throwWithoutBodyText(const platform::DecodingError& error) {
  using Kind = platform::DecodingError::Kind;
  platform::CodingErrorContext context = error.context();
  context.underlyingError = nullptr;
  switch (error.kind()) {
    case Kind::typeMismatch:
      throw platform::DecodingError::typeMismatch(error.expectedType(), std::move(context));
    case Kind::valueNotFound:
      throw platform::DecodingError::valueNotFound(error.expectedType(), std::move(context));
    case Kind::keyNotFound:
      throw platform::DecodingError::keyNotFound(*error.key(), std::move(context));
    case Kind::dataCorrupted:
      break;
  }
  context.debugDescription = "The token's claims are not readable JSON.";
  throw platform::DecodingError::dataCorrupted(std::move(context));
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
  if (parts.size() != 3 || !isBase64URL(parts[2])) throw JWTError(JWTError::Code::invalidToken);

  const auto header = decodeSegment(parts[0]);
  if (!header) throw JWTError(JWTError::Code::invalidToken);
  try {
    (void)platform::JSONDecoder().decode<JWTHeader>(*header);
  } catch (const platform::DecodingError&) {
    throw JWTError(JWTError::Code::invalidToken);
  }

  const auto body = decodeSegment(parts[1]);
  if (!body) throw JWTError(JWTError::Code::base64DecodingFailed);

  // Only an object carries claims.
  std::optional<JWTToken> claims;
  try {
    platform::JSONDecoder().withRoot(body->toString(), [&](const platform::Decoder& root) {
      try {
        (void)root.containerWithoutKeyConversion();
      } catch (const platform::DecodingError&) {
        throw JWTError(JWTError::Code::unexpectedJSONFormat);
      }
      claims.emplace(root.decode<JWTToken>());
    });
  } catch (const platform::DecodingError& error) {
    throwWithoutBodyText(error);
  }
  return std::move(*claims);
}

}  // namespace core
