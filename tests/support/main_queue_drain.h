#pragma once
// Lets the main queue run what is already on it, for tests that check what a
// hop to the main queue did.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/dispatch/main_queue.h"

namespace kit::testing {

// Failed when the queue did not come round within `patience` (a hang guard,
// not a verdict on speed).
inline ::testing::AssertionResult drainMainQueue(
    std::chrono::milliseconds patience = std::chrono::seconds(60)) {
  bool drained = false;
  platform::mainQueue()->async([&] { drained = true; });
  if (platform::MainQueue::runUntil([&] { return drained; }, patience))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the main queue did not come round";
}

}  // namespace kit::testing
