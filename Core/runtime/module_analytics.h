#pragma once
// How a module appears in analytics: its name and version, and the module
// information of its state events.

#include <optional>
#include <string>

#include "Core/foundation/json.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/module_info.h"
#include "public-api/module.h"

namespace core {

struct ModuleNameAndVersion {
  std::string name;
  std::string version;
};

// A hosted module's name and version, the name replaced by the
// configuration's string "analyticsName" when it has one; an external
// module's address and an empty version.
ModuleNameAndVersion moduleNameAndVersion(const portica::Module& module, const JSON& configuration);

// Source Pralix; the name both as name and as task definition id; the
// instruction id as task id; native modules come through the platform's
// package manager, web ones from the content network.
eventline::ModuleInfo makeModuleInfo(const portica::Module& module,
                                     eventline::ModuleInfo::Variant variant,
                                     const std::string& instructionID, const JSON& configuration);

// The analytics module whose raw value is the name with a capital first
// character ("faceVideo" -> FaceVideo); none when no module has it.
std::optional<eventline::AnalyticsModule> backNavigationModule(const portica::Module& module,
                                                               const JSON& configuration);

}  // namespace core
