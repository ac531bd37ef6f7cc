/*
 * Tries the most specific source of a public error first and falls back step by step to a general
 * conversion.
 */
#include "Core/runtime/public_error.h"

#include "Core/analytics/idv_error_conversion.h"
#include "Core/foundation/sdk_error.h"
#include "Core/network/session_configuration.h"

namespace core {

portica::IdvError publicError(const std::exception_ptr& error) {
  try {
    // The pointer must hold an exception: rethrowing a null one is undefined. Errors that match no
    // return below go on to the pinning check.
    std::rethrow_exception(error);
  } catch (const portica::IdvError& idvError) {
    return idvError;
  } catch (const std::exception& other) {
    if (const auto* sdkError = dynamic_cast<const SDKError*>(&other)) return sdkError->idvError();
  } catch (...) {
  }
  if (isCertificatePinningFailure(error)) {
    return portica::IdvError(portica::IdvErrorType::certificatePinningFailed, std::nullopt,
                             platform::UUID());
  }
  return makeIdvError(error);
}

}  // namespace core
