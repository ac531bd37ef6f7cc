#pragma once
// Turns a JavaScript value the engine hands over (a message body, a script's
// result) into a ScriptValue, refusing what JSON cannot hold.

#include <jsc/jsc.h>

#include <string>
#include <variant>

#include "platform/web/script_value.h"

namespace platform::detail {

// The value, or why it was refused.
std::variant<ScriptValue, std::string> convertPageValue(JSCValue* value);

}  // namespace platform::detail
