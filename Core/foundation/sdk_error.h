#pragma once
// An internal error that knows the public error the integrator is to receive
// for it. Error types add it beside portica::KitError:
//
//   class CameraSessionError : public portica::KitError, public core::SDKError {...};

#include "public-api/idv_error.h"

namespace core {

class SDKError {
 public:
  virtual ~SDKError() = default;
  virtual portica::IdvError idvError() const = 0;
};

}  // namespace core
