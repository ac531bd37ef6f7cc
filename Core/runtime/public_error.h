#pragma once
// The one error that reaches the integrator's onError for any error: an
// IdvError as it is, the one an internal error stands for,
// certificatePinningFailed for a pinning failure, else a genericException
// describing it.

#include <exception>

#include "public-api/idv_error.h"

namespace core {

portica::IdvError publicError(const std::exception_ptr& error);

}  // namespace core
