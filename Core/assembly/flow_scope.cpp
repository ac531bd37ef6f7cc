/*
 * Builds the run scope once, on the first call, even when threads race.
 */
#include "Core/assembly/flow_scope.h"

namespace core {

const platform::di::Scope& flow() {
  static const platform::di::Scope scope("flow", platform::di::Scope::Caching::strong);
  return scope;
}

}  // namespace core
