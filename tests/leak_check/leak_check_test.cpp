// The leak checker at the end of a test process scans every thread's
// storage, including the storage of modules loaded at run time, which this C
// library mallocs. Wherever such a block lands, the check must neither crash
// nor lose the blocks the storage refers to.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
// Where a header of an older C library's storage block would end: the
// allocator's chunk header lies there instead.
constexpr std::uintptr_t kHeaderEnd = 16;

using HoldInThreadStorage = void** (*)();

// A thread that tries to get its storage block kHeaderEnd bytes past a page
// start, and keeps the block until it is let go.
class SteeredThread {
 public:
  explicit SteeredThread(HoldInThreadStorage hold)
      : thread_([this, hold, release = release_.get_future()] {
          steer();
          void** slot = hold();
          slot_.set_value(reinterpret_cast<std::uintptr_t>(slot));
          for (void* block : spent_) std::free(block);
          release.wait();
          std::free(*slot);
        }) {}
  ~SteeredThread() {
    release_.set_value();
    thread_.join();
  }

  std::uintptr_t slot() { return slotFuture_.get(); }

 private:
  // The allocator hands out same-sized blocks at a fixed stride: take them
  // until the next one is the block wanted.
  void steer() {
    for (int i = 0; i < 4096; ++i) {
      spent_.push_back(std::malloc(sizeof(void*)));
      if (spent_.size() < 2) continue;
      auto last = reinterpret_cast<std::uintptr_t>(spent_.back());
      auto stride = last - reinterpret_cast<std::uintptr_t>(spent_[spent_.size() - 2]);
      if ((last + stride) % kPage == kHeaderEnd) return;
    }
  }

  std::vector<void*> spent_;
  std::promise<std::uintptr_t> slot_;
  std::future<std::uintptr_t> slotFuture_ = slot_.get_future();
  std::promise<void> release_;
  std::thread thread_;
};

TEST(LeakCheck, ScansThreadStorageBlocksWhereverTheyLie) {
  void* module = dlopen(KIT_THREAD_STORAGE_MODULE, RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  auto hold = reinterpret_cast<HoldInThreadStorage>(dlsym(module, "holdInThreadStorage"));
  ASSERT_NE(hold, nullptr) << dlerror();

  // Each try is a new thread, so a new block; a thread whose block missed
  // ends at once.
  std::unique_ptr<SteeredThread> steered;
  for (int tries = 0; tries < 64 && !steered; ++tries) {
    auto thread = std::make_unique<SteeredThread>(hold);
    if (thread->slot() % kPage == kHeaderEnd) steered = std::move(thread);
  }
  ASSERT_NE(steered, nullptr) << "no storage block landed where wanted";

  // Neither a crash in the checker nor the held block taken for a leak.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
