/*
 * Maps an error to the public error type it stands for, by rethrowing it and catching the types
 * that carry one, and encodes that type's name.
 */
#include "Core/analytics/handled_error_type.h"

#include "Core/foundation/sdk_error.h"
#include "platform/coding/coding.h"
#include "platform/text/case_mapping.h"

namespace core {

HandledErrorType::HandledErrorType(portica::IdvErrorType type) {
  const auto name = portica::caseName(type);
  // "genericException" is split into "g" and "enericException" and becomes "GenericException".
  rawValue = platform::uppercased(name.substr(0, 1)) + std::string(name.substr(1));
}

std::optional<HandledErrorType> HandledErrorType::from(const std::exception_ptr& error) {
  // Rethrowing a null pointer is undefined behaviour, so this check must come first.
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const portica::IdvError& idvError) {
    return HandledErrorType(idvError.type());
  } catch (const SDKError& sdkError) {
    return HandledErrorType(sdkError.idvError().type());
  } catch (...) {
    return std::nullopt;
  }
}

void HandledErrorType::encode(platform::Encoder& encoder) const {
  encoder.encode(rawValue);
}

}  // namespace core
