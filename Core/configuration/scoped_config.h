#pragma once
// Configuration that depends on the situation a module runs in. The
// configuration is a JSON object; each configuration type owns one top-level
// key (its root), whose section holds the type's keys and, under
// "scoped_configs", a list of overrides:
//
//   {"nfc": {"enabled": true,
//            "scoped_configs": [{"scope": {"document_type": ["passport", "id"]},
//                                "config": {"enabled": false}}]}}
//
// A caller passes a scope value; its point is the JSON object it encodes to,
// keys in snake case. An entry applies when every member of its "scope"
// matches the point (one value, or a list of which any one may match; an
// empty scope matches every point); applying entries are merged over the
// section in list order.

#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "Core/configuration/scoped_config_error.h"
#include "Core/foundation/defaultable.h"
#include "Core/foundation/json.h"
#include "platform/coding/data.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

// A type read from a scoped configuration: decodable, with a default and its
// root.
template <class T>
concept ScopedConfigurable = Defaultable<T> && requires {
  { T::configRoot } -> std::convertible_to<std::string_view>;
  { platform::JSONDecoder().decode<T>(std::string_view()) } -> std::same_as<T>;
};

// A scope value as resolution sees it: its point (none when it does not
// encode to an object) and its printed form.
struct ScopePoint {
  std::optional<JSON::Object> point;
  std::string printed;

  // Encodes the value with snake-case keys.
  template <class Scope>
  static ScopePoint of(const Scope& scope) {
    platform::JSONEncoder encoder;
    encoder.keyEncodingStrategy = platform::KeyEncodingStrategy::convertToSnakeCase;
    encoder.outputFormatting = platform::OutputFormatting::sortedKeys;
    try {
      return from(encoder.encode(scope));
    } catch (const platform::EncodingError& error) {
      return ScopePoint{std::nullopt, std::string("unencodable scope: ") + error.what()};
    }
  }
  static ScopePoint from(const platform::Data& encoded);
};

class ScopedConfig {
 public:
  // An object; anything else is taken as the empty object.
  explicit ScopedConfig(JSON config = JSON::emptyObject());
  // Fails with the reader's error when the data is not JSON and with
  // invalidJSONData when it is JSON but not an object.
  static ScopedConfig fromData(const platform::Data& data);

  // The kit's "default-scoped-config.json", read once per process. A
  // resource that cannot be read, or is not a JSON object, gives {}; a kit
  // without the resource stops the process.
  static const ScopedConfig& defaultValue();

  const JSON& config() const { return config_; }

  // This configuration with `other` deep-merged over it: objects merge by
  // member, other values replace, and at every depth the "scoped_configs"
  // lists of both accumulate (this one's entries first).
  ScopedConfig merging(const ScopedConfig& other) const;

  // The section under `root` with the entries that match the point merged
  // over it. Fails with invalidPoint or invalidInput.
  JSON resolvedSection(std::string_view root, const ScopePoint& scope) const;

  // The section read as T, its keys in snake case or as the field names.
  // Fails with invalidPoint, invalidInput or the decoder's error.
  template <class T, class Scope>
  T resolve(std::string_view root, const Scope& scope) const {
    return decodeSection<T>(resolvedSection(root, ScopePoint::of(scope)));
  }

  template <class T>
  static T decodeSection(const JSON& section) {
    platform::JSONDecoder decoder;
    decoder.keyDecodingStrategy = platform::KeyDecodingStrategy::convertFromSnakeCase;
    return decoder.decode<T>(platform::JSONEncoder().encode(section));
  }

 private:
  JSON config_;
};

// The deep merge of `added` over `base` described at ScopedConfig::merging.
JSON mergingScoped(const JSON& base, const JSON& added);

}  // namespace core
