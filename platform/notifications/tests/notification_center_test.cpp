/*
 * Checks where, when and how often a notification centre calls its observers: on the posting
 * thread, on a serial queue, on the main queue, after removal, from inside a block and from
 * several threads at once. Blocks write into locals captured by reference, so a test must know
 * that delivery is over before it reads them. Without a queue the return of post is enough; with
 * one the test waits on a Continuation, runs the main loop or passes a sync through the queue.
 */
#include "platform/notifications/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/dispatch.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(NotificationCenterTest, ObserversWithoutAQueueRunOnThePostingThreadWithTheUserInfo) {
  NotificationCenter center;
  std::vector<std::string> received;
  std::thread::id observerThread;
  // In the three-argument overload this null is the queue, not the object, so the block runs
  // inside post and the locals need no locking.
  center.addObserver("didEnterBackground", nullptr, [&](const Notification& notification) {
    observerThread = std::this_thread::get_id();
    received.push_back(notification.name + ":" +
                       std::any_cast<std::string>(notification.userInfo.at("reason")));
  });
  center.addObserver("other", nullptr, [&](const Notification&) { received.push_back("other"); });
  center.post("didEnterBackground", {{"reason", std::string("home button")}});
  // Comparing the whole vector also shows that the observer of "other" was not called.
  EXPECT_EQ(received, std::vector<std::string>{"didEnterBackground:home button"});
  EXPECT_EQ(observerThread, std::this_thread::get_id());
}

TEST(NotificationCenterTest, EveryObserverOfTheNameIsCalledUntilRemoved) {
  NotificationCenter center;
  int first = 0;
  int second = 0;
  auto token = center.addObserver("tick", nullptr, [&](const Notification&) { ++first; });
  center.addObserver("tick", nullptr, [&](const Notification&) { ++second; });
  center.post("tick");
  center.removeObserver(token);
  // This second tick reaches the remaining observer alone, hence 1 and 2 below.
  center.post("tick");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(NotificationCenterTest, AnObserverWithAQueueRunsThere) {
  NotificationCenter center;
  auto queue = std::make_shared<SerialQueue>("test.notifications");
  Continuation<bool> ranOnQueue;
  // The answer travels back through the Continuation, because post does not wait for a block that
  // has a queue.
  center.addObserver("event", queue,
                     [&](const Notification&) { ranOnQueue.resume(queue->isCurrent()); });
  center.post("event");
  EXPECT_TRUE(ranOnQueue.wait());
}

TEST(NotificationCenterTest, AnObserverOnTheMainQueueRunsWhenTheMainLoopRuns) {
  NotificationCenter center;
  bool onMain = false;
  center.addObserver("event", mainQueue(),
                     [&](const Notification&) { onMain = MainQueue::isMainThread(); });
  // A block run on the posting thread would store false, so onMain can become true only through
  // the main loop that runUntil drives.
  std::thread([&] { center.post("event"); }).join();
  EXPECT_TRUE(MainQueue::runUntil([&] { return onMain; }, 10s));
}

TEST(NotificationCenterTest, ARemovedObserverMissesDeliveriesStillQueued) {
  NotificationCenter center;
  auto queue = std::make_shared<SerialQueue>("test.notifications.removed");
  Continuation<void> gate;
  queue->async([&] { gate.wait(); });  // holds the queue back
  std::atomic<int> calls = 0;
  auto token = center.addObserver("event", queue, [&](const Notification&) { ++calls; });
  center.post("event");
  center.removeObserver(token);
  gate.resume();
  // A serial queue reaches this empty block after whatever post submitted before it, so a delivery
  // that still counted would show up in calls.
  queue->sync([] {});
  EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, ObserversMayPostAndRemoveThemselves) {
  NotificationCenter center;
  std::vector<std::string> order;
  // Declared before the registration because the block captures it by reference; it is assigned by
  // the time the first post runs the block.
  NotificationCenter::ObserverToken token;
  token = center.addObserver("first", nullptr, [&](const Notification&) {
    order.push_back("first");
    // Both calls re-enter the centre from within its own post, which would hang if a non-recursive
    // lock were held around the block.
    center.removeObserver(token);
    center.post("second");
  });
  center.addObserver("second", nullptr, [&](const Notification&) { order.push_back("second"); });
  center.post("first");
  // The observer of "first" is gone by now, so this post adds nothing to order.
  center.post("first");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(NotificationCenterTest, PostsAndRegistrationsFromManyThreads) {
  NotificationCenter center;
  std::atomic<int> calls = 0;
  {
    // Leaving the scope joins the jthreads, so calls is final when it is read: 4 threads times 50
    // posts give at least 200, and more where observers of other threads overlap.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 50; ++i) {
          auto token = center.addObserver("busy", nullptr, [&](const Notification&) { ++calls; });
          center.post("busy");
          center.removeObserver(token);
        }
      });
    }
  }
  // Each post reaches at least its own thread's observer.
  EXPECT_GE(calls, 200);
}

TEST(NotificationCenterTest, TheDefaultCenterIsOneForTheProcess) {
  EXPECT_EQ(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter());
}

TEST(NotificationCenterTest, AnObserverOfAnObjectHearsOnlyThatPoster) {
  NotificationCenter center;
  // Just the addresses matter here, as identities of two posters.
  const int first = 0;
  const int second = 0;
  std::vector<const void*> heardByFirst;
  std::vector<const void*> heardByAll;
  center.addObserver("interrupted", &first, nullptr,
                     [&](const Notification& n) { heardByFirst.push_back(n.object); });
  center.addObserver("interrupted", nullptr,
                     [&](const Notification& n) { heardByAll.push_back(n.object); });
  center.post("interrupted", {}, &second);
  center.post("interrupted", {}, &first);
  center.post("interrupted");
  EXPECT_EQ(heardByFirst, std::vector<const void*>{&first});
  // The unfiltered observer also hears the post without an object, as a null pointer.
  EXPECT_EQ(heardByAll, (std::vector<const void*>{&second, &first, nullptr}));
}

}  // namespace
}  // namespace platform
