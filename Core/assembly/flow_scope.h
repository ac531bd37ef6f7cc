#pragma once
// The run scope: one instance per verification run. Start-up resets it on
// the shared manager, which drops every per-run object of the run before
// (the per-run containers and whatever they cached) and keeps registrations.

#include "platform/di/scope.h"

namespace core {

// Made on first use and kept for the rest of the process.
const platform::di::Scope& flow();

}  // namespace core
