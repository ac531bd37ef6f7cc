/*
 * Resolves, serialises and hashes a location that is either local or remote. Both kinds hold a
 * single uri, so the kind is kept by the variant's alternative and appears in JSON as "type".
 */
#include "public-api/resource_location.h"

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "public-api/hash_combine.h"

namespace portica {

ResourceLocation::TokenType ResourceLocation::type() const {
  return std::holds_alternative<Local>(value) ? TokenType::local : TokenType::remote;
}

const std::string& ResourceLocation::uri() const {
  // The explicit reference return type matters: without it the lambda would return a copy, and the
  // caller a dangling reference.
  return std::visit([](const auto& location) -> const std::string& { return location.uri; }, value);
}

ResourceLocation ResourceLocation::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  const auto type = object.decode<TokenType>("type");
  auto uri = object.decode<std::string>("uri");
  return type == TokenType::local ? local(std::move(uri)) : remote(std::move(uri));
}

void ResourceLocation::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", type());
  object.encode("uri", uri());
}

}  // namespace portica

std::size_t std::hash<portica::ResourceLocation>::operator()(
    const portica::ResourceLocation& location) const noexcept {
  std::size_t seed = 0;
  // Mixing in the kind keeps a local and a remote location with the same uri, which compare
  // unequal, from hashing alike by design.
  portica::hashCombine(seed, location.type());
  portica::hashCombine(seed, location.uri());
  return seed;
}
