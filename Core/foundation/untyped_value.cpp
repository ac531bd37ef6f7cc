/*
 * Implements number objects, which hold either an integer or a double, and equality of untyped
 * values. Equality treats packed numbers as the array of number objects they stand for, in either
 * operand order.
 */
#include "Core/foundation/untyped_value.h"

#include <cmath>

namespace core {

NumberObject NumberObject::wholeOrReal(double value) {
  constexpr double limit = 9007199254740992.0;  // 2^53: exact beyond doubt
  // The range is tested before the cast, which would be undefined for a double outside the 64-bit
  // range; NaN and infinities fail it and stay real. So 3.0 becomes integer 3 and 2.5 stays real.
  if (value >= -limit && value <= limit && std::trunc(value) == value) {
    return integer(static_cast<std::int64_t>(value));
  }
  return real(value);
}

double NumberObject::doubleValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&value_))
    return static_cast<double>(*integer);
  return std::get<double>(value_);
}

std::optional<std::int64_t> NumberObject::integerValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer;
  return std::nullopt;
}

namespace {

bool sameElements(const UntypedNumbers& numbers, const UntypedArray& array) {
  if (numbers.values.size() != array.size()) return false;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const auto* number = array[i].get<NumberObject>();
    // Number objects compare by held kind as well as value: a packed 2.0 matches integer(2) but
    // not real(2.0).
    if (number == nullptr || *number != numbers.element(i)) return false;
  }
  return true;
}

}  // namespace

bool operator==(const UntypedValue& a, const UntypedValue& b) {
  if (const auto* numbers = a.get<UntypedNumbers>()) {
    if (const auto* array = b.get<UntypedArray>()) return sameElements(*numbers, *array);
  } else if (const auto* numbers = b.get<UntypedNumbers>()) {
    if (const auto* array = a.get<UntypedArray>()) return sameElements(*numbers, *array);
  }
  // Two packed values, and all other pairs, must hold the same kind and equal contents.
  return a.storage_ == b.storage_;
}

}  // namespace core
