#pragma once
// The outputs of a classic flow's steps, by step key. Each keeps the module
// that made it: results are mapped by module, so custom step keys still
// give results. The NFC step's input reads it from the executor's thread.

#include <map>
#include <string>

#include "Core/foundation/json.h"
#include "Core/foundation/locked.h"

namespace core {

struct StoredOutput {
  std::string module;
  JSON output;
};

using ClassicOutputStore = Locked<std::map<std::string, StoredOutput>>;

}  // namespace core
