#include "Core/network/workflow_task_id_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace core {
namespace {

TEST(WorkflowTaskIdStoreTest, AbsentUntilTheFirstWriteThenTheLastValueWritten) {
  WorkflowTaskIdStore store;
  EXPECT_EQ(store.currentTaskId(), std::nullopt);
  store.set("task-1");
  EXPECT_EQ(store.currentTaskId(), "task-1");
  store.set("task-2");
  EXPECT_EQ(store.currentTaskId(), "task-2");
  // Only the navigator writes, and it never writes absent; should it, the
  // store simply holds absent again.
  store.set(std::nullopt);
  EXPECT_EQ(store.currentTaskId(), std::nullopt);
}

TEST(WorkflowTaskIdStoreTest, ReadersOnOtherThreadsSeeOnlyWrittenValues) {
  WorkflowTaskIdStore store;
  store.set("task-0");
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!done) {
        const auto value = store.currentTaskId();
        // Every value read is one that was written, never a torn copy.
        if (!value || value->rfind("task-", 0) != 0) ++torn;
      }
    });
  }
  for (int i = 1; i <= 2000; ++i) store.set("task-" + std::to_string(i) + std::string(i % 50, 'x'));
  done = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(store.currentTaskId(), "task-2000" + std::string(0, 'x'));
}

}  // namespace
}  // namespace core
