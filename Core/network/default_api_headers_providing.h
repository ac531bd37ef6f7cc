#pragma once
// Gives the headers every API request carries.

#include "Core/network/request_header.h"

namespace core {

class DefaultAPIHeadersProviding {
 public:
  virtual ~DefaultAPIHeadersProviding() = default;
  virtual RequestHeaders headers() const = 0;
};

}  // namespace core
