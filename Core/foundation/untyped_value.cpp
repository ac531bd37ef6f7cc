#include "Core/foundation/untyped_value.h"

namespace core {

double NumberObject::doubleValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&value_))
    return static_cast<double>(*integer);
  return std::get<double>(value_);
}

std::optional<std::int64_t> NumberObject::integerValue() const {
  if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer;
  return std::nullopt;
}

bool operator==(const UntypedValue& a, const UntypedValue& b) {
  return a.storage_ == b.storage_;
}

}  // namespace core
