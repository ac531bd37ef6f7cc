/*
 * Rebuilds an untyped map under new keys, recursing where a value is itself a map and carrying
 * other values over as they stand.
 */
#include "Core/foundation/map_keys.h"

namespace core {

UntypedMap mapKeys(const UntypedMap& map,
                   const std::function<std::string(const std::string&)>& transform) {
  UntypedMap result;
  for (const auto& [key, value] : map) {
    if (const auto* nested = value.get<UntypedMap>()) {
      result.emplace(transform(key), mapKeys(*nested, transform));
    } else {
      result.emplace(transform(key), value);
    }
  }
  return result;
}

}  // namespace core
