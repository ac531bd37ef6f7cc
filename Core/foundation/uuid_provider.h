#pragma once
// Fresh identifiers, behind an interface so tests can fix them.

#include "platform/coding/uuid.h"

namespace core {

class UUIDProviding {
 public:
  virtual ~UUIDProviding() = default;
  virtual platform::UUID uuid() const = 0;
};

// A new random identifier on every read.
struct UUIDProvider : UUIDProviding {
  platform::UUID uuid() const override { return platform::UUID(); }
};

}  // namespace core
