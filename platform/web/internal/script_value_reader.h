#pragma once
// Reads JSON text straight into a ScriptValue (no document in between),
// packing every non-empty array of numbers as ScriptValue::Numbers and
// refusing nesting past ScriptValue::maximumDepth.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/web/script_value.h"

namespace platform::detail {

// Plain JSON text; nothing when it is no JSON or nests too deep.
std::optional<ScriptValue> readJSONText(std::string_view text);

// The text the page value converter writes: every member name has a "."
// before it, an object {"#": offset, "n": length} stands for an array of
// numbers handed over apart, numbers[offset, offset + length), and an object
// {"s": index} for strings[index], which is moved out (each is used once).
// Nothing when the text is not of that form.
std::optional<ScriptValue> readPageValueText(std::string_view text, std::span<const double> numbers,
                                             std::span<std::string> strings = {});

}  // namespace platform::detail
