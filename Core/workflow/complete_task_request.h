#pragma once
// Completes one task of a workflow run with the data its mapper made from
// the module's output: POST {"data": D}, D written with its keys unchanged.
// Answered with any JSON (CompleteWorkflowTask).

#include <string>
#include <tuple>

#include "Core/foundation/json.h"
#include "Core/network/pralix_request.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct CompleteData {
  JSON data;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("data", &CompleteData::data)};
  }
};

class CompleteTaskRequest : public PralixRequest {
 public:
  CompleteTaskRequest(std::string workflowRunId, std::string taskId, CompleteData data)
      : workflowRunId(std::move(workflowRunId)), taskId(std::move(taskId)), data(std::move(data)) {}

  std::string workflowRunId;
  std::string taskId;
  CompleteData data;

  PralixPath pralixPath() const override {
    return PralixPath::workflowComplete(workflowRunId, taskId);
  }
  RequestMethod method() const override { return RequestMethod::post; }
  std::optional<RequestBody> body() const override { return RequestBody::encodable(data); }
};

// The answer to a task completion: read from any JSON, nothing kept.
struct CompleteWorkflowTask {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace core
