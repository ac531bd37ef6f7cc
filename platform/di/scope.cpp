/*
 * Provides the built-in scopes as function-local statics, each created on first use at an address
 * that stays fixed.
 */
#include "platform/di/scope.h"

namespace platform::di {

const Scope& Scope::unique() {
  static const Scope scope("unique", Caching::none);
  return scope;
}

const Scope& Scope::singleton() {
  static const Scope scope("singleton", Caching::strong);
  return scope;
}

const Scope& Scope::shared() {
  static const Scope scope("shared", Caching::weak);
  return scope;
}

}  // namespace platform::di
