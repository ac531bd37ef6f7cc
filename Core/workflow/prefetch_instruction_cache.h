#pragma once
// The prefetch instructions of the last step, each with the task it was made
// from. The service sends every remaining task again at each step, and a
// mapper's answer depends on its task alone: a task that comes back the very
// same reuses its instruction instead of being mapped anew, so a step costs
// the mapping of the tasks that changed, not of all of them.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/runtime/instruction.h"
#include "Core/workflow/applicant_task.h"

namespace core {

class PrefetchInstructionCache {
 public:
  using Make = std::function<Instruction(const ApplicantTask&)>;

  // One instruction per task, in order: the kept one for a task identical to
  // the one it was made from, else `make`'s. Afterwards the cache holds
  // these tasks alone. An error of `make` passes on and empties the cache.
  std::vector<Instruction> instructions(std::vector<ApplicantTask> tasks, const Make& make);

 private:
  struct Entry {
    ApplicantTask task;
    Instruction instruction;
    std::uint64_t step;
  };
  // By task id; of two tasks with one id the later is kept.
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t step_ = 0;
};

}  // namespace core
