#pragma once
// The mapper of every task definition without one of its own: the hosted
// module named after the task definition runs with the task's configuration
// and input as they came, through the raw-JSON bridge, and the task is
// completed with exactly what the module returned.

#include "Core/workflow/task_mapper.h"

namespace core {

class IdentityTaskMapper final : public TypedTaskMapper<JSON, JSON> {
 public:
  explicit IdentityTaskMapper(ApplicantTask task) : TypedTaskMapper(std::move(task)) {}

  // The task definition as the module name, the empty version.
  portica::Module module() const override;
  WebBridgeVersion webBridgeVersion() const override { return WebBridgeVersion::rawJSON; }
  JSON input() const override { return task().input; }
  // The task's configuration; when it names its capture module
  // ({"capture_module": {"module": name}}), "analyticsName" is set to that
  // name so the module's analytics tell which one it is.
  JSON configuration() const override;
  JSON output(const JSON& moduleOutput) const override { return moduleOutput; }
};

}  // namespace core
