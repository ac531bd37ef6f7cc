/*
 * Keeps the failures of a retried request and renders them as text: a count in the short
 * description, each failure in the debugging one. They are held as exception pointers, so each
 * keeps its own type and can be rethrown.
 */
#include "Core/network/max_retry_attempts_reached_error.h"

#include "Core/foundation/error_description.h"

namespace core {

namespace {

// "NetworkError(Unsuccessful request)"
std::string describe(const std::exception_ptr& error) {
  if (!error) return "nil";
  return unqualifiedTypeName(error) + "(" + errorDescription(error) + ")";
}

}  // namespace

// The count is read from the member, since the parameter has been moved from by then. This relies
// on encounteredErrors_ being declared before errorDescription_.
MaxRetryAttemptsReachedError::MaxRetryAttemptsReachedError(
    std::vector<std::exception_ptr> encounteredErrors)
    : encounteredErrors_(std::move(encounteredErrors)),
      errorDescription_("Exceeded maximum retry attempts after " +
                        std::to_string(encounteredErrors_.size()) + " failed attempt(s).") {}

std::exception_ptr MaxRetryAttemptsReachedError::underlyingError() const {
  return encounteredErrors_.empty() ? nullptr : encounteredErrors_.back();
}

std::string MaxRetryAttemptsReachedError::debugDescription() const {
  std::string text = "Exceeded maximum retry attempts. Encountered errors: [";
  for (std::size_t i = 0; i < encounteredErrors_.size(); ++i) {
    if (i > 0) text += ", ";
    text += describe(encounteredErrors_[i]);
  }
  return text + "]";
}

}  // namespace core
