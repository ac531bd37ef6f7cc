#pragma once
// The prefetch instructions of the last step, each with the task it was made
// from. The service sends every remaining task again at each step, and a
// mapper's answer depends on its task alone: a task that comes back the very
// same reuses its instruction instead of being mapped anew, so a step costs
// the mapping of the tasks that changed, not of all of them.

#include <string>
#include <unordered_map>
#include <utility>

#include "Core/runtime/instruction.h"
#include "Core/workflow/applicant_task.h"

namespace core {

class PrefetchInstructionCache {
 public:
  // The instruction made from a task identical to `task`, if one is kept.
  const Instruction* find(const ApplicantTask& task) const;
  void keep(ApplicantTask task, Instruction instruction);

 private:
  // By task id; two tasks of one id keep the later.
  std::unordered_map<std::string, std::pair<ApplicantTask, Instruction>> entries_;
};

}  // namespace core
