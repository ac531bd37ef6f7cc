#pragma once
// Picks the mapper of a workflow task by its task definition identifier.

#include <memory>

#include "Core/workflow/applicant_task.h"
#include "Core/workflow/task_mapper.h"

namespace core {

class TalvenTaskMappers {
 public:
  // Matches the identifier exactly, case and spaces included; any other
  // identifier, the empty one too, gets an `IdentityTaskMapper`. Never fails.
  std::shared_ptr<const TaskMapper> mapper(const ApplicantTask& task) const;
};

}  // namespace core
