/*
 * Builds, names and serialises the choice between a hosted module and an external address. The
 * variant's active alternative decides which members are written, and the "type" text decides
 * which alternative is rebuilt on reading.
 */
#include "public-api/module.h"

#include <optional>
#include <utility>

#include "platform/coding/coding.h"

namespace portica {

Module Module::hosted(std::string module, std::string version) {
  return Module{Hosted{std::move(module), std::move(version)}};
}

Module Module::external(std::string url) {
  return Module{External{std::move(url)}};
}

const std::string& Module::name() const {
  if (const auto* hosted = std::get_if<Hosted>(&value)) return hosted->module;
  // With two alternatives, not hosted means external; a third one would make this throw
  // std::bad_variant_access.
  return std::get<External>(value).url;
}

void Module::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  if (const auto* hosted = std::get_if<Hosted>(&value)) {
    object.encode("type", "hosted");
    object.encode("module", hosted->module);
    object.encode("version", hosted->version);
  } else {
    object.encode("type", "external");
    object.encode("url", std::get<External>(value).url);
  }
}

Module Module::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  const auto type = object.decode<std::string>("type");
  if (type == "hosted") {
    auto module = object.decode<std::string>("module");
    auto version = object.decodeIfPresent<std::string>("version").value_or("1");
    return hosted(std::move(module), std::move(version));
  }
  if (type == "external") return external(object.decode<std::string>("url"));
  // An unknown type is rejected, with "type" appended to the path so that the error points at the
  // member and not at the object around it.
  throw platform::DecodingError::dataCorrupted(
      {object.codingPath().appending(platform::CodingKey{"type", std::nullopt}),
       "Unknown type: " + type, nullptr});
}

}  // namespace portica
