/*
 * Checks text for well-formed UTF-8, writes untyped values as sorted JSON, measures data and
 * computes keyed digests. The digest keyed by text runs the UTF-8 check first, then goes through
 * the Base64 form, which encodes the raw digest. Nothing here holds state, so calls can come in
 * any order.
 */
#include "Core/network/json_utilities.h"

#include "platform/crypto/crypto.h"

namespace core {

std::size_t firstInvalidUTF8Byte(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is reported at its lead byte, and the loop below
    // stays within the text.
    if (i + length > text.size()) return i;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach.
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

bool isValidUTF8(std::string_view text) {
  return firstInvalidUTF8Byte(text) == std::string_view::npos;
}

platform::Data sortedKeysData(const UntypedValue& object) {
  return JSONSerialization::data(object, JSONSerialization::WritingOptions::sortedKeys);
}

int sizeInKB(const platform::Data& data) {
  // The cast drops the fraction: 1023 bytes give 0, 1535 give 1.
  return static_cast<int>(static_cast<double>(data.size()) * (1.0 / 1024.0));
}

platform::Data sha256(const platform::Data& data, const platform::Data& secretKey) {
  return platform::crypto::hmacSha256(data, secretKey);
}

std::string sha256Base64(const platform::Data& data, const platform::Data& secretKey) {
  return sha256(data, secretKey).base64EncodedString();
}

std::string sha256(const platform::Data& data, std::string_view secretKey) {
  if (!isValidUTF8(secretKey)) return {};
  return sha256Base64(data, platform::Data::fromString(secretKey));
}

}  // namespace core
