/*
 * Names an error for reports by its error object's domain, or by its unqualified type name when it
 * has no such object.
 */
#include "Core/analytics/error_type_name.h"

#include "Core/foundation/error_description.h"
#include "platform/coding/coding.h"

namespace core {

ErrorTypeName::ErrorTypeName(const std::exception_ptr& error) {
  auto object = errorObject(error);
  rawValue = object ? std::move(object->domain) : unqualifiedTypeName(error);
}

void ErrorTypeName::encode(platform::Encoder& encoder) const {
  encoder.encode(rawValue);
}

}  // namespace core
