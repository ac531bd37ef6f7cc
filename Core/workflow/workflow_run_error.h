#pragma once
// How a workflow run can end badly: the service reports it abandoned or in
// error. Reaches the integrator as a generic exception; analytics reports
// it under its own flow-state reason.

#include <functional>

#include "Core/analytics/flow_state_reason.h"
#include "public-api/kit_error.h"

namespace core {

class WorkflowRunError : public portica::KitError, public FlowStateEventRepresentable {
 public:
  enum class Code { abandoned, error };

  WorkflowRunError(Code code) : code_(code) {}  // NOLINT: a case converts as it reads

  Code code() const { return code_; }
  // "WorkflowRunError.abandoned"
  const char* what() const noexcept override;
  std::string_view typeName() const override { return "Core.WorkflowRunError"; }
  // workflowTaskAbandoned or workflowTaskError.
  FlowStateReason::Error analyticsStateReason() const override;

  bool operator==(const WorkflowRunError& other) const { return code_ == other.code_; }

 private:
  Code code_;
};

}  // namespace core

template <>
struct std::hash<core::WorkflowRunError> {
  std::size_t operator()(const core::WorkflowRunError& error) const noexcept {
    return std::hash<int>()(static_cast<int>(error.code()));
  }
};
