#pragma once
// How one workflow task runs in a hosted module: which module, with what
// configuration and input, and what the service is told when it finishes.
//
// A mapper holds only its task and gives the same answer each time; it is made
// anew whenever one is needed. The workflow navigator sees every mapper as a
// `TaskMapper`; a concrete mapper derives from `TypedTaskMapper` with its
// module contracts, which turns them into JSON with default coders, so the
// contract's own keys reach the module.

#include <utility>

#include "Core/foundation/json.h"
#include "Core/foundation/json_mapping.h"
#include "Core/runtime/web_bridge_version.h"
#include "Core/workflow/applicant_task.h"
#include "module-contracts/capture_module.h"
#include "public-api/module.h"

namespace core {

class TaskMapper {
 public:
  virtual ~TaskMapper() = default;

  const ApplicantTask& task() const { return task_; }

  virtual portica::Module module() const = 0;
  virtual WebBridgeVersion webBridgeVersion() const = 0;
  // The module's configuration; a task whose configuration the mapper refuses
  // throws the mapper's (decoding) error.
  virtual JSON configurationJSON() const = 0;
  // The module's input; read only when the module asks for it. Throws like
  // the configuration.
  virtual JSON inputJSON() const = 0;
  // The completion data sent to the service as {"data": ...}.
  virtual JSON output(const JSON& moduleOutput) const = 0;

 protected:
  explicit TaskMapper(ApplicantTask task) : task_(std::move(task)) {}

  // The module of every mapper with a task definition of its own: the capture
  // module's raw value, version "1".
  static portica::Module hostedModule(covenary::CaptureModule module);

 private:
  ApplicantTask task_;
};

template <class InputContract, class ConfigContract>
class TypedTaskMapper : public TaskMapper {
 public:
  using Input = InputContract;
  using Config = ConfigContract;

  virtual Input input() const = 0;
  virtual Config configuration() const = 0;

  JSON configurationJSON() const final {
    return mapToJSON(configuration(), platform::JSONEncoder(), platform::JSONDecoder());
  }
  JSON inputJSON() const final {
    return mapToJSON(input(), platform::JSONEncoder(), platform::JSONDecoder());
  }

 protected:
  using TaskMapper::TaskMapper;
};

// A mapper with a task definition of its own: it runs the capture module
// `Module` (its raw value, version "1") with manually mapped payloads.
template <covenary::CaptureModule Module, class InputContract, class ConfigContract>
class CaptureModuleTaskMapper : public TypedTaskMapper<InputContract, ConfigContract> {
 public:
  portica::Module module() const final { return TaskMapper::hostedModule(Module); }
  WebBridgeVersion webBridgeVersion() const final { return WebBridgeVersion::manuallyMapped; }

 protected:
  using TypedTaskMapper<InputContract, ConfigContract>::TypedTaskMapper;
};

}  // namespace core
