/*
 * Converts a script value by visiting its storage and recursing into arrays and objects, so the
 * call depth follows the nesting of the value.
 */
#include "Core/web-bridge/script_value_bridging.h"

#include <type_traits>
#include <utility>

namespace core {

UntypedValue untypedValue(platform::ScriptValue value) {
  // The value is this function's own parameter and is not read afterwards, so casting away const
  // lets the visitor move its contents out.
  return std::visit(
      [](auto& held) -> UntypedValue {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return NullObject{};
        } else if constexpr (std::is_same_v<T, bool>) {
          return NumberObject::boolean(held);
        } else if constexpr (std::is_same_v<T, double>) {
          return NumberObject::wholeOrReal(held);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return std::move(held);
        } else if constexpr (std::is_same_v<T, platform::ScriptValue::Numbers>) {
          return UntypedNumbers{std::move(held)};
        } else if constexpr (std::is_same_v<T, platform::ScriptValue::Array>) {
          UntypedArray array;
          array.reserve(held.size());
          for (auto& element : held) array.push_back(untypedValue(std::move(element)));
          return array;
        } else {
          // The last branch takes whatever alternative remains, so a new storage type needs its
          // own branch above.
          UntypedMap map;
          for (auto& [name, member] : held) map.emplace(name, untypedValue(std::move(member)));
          return map;
        }
      },
      const_cast<platform::ScriptValue::Storage&>(value.storage()));
}

}  // namespace core
