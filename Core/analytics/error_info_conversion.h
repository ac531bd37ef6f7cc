#pragma once
// The error details a flow-state event carries for a failure.

#include <exception>

#include "analytics-events/error_info.h"

namespace core {

// For an IdvError, or an internal error that presents itself as one, the
// public error type's case name ("networkException") and its message;
// otherwise "genericException" and the error's description.
eventline::ErrorInfo makeErrorInfo(const std::exception_ptr& error);

}  // namespace core
