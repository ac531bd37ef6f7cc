/*
 * Sorts a failure by its C++ type to choose the name and text that analytics receives, with one
 * generic result for whatever is not a public error.
 */
#include "Core/analytics/error_info_conversion.h"

#include <string>

#include "Core/foundation/error_description.h"
#include "Core/foundation/sdk_error.h"
#include "public-api/idv_error.h"

namespace core {

namespace {

eventline::ErrorInfo errorInfoOf(const portica::IdvError& error) {
  return eventline::ErrorInfo(std::string(portica::caseName(error.type())), error.message());
}

}  // namespace

eventline::ErrorInfo makeErrorInfo(const std::exception_ptr& error) {
  try {
    // Rethrowing lets the catch clauses test the type. A null pointer throws nothing and reaches
    // the generic result below, as an unmatched type does.
    if (error) std::rethrow_exception(error);
  } catch (const portica::IdvError& idvError) {
    return errorInfoOf(idvError);
  } catch (const SDKError& sdkError) {
    return errorInfoOf(sdkError.idvError());
  } catch (...) {
  }
  return eventline::ErrorInfo("genericException", errorDescription(error));
}

}  // namespace core
