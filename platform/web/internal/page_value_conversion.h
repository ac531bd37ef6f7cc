#pragma once
// Turns a JavaScript value the engine hands over (a message body, a script's
// result) into a ScriptValue, refusing what JSON cannot hold.

#include <jsc/jsc.h>

#include <optional>
#include <string>

#include "platform/web/script_value.h"

namespace platform::detail {

// The value; nothing when it is refused, with the reason.
std::optional<ScriptValue> convertPageValue(JSCValue* value, std::string& reason);

}  // namespace platform::detail
