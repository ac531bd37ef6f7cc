#pragma once
// Turns a JavaScript value the engine hands over (a message body, a script's
// result) into a ScriptValue, refusing what JSON cannot hold.

#include <jsc/jsc.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/script_value.h"

namespace platform::detail {

// The value; nothing when it is refused, with the kind of refusal.
std::optional<ScriptValue> convertPageValue(JSCValue* value, ScriptValueRefusal& refusal);

// Whether the value is a plain object: what converts to an Object.
bool isPlainPageObject(JSCValue* value);
// The plain object's own member `name` when it is a string of at most
// `maximumLength` characters; nothing else of the value is read.
std::optional<std::string> pageObjectTextMember(JSCValue* value, std::string_view name,
                                                std::size_t maximumLength);

}  // namespace platform::detail
