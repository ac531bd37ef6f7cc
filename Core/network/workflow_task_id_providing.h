#pragma once
// Which workflow task the device is working on, for requests that must name
// it.

#include <optional>
#include <string>

namespace core {

class WorkflowTaskIdProviding {
 public:
  virtual ~WorkflowTaskIdProviding() = default;
  virtual std::optional<std::string> currentTaskId() const = 0;
};

}  // namespace core
