#include "platform/web/script_value.h"

#include <nlohmann/json.hpp>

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
          return held;
        }
      },
      value.storage());
}

ScriptValue fromDocument(const Document& document) {
  switch (document.type()) {
    case Document::value_t::boolean:
      return document.get<bool>();
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
    case Document::value_t::number_float:
      return document.get<double>();
    case Document::value_t::string:
      return document.get<std::string>();
    case Document::value_t::array: {
      ScriptValue::Array array;
      array.reserve(document.size());
      for (const auto& element : document) array.push_back(fromDocument(element));
      return array;
    }
    case Document::value_t::object: {
      ScriptValue::Object object;
      for (const auto& [name, member] : document.items()) {
        object.emplace(name, fromDocument(member));
      }
      return object;
    }
    default:
      return nullptr;
  }
}

}  // namespace

const ScriptValue* ScriptValue::member(std::string_view name) const {
  const auto* object = get<Object>();
  if (object == nullptr) return nullptr;
  const auto found = object->find(name);
  return found != object->end() ? &found->second : nullptr;
}

std::string ScriptValue::jsonText() const {
  return toDocument(*this).dump();
}

std::optional<ScriptValue> ScriptValue::fromJSONText(std::string_view text) {
  int depth = 0;
  bool tooDeep = false;
  // The parser's callback sees every opening and closing bracket: deep
  // nesting is refused before the recursive conversion below meets it.
  const Document::parser_callback_t guard = [&](int, Document::parse_event_t event, Document&) {
    if (event == Document::parse_event_t::object_start ||
        event == Document::parse_event_t::array_start) {
      if (++depth > maximumDepth) tooDeep = true;
    } else if (event == Document::parse_event_t::object_end ||
               event == Document::parse_event_t::array_end) {
      --depth;
    }
    return !tooDeep;
  };
  Document document = Document::parse(text, guard, /*allow_exceptions=*/false);
  if (tooDeep || document.is_discarded()) return std::nullopt;
  return fromDocument(document);
}

}  // namespace platform
