#pragma once
// A workflow run as the service returns it: its status and the applicant's
// tasks, the current one first. Read with the API client's snake-case
// decoder, so "task_def_id" and "taskDefId" both match; the free-form
// config and input keep their keys exactly as sent.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Core/workflow/applicant_task.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace core {

#define CORE_INTERACTIVE_TASKS_STATUS_CASES(X) X(running) X(finished) X(abandoned) X(error)

struct WorkflowRun {
  // Compared exactly: any other text fails the whole run.
  enum class InteractiveTasksStatus { CORE_INTERACTIVE_TASKS_STATUS_CASES(PLATFORM_ENUM_CASE) };

  // A task of the run (one declaration shared with the task mappers).
  using ApplicantTask = core::ApplicantTask;

  // Absent when missing or null.
  std::optional<ApplicantTask> currentApplicantTask;
  std::string id;
  std::string workflowId;
  std::int64_t workflowVersionId = 0;
  // In the order the service sent them.
  std::vector<ApplicantTask> remainingApplicantTasks;
  InteractiveTasksStatus interactiveTasksStatus = InteractiveTasksStatus::running;

  static constexpr auto codingFields() {
    using R = WorkflowRun;
    return std::tuple{platform::field("currentApplicantTask", &R::currentApplicantTask),
                      platform::field("id", &R::id),
                      platform::field("workflowId", &R::workflowId),
                      platform::field("workflowVersionId", &R::workflowVersionId),
                      platform::field("remainingApplicantTasks", &R::remainingApplicantTasks),
                      platform::field("interactiveTasksStatus", &R::interactiveTasksStatus)};
  }
};

PLATFORM_RAW_VALUES(WorkflowRun::InteractiveTasksStatus, CORE_INTERACTIVE_TASKS_STATUS_CASES)

}  // namespace core
