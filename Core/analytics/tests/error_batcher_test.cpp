// The queue of pending reports: full batches from the head, requeued
// reports back at the head, and the oldest dropped past the retention limit.

#include "Core/analytics/error_batcher.h"

#include <gtest/gtest.h>

#include <thread>

#include "Core/analytics/tests/analytics_test_support.h"

namespace core {
namespace {

// Only the identifier tells these reports apart; the number goes into it here and `numbers` reads
// it back.
ErrorPayload numberedReport(int number) {
  return ErrorPayload{testing::SequentialUUIDs::numbered(number),
                      std::nullopt,
                      std::nullopt,
                      true,
                      std::nullopt,
                      std::nullopt};
}

std::vector<ErrorPayload> numberedReports(int first, int last) {
  std::vector<ErrorPayload> reports;
  for (int i = first; i <= last; ++i) reports.push_back(numberedReport(i));
  return reports;
}

// The numbers of the reports, in order.
std::vector<int> numbers(const std::vector<ErrorPayload>& reports) {
  std::vector<int> result;
  for (const auto& report : reports) {
    // The last group of a 36-character UUID starts at offset 24. `stoi` reads it in base ten, so
    // "000000000045" gives 45.
    result.push_back(std::stoi(report.errorId.uuidString().substr(24)));
  }
  return result;
}

std::vector<int> range(int first, int last) {
  std::vector<int> result;
  for (int i = first; i <= last; ++i) result.push_back(i);
  return result;
}

TEST(ErrorBatcherTest, GivesOneFullBatchFromTheHeadAtATime) {
  ErrorBatcher batcher(20, 200);
  for (const auto& report : numberedReports(1, 19)) batcher.add(report);
  // Nineteen reports are one short of a batch. The failed call must leave them queued, since the
  // next batch has to start at 1.
  EXPECT_FALSE(batcher.nextBatch().has_value());

  for (const auto& report : numberedReports(20, 45)) batcher.add(report);
  const auto first = batcher.nextBatch();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(numbers(*first), range(1, 20));
  EXPECT_EQ(numbers(*batcher.nextBatch()), range(21, 40));
  EXPECT_FALSE(batcher.nextBatch().has_value());
  // `drain` also gives a partial batch, here the five left of 45 after two batches of 20, and
  // empties the queue.
  EXPECT_EQ(numbers(batcher.drain()), range(41, 45));
  EXPECT_TRUE(batcher.drain().empty());
}

TEST(ErrorBatcherTest, TwoHundredAndOneKeepsTheNewestTwoHundred) {
  ErrorBatcher batcher(20, 200);
  for (const auto& report : numberedReports(1, 201)) batcher.add(report);
  EXPECT_EQ(numbers(batcher.drain()), range(2, 201));
}

TEST(ErrorBatcherTest, AFailedBatchRequeuedOnto190LosesItsFirstTen) {
  ErrorBatcher batcher(20, 200);
  for (const auto& report : numberedReports(1, 190)) batcher.add(report);

  // 20 requeued on 190 makes 210, ten over the limit. The excess leaves from the head, where the
  // requeued reports now stand, so 301 to 310 go and 311 to 320 stay.
  batcher.requeue(numberedReports(301, 320));

  auto expected = range(311, 320);
  const auto rest = range(1, 190);
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(numbers(batcher.drain()), expected);
}

TEST(ErrorBatcherTest, RequeuedReportsGoBeforeTheHeadInTheirOrder) {
  ErrorBatcher batcher(20, 200);
  for (const auto& report : numberedReports(5, 6)) batcher.add(report);
  batcher.requeue(numberedReports(1, 3));
  batcher.requeue({});
  EXPECT_EQ(numbers(batcher.drain()), (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST(ErrorBatcherTest, ConcurrentUseLosesNothingAndKeepsBatchesWhole) {
  // The limit lies above the 400 reports added in all, so no report can be dropped for age and the
  // final count must be exact.
  ErrorBatcher batcher(20, 1000);
  std::atomic<int> batched{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // `t` is copied because the loop changes it while the thread runs. The other locals can be
    // shared by reference, as the threads are joined before they go.
    threads.emplace_back([&, t] {
      for (int i = 1; i <= 100; ++i) {
        batcher.add(numberedReport(t * 100 + i));
        if (auto batch = batcher.nextBatch()) {
          EXPECT_EQ(batch->size(), 20u);
          if (i % 3 == 0) {
            batcher.requeue(std::move(*batch));
          } else {
            batched += 20;
          }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Each report was either counted in a batch that was kept or is still queued, so the two sums
  // must meet at 400.
  EXPECT_EQ(batched + static_cast<int>(batcher.drain().size()), 400);
}

}  // namespace
}  // namespace core
