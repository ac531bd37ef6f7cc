#pragma once
// The configured JSON coders. Each call makes a new coder.

#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

// Server payloads: keys of typed records converted from snake case.
platform::JSONDecoder snakeDecoder();
// Server payloads: keys of typed records converted to snake case.
platform::JSONEncoder snakeEncoder();
// Events sent by hosted web modules: dates read as ISO 8601 with fractional
// seconds, ISO 8601 without, then "yyyy-MM-dd HH:mm:ss Z"; anything else
// fails with data corrupted.
platform::JSONDecoder jsonCompatibleDecoder();

}  // namespace core
