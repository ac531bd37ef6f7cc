/*
 * Guards one optional string with a lock: set replaces it, nullopt included, and currentTaskId
 * hands out a copy.
 */
#include "Core/network/workflow_task_id_store.h"

namespace core {

void WorkflowTaskIdStore::set(std::optional<std::string> taskId) {
  taskId_.withLock([&](std::optional<std::string>& stored) { stored = std::move(taskId); });
}

std::optional<std::string> WorkflowTaskIdStore::currentTaskId() const {
  return taskId_.withLock([](const std::optional<std::string>& stored) { return stored; });
}

}  // namespace core
