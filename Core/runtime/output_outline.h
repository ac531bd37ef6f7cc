#pragma once
// A module output as debug records show it: its shape, never its values.
// Outputs carry chip access data, biometric tokens and personal data.

#include <string>

#include "Core/foundation/json.h"

namespace core {

// An object's top-level keys in order ("{documentType, sides}"), an array's
// length ("array(2)"), else the kind ("string", "null", ...).
std::string outputOutline(const JSON& output);

}  // namespace core
