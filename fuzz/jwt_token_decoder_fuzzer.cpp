// The SDK token, any text an integrator might pass. Decoding fails with the
// decoder's own errors, or gives claims that read back the same once written,
// from a token whose signature (sent verbatim as the bearer) is base64 text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Core/foundation/jwt_token_decoder.h"
#include "fuzz/fuzz_support.h"
#include "platform/coding/coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token = fuzz::asText(data, size);
  core::JWTToken claims;
  try {
    claims = core::JWTTokenDecoder::decode(token);
  } catch (const core::JWTTokenDecoder::JWTError&) {
    return 0;
  } catch (const platform::DecodingError&) {
    return 0;
  }

  const std::string_view header = token.substr(0, token.find('.'));
  const std::string_view signature = token.substr(token.rfind('.') + 1);
  fuzz::require(signature.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789-_+/=") == std::string_view::npos,
                "an accepted token's signature holds only base64 characters");

  const std::string body =
      platform::Data::fromString(platform::JSONEncoder().encodeToString(claims))
          .base64EncodedString();
  const std::string rewritten = std::string(header) + "." + body + "." + std::string(signature);
  fuzz::require(core::JWTTokenDecoder::decode(rewritten) == claims,
                "written claims read back the same");
  return 0;
}
