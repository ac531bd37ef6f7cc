#include "Core/workflow/prefetch_instruction_cache.h"

namespace core {

const Instruction* PrefetchInstructionCache::find(const ApplicantTask& task) const {
  const auto found = entries_.find(task.id);
  if (found == entries_.end()) return nullptr;
  const ApplicantTask& kept = found->second.first;
  // Byte for byte: values that are only equal may still map differently.
  const bool identical = kept.taskDefId == task.taskDefId && kept.config.isIdentical(task.config) &&
                         kept.input.isIdentical(task.input);
  return identical ? &found->second.second : nullptr;
}

void PrefetchInstructionCache::keep(ApplicantTask task, Instruction instruction) {
  std::string id = task.id;
  entries_.insert_or_assign(std::move(id), std::pair{std::move(task), std::move(instruction)});
}

}  // namespace core
