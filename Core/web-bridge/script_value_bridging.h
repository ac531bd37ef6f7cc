#pragma once
// A page's value, as the web engine hands it over, as the kit's untyped
// value, as the platform's bridge gives it: booleans become the boolean
// number singletons (kept apart from 1 and 0), whole numbers integer number
// objects; dates arrived as text already. Packed numbers stay packed.

#include "Core/foundation/untyped_value.h"
#include "platform/web/script_value.h"

namespace core {

// Takes the value whole so that large strings and arrays are moved.
UntypedValue untypedValue(platform::ScriptValue value);

}  // namespace core
