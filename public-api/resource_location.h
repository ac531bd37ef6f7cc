#pragma once
// Where a themable media item or font source is found: a file on the device
// or an address to fetch it from.

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace portica {

struct ResourceLocation {
  // The case as written under "type".
  enum class TokenType { local, remote };

  struct Local {
    std::string uri;
    bool operator==(const Local&) const = default;
  };
  struct Remote {
    std::string uri;
    bool operator==(const Remote&) const = default;
  };

  std::variant<Local, Remote> value;

  static ResourceLocation local(std::string uri) { return {Local{std::move(uri)}}; }
  static ResourceLocation remote(std::string uri) { return {Remote{std::move(uri)}}; }

  TokenType type() const;
  const std::string& uri() const;

  bool operator==(const ResourceLocation&) const = default;

  // {"type": "local" | "remote", "uri": text}
  static ResourceLocation decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;
};

#define PORTICA_RESOURCE_LOCATION_TOKEN_TYPE_CASES(X) X(local) X(remote)
PLATFORM_RAW_VALUES(ResourceLocation::TokenType, PORTICA_RESOURCE_LOCATION_TOKEN_TYPE_CASES)

// The same two kinds as a public enumeration of its own.
#define PORTICA_RESOURCE_LOCATION_TYPE_CASES(X) X(local) X(remote)
enum class ResourceLocationType { PORTICA_RESOURCE_LOCATION_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ResourceLocationType, PORTICA_RESOURCE_LOCATION_TYPE_CASES)

}  // namespace portica

template <>
struct std::hash<portica::ResourceLocation> {
  std::size_t operator()(const portica::ResourceLocation& location) const noexcept;
};
