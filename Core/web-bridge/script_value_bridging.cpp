#include "Core/web-bridge/script_value_bridging.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace core {
namespace {

// Pages know only doubles: a whole number reads as an integer, as the JSON
// reader gives it.
NumberObject number(double value) {
  constexpr double limit = 9007199254740992.0;  // 2^53: exact beyond doubt
  if (value >= -limit && value <= limit && std::trunc(value) == value) {
    return NumberObject::integer(static_cast<std::int64_t>(value));
  }
  return NumberObject::real(value);
}

}  // namespace

UntypedValue untypedValue(platform::ScriptValue value) {
  return std::visit(
      [](auto& held) -> UntypedValue {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return NullObject{};
        } else if constexpr (std::is_same_v<T, bool>) {
          return NumberObject::boolean(held);
        } else if constexpr (std::is_same_v<T, double>) {
          return number(held);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return std::move(held);
        } else if constexpr (std::is_same_v<T, platform::ScriptValue::Array>) {
          UntypedArray array;
          array.reserve(held.size());
          for (auto& element : held) array.push_back(untypedValue(std::move(element)));
          return array;
        } else {
          UntypedMap map;
          for (auto& [name, member] : held) map.emplace(name, untypedValue(std::move(member)));
          return map;
        }
      },
      const_cast<platform::ScriptValue::Storage&>(value.storage()));
}

}  // namespace core
