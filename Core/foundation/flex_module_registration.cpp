#include "Core/foundation/flex_module_registration.h"

#include "Core/foundation/kit_identity.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {

namespace {

// Writes run as barriers, reads side by side. The queue is declared last so
// that it ends first: a registration still queued at exit finishes before
// the modules go.
struct Registry {
  PXFlexModuleRegistration::Modules modules;
  platform::ConcurrentQueue queue{std::string(kitIdentifierPrefix) + "flexModuleRegistrationQueue"};
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void PXFlexModuleRegistration::registerModule(std::shared_ptr<PXFlexModuleFactory> factory) {
  if (!factory) return;
  auto name = factory->moduleName();
  if (!name) return;
  registry().queue.asyncBarrier([name = std::move(*name), factory = std::move(factory)] {
    registry().modules.insert_or_assign(name, factory);
  });
}

PXFlexModuleRegistration::Modules PXFlexModuleRegistration::registeredModules() {
  return registry().queue.sync([] { return registry().modules; });
}

}  // namespace core
