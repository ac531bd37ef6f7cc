#pragma once
// The last retry of a request failed too.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "public-api/kit_error.h"

namespace core {

class MaxRetryAttemptsReachedError : public portica::KitError {
 public:
  explicit MaxRetryAttemptsReachedError(std::vector<std::exception_ptr> encounteredErrors);

  // In order: one per failed attempt.
  const std::vector<std::exception_ptr>& encounteredErrors() const { return encounteredErrors_; }
  // The last encountered error; null when there is none.
  std::exception_ptr underlyingError() const;

  // "Exceeded maximum retry attempts after <n> failed attempt(s)."
  const std::string& errorDescription() const { return errorDescription_; }
  // "Exceeded maximum retry attempts. Encountered errors: [<each error>]"
  std::string debugDescription() const;

  const char* what() const noexcept override { return errorDescription_.c_str(); }
  std::string_view typeName() const override { return "Core.MaxRetryAttemptsReachedError"; }

 private:
  std::vector<std::exception_ptr> encounteredErrors_;
  std::string errorDescription_;
};

}  // namespace core
