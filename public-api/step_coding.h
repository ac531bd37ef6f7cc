#pragma once
// The JSON form shared by every public step kind:
//   {"type": <module name>, "options": {...}, "key": <key>}
// The module's version is never written. On reading, "type" is required and
// becomes a hosted module of that name with version "1" (whatever the step's
// kind), a missing "key" takes the "type" text and missing "options" take the
// kind's defaults.

#include <optional>
#include <string>
#include <utility>

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "public-api/module.h"

namespace portica::detail {

template <class Options>
struct DecodedStep {
  Module module;
  std::string key;
  Options options;
};

template <class Options>
void encodeStep(platform::Encoder& encoder, const Module& module, const Options& options,
                const std::string& key) {
  auto object = encoder.container();
  object.encode("type", module.name());
  object.encode("options", options);
  object.encode("key", key);
}

template <class Options>
DecodedStep<Options> decodeStep(const platform::Decoder& decoder, Options defaults) {
  const auto object = decoder.container();
  auto type = object.decode<std::string>("type");
  auto key = object.decodeIfPresent<std::string>("key").value_or(type);
  auto options = object.decodeIfPresent<Options>("options");
  return {Module::hosted(std::move(type), "1"), std::move(key),
          options ? std::move(*options) : std::move(defaults)};
}

}  // namespace portica::detail
