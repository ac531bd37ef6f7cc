/*
 * Turns a run's error code into a fixed text and a flow-state reason; any code other than
 * abandoned counts as error.
 */
#include "Core/workflow/workflow_run_error.h"

namespace core {

const char* WorkflowRunError::what() const noexcept {
  return code_ == Code::abandoned ? "WorkflowRunError.abandoned" : "WorkflowRunError.error";
}

FlowStateReason::Error WorkflowRunError::analyticsStateReason() const {
  return code_ == Code::abandoned ? FlowStateReason::Error::workflowTaskAbandoned
                                  : FlowStateReason::Error::workflowTaskError;
}

}  // namespace core
