#pragma once
// The token the integrator passed, with its decoded claims.

#include <string>

#include "Core/foundation/jwt_token.h"

namespace core {

struct SDKToken {
  // Exactly as passed; sent verbatim in the "Authorization" header.
  std::string rawToken;
  JWTToken jwtToken;
};

}  // namespace core
