#pragma once

#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/uuid.h"

namespace portica {

// The chip read of a document result.
struct NFC {
  platform::UUID id;

  static constexpr auto codingFields() { return std::tuple{platform::field("id", &NFC::id)}; }
};

}  // namespace portica
