/*
 * Passes a task through unchanged, apart from adding the capture module's name to its
 * configuration when one can be found.
 */
#include "Core/workflow/identity_task_mapper.h"

#include <string>

namespace core {

namespace {

// The pointer refers into config and is valid only as long as config is. Null means that some
// level is missing or has another type.
const std::string* captureModuleName(const JSON::Object& config) {
  const auto captureModule = config.find("capture_module");
  if (captureModule == config.end()) return nullptr;
  const auto* members = captureModule->second.asObject();
  if (members == nullptr || members->empty()) return nullptr;
  const auto module = members->find("module");
  if (module == members->end()) return nullptr;
  return module->second.asString();
}

}  // namespace

portica::Module IdentityTaskMapper::module() const {
  return portica::Module::hosted(task().taskDefId, "");
}

JSON IdentityTaskMapper::configuration() const {
  const JSON& config = task().config;
  const auto* members = config.asObject();
  if (members == nullptr) return config;
  const auto* name = captureModuleName(*members);
  if (name == nullptr) return config;
  // The task's own configuration stays untouched, as the name goes into a copy, where it replaces
  // an existing "analyticsName".
  JSON::Object named = *members;
  named.insert_or_assign("analyticsName", JSON(*name));
  return JSON::object(std::move(named));
}

}  // namespace core
