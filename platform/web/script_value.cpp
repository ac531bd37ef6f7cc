/*
 * Gives ScriptValue its JSON text, member lookup and equality, and words its refusals. Writing
 * goes through an nlohmann document built recursively, while reading hands the text to the reader
 * that needs no document.
 */
#include "platform/web/script_value.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/web/internal/script_value_reader.h"

namespace platform {
namespace {

using Document = nlohmann::ordered_json;

Document toDocument(const ScriptValue& value) {
  return std::visit(
      [](const auto& held) -> Document {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, ScriptValue::Array>) {
          Document array = Document::array();
          for (const auto& element : held) array.push_back(toDocument(element));
          return array;
        } else if constexpr (std::is_same_v<T, ScriptValue::Object>) {
          Document object = Document::object();
          for (const auto& [name, member] : held) object[name] = toDocument(member);
          return object;
        } else {
          // Numbers convert here too, as a whole vector, giving the same JSON array as the element
          // by element branch.
          return held;
        }
      },
      value.storage());
}

}  // namespace

std::string describe(ScriptValueRefusal refusal) {
  switch (refusal) {
    case ScriptValueRefusal::cyclic:
      return "the value is cyclic";
    case ScriptValueRefusal::tooDeep:
      return "the value nests deeper than " + std::to_string(ScriptValue::maximumDepth) + " levels";
    case ScriptValueRefusal::tooLarge:
      // The shift turns bytes into MiB: 64 << 20 gives 64.
      return "the value is larger than " + std::to_string(ScriptValue::maximumSize >> 20) + " MiB";
    case ScriptValueRefusal::notJSON:
      break;
  }
  return "the value holds what is no JSON value";
}

// The pointer is into this value's own map, so it lasts only as long as the member does.
const ScriptValue* ScriptValue::member(std::string_view name) const {
  const auto* object = get<Object>();
  if (object == nullptr) return nullptr;
  const auto found = object->find(name);
  return found != object->end() ? &found->second : nullptr;
}

std::string ScriptValue::jsonText() const {
  // dump() throws on a string that is not valid UTF-8 and writes NaN or an infinity as null.
  return toDocument(*this).dump();
}

std::optional<ScriptValue> ScriptValue::fromJSONText(std::string_view text) {
  return detail::readJSONText(text);
}

bool operator==(const ScriptValue& a, const ScriptValue& b) {
  const auto samePacked = [](const ScriptValue::Numbers& numbers, const ScriptValue::Array& array) {
    if (numbers.size() != array.size()) return false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const double* number = array[i].get<double>();
      // A NaN equals nothing, not even a NaN at the same place.
      if (number == nullptr || *number != numbers[i]) return false;
    }
    return true;
  };
  if (const auto* numbers = a.get<ScriptValue::Numbers>()) {
    if (const auto* array = b.get<ScriptValue::Array>()) return samePacked(*numbers, *array);
  } else if (const auto* numbers = b.get<ScriptValue::Numbers>()) {
    if (const auto* array = a.get<ScriptValue::Array>()) return samePacked(*numbers, *array);
  }
  // The variant compares equal only for the same alternative, hence the mixed pairs above.
  // Elements and members come back through this operator, so mixed forms match when nested too.
  return a.storage_ == b.storage_;
}

}  // namespace platform
