#pragma once
#include <exception>

namespace platform {

// Thrown by a wait that gave up because its task was asked to stop.
class CancellationError : public std::exception {
 public:
  const char* what() const noexcept override { return "CancellationError"; }
};

}  // namespace platform
