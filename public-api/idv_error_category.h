#pragma once

namespace portica {

// Families of error types that an integrator may handle alike.
enum class IdvErrorCategory {
  authentication,
  deviceCapabilities,
  general,
  initialisation,
  network,
  permissions,
  processing,
};

}  // namespace portica
