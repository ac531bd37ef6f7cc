#pragma once
// The registry through which native capture modules, shipped outside the
// kit, make themselves known at run time. Registrations live as long as the
// process; each run works on its own snapshot.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/object_runtime.h"

namespace core {

// A registration: a factory object that names its module and hands it out.
class PXFlexModuleFactory : public platform::RuntimeObject {
 public:
  // The name under which the module registers; a factory without one is not
  // registered.
  virtual std::optional<std::string> moduleName() const = 0;
  virtual std::string moduleVersion() const = 0;
  // The module instance; the module factory checks that it is a native
  // capture module.
  virtual std::shared_ptr<platform::RuntimeObject> captureModule() const = 0;
};

class PXFlexModuleRegistration {
 public:
  using Modules = std::map<std::string, std::shared_ptr<PXFlexModuleFactory>>;

  // Stores the factory under its module name, replacing an earlier one of the
  // same name. Returns at once; a later registeredModules() sees it. Never
  // blocks, from any thread.
  static void registerModule(std::shared_ptr<PXFlexModuleFactory> factory);
  // A snapshot of the registry; later registrations do not change it.
  static Modules registeredModules();
};

}  // namespace core
