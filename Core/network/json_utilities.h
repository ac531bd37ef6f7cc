#pragma once
// Small JSON and data helpers used across the kit.

#include <optional>
#include <string>
#include <string_view>

#include "Core/foundation/untyped_value.h"
#include "Core/network/json_serialization.h"
#include "platform/coding/coding_error.h"
#include "platform/coding/data.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

bool isValidUTF8(std::string_view text);
// The offset of the first sequence that is not UTF-8; npos for UTF-8 text.
std::size_t firstInvalidUTF8Byte(std::string_view text);

// Decodes T from an untyped document (written as JSON first).
template <class T>
T jsonDecode(const UntypedValue& object, platform::KeyDecodingStrategy keyDecodingStrategy) {
  platform::JSONDecoder decoder;
  decoder.keyDecodingStrategy = keyDecodingStrategy;
  return decoder.decode<T>(JSONSerialization::data(object));
}

// Decodes T from JSON bytes, which must parse as a JSON object or array.
template <class T>
T jsonDecode(const platform::Data& data, platform::KeyDecodingStrategy keyDecodingStrategy) {
  return jsonDecode<T>(JSONSerialization::jsonObject(data), keyDecodingStrategy);
}

// Decodes T from JSON text with keys converted from snake case. The error
// for text that is not UTF-8 names where it fails, never the text: tokens
// and personal data pass through here.
template <class T>
T jsonDecode(std::string_view text) {
  if (const auto invalid = firstInvalidUTF8Byte(text); invalid != std::string_view::npos) {
    throw platform::DecodingError::dataCorrupted(
        {{}, "Invalid UTF-8 json at byte " + std::to_string(invalid) + ".", nullptr});
  }
  return jsonDecode<T>(platform::Data::fromString(text),
                       platform::KeyDecodingStrategy::convertFromSnakeCase);
}

template <class T>
platform::Data jsonEncode(const T& value, platform::KeyEncodingStrategy keyEncodingStrategy,
                          platform::OutputFormatting outputFormatting) {
  platform::JSONEncoder encoder;
  encoder.keyEncodingStrategy = keyEncodingStrategy;
  encoder.outputFormatting = outputFormatting;
  return encoder.encode(value);
}

// The value as an untyped map; absent when it is not written as an object.
template <class T>
std::optional<UntypedMap> jsonObject(const T& value,
                                     platform::KeyEncodingStrategy keyEncodingStrategy,
                                     platform::OutputFormatting outputFormatting) {
  const UntypedValue object =
      JSONSerialization::jsonObject(jsonEncode(value, keyEncodingStrategy, outputFormatting));
  if (const auto* map = object.get<UntypedMap>()) return *map;
  return std::nullopt;
}

// Compact JSON with every object's keys sorted.
platform::Data sortedKeysData(const UntypedValue& object);

// The size in whole kilobytes, rounded down.
int sizeInKB(const platform::Data& data);

// HMAC-SHA256 of `data` under `secretKey`.
platform::Data sha256(const platform::Data& data, const platform::Data& secretKey);
// The same digest in standard Base64.
std::string sha256Base64(const platform::Data& data, const platform::Data& secretKey);
// Keyed by the UTF-8 bytes of a text; empty when the key is not UTF-8.
std::string sha256(const platform::Data& data, std::string_view secretKey);

}  // namespace core
