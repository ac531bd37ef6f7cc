#pragma once

#include "platform/coding/uuid.h"

namespace portica {

// A face capture: the identifier under which it was stored.
class BiometricsResult {
 public:
  virtual ~BiometricsResult() = default;

  virtual const platform::UUID& id() const = 0;

 protected:
  BiometricsResult() = default;
  BiometricsResult(const BiometricsResult&) = default;
  BiometricsResult& operator=(const BiometricsResult&) = default;
};

}  // namespace portica
