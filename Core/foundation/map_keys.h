#pragma once
// Key mapping of untyped maps.

#include <functional>
#include <string>

#include "Core/foundation/untyped_value.h"

namespace core {

// Every key replaced by `transform(key)`, in nested maps too; maps inside
// arrays keep their keys. When two keys map to the same new key only the
// first in the map's order stays.
UntypedMap mapKeys(const UntypedMap& map,
                   const std::function<std::string(const std::string&)>& transform);

}  // namespace core
