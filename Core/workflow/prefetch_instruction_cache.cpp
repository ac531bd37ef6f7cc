/*
 * Reuses an instruction made earlier while the task with that id is unchanged, and makes the
 * others anew. After a successful call the entries cover only the tasks of that call.
 */
#include "Core/workflow/prefetch_instruction_cache.h"

#include <utility>

namespace core {

namespace {

// Byte for byte: tasks that are only equal may still map differently.
bool identical(const ApplicantTask& a, const ApplicantTask& b) {
  return a.taskDefId == b.taskDefId && a.config.isIdentical(b.config) &&
         a.input.isIdentical(b.input);
}

}  // namespace

std::vector<Instruction> PrefetchInstructionCache::instructions(std::vector<ApplicantTask> tasks,
                                                                const Make& make) {
  const std::uint64_t step = ++step_;
  std::vector<Instruction> made;
  made.reserve(tasks.size());
  try {
    for (auto& task : tasks) {
      const auto found = entries_.find(task.id);
      if (found != entries_.end() && identical(found->second.task, task)) {
        found->second.step = step;
        made.push_back(found->second.instruction);
        continue;
      }
      made.push_back(make(task));
      // The id is copied out first because the task itself is moved into the entry.
      std::string id = task.id;
      entries_.insert_or_assign(std::move(id), Entry{std::move(task), made.back(), step});
    }
  } catch (...) {
    // A failure drops the whole cache, so the next call makes every instruction again.
    entries_.clear();
    throw;
  }
  std::erase_if(entries_, [step](const auto& entry) { return entry.second.step != step; });
  return made;
}

}  // namespace core
