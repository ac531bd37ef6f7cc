/*
 * Tests who keeps whom alive in a key tree: a node holds its parent, the root holds the source,
 * and dropping the last node frees the whole chain. Weak pointers watch the source, and a small
 * test node with a destruction counter builds chains of any length. The counter is shared by the
 * tests, so it is set to zero after a chain is built and before it is released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "recording_source.h"
#include "roots.h"

namespace lingoset {
namespace {

using test::RecordingSource;

// A key class of its own, for chains that the generated trees cannot build:
// any length, or without a root.
class Link final : public Node {
 public:
  // Uses new because make_shared cannot reach the private constructor.
  static std::shared_ptr<Link> below(std::shared_ptr<const Node> parent) {
    return std::shared_ptr<Link>(new Link(std::move(parent)));
  }

  ~Link() override { ++destroyed; }

  std::string node() const override { return "link"; }
  std::string end() const { return leaf("end"); }

  static inline int destroyed = 0;

 private:
  explicit Link(std::shared_ptr<const Node> parent) : Node(std::move(parent)) {}
};

// Returns the deepest link, which alone holds the links above it. The first link is made before
// the loop, so a length below 1 still gives one.
std::shared_ptr<Link> chainBelow(std::shared_ptr<const Node> parent, int length) {
  auto link = Link::below(std::move(parent));
  for (int i = 1; i < length; ++i) {
    link = Link::below(link);
  }
  return link;
}

// Deep enough that releasing it one nested destructor per link would exhaust the stack.
constexpr int kLongChain = 1'000'000;

TEST(KeyOwnership, AnInnerNodeKeptAfterItsRootStillAnswers) {
  const auto source = std::make_shared<RecordingSource>();
  auto root = CommonTranslations::create(source);
  const auto accessibility = root->alert()->accessibility();

  root.reset();

  EXPECT_EQ(accessibility->error(), "text of common.alert.accessibility.error");
  EXPECT_EQ(source->asked(), std::vector<std::string>{"common.alert.accessibility.error"});
}

TEST(KeyOwnership, TheSourceIsFreedWithTheLastNode) {
  auto source = std::make_shared<RecordingSource>();
  const std::weak_ptr<RecordingSource> watch = source;
  // Moves the source in, so that the tree is its only owner and the weak pointer shows when the
  // tree lets go.
  auto root = NfcTranslations::create(std::move(source));
  auto ready = root->sheet()->subtitle()->ready();
  EXPECT_FALSE(ready->passport_ios().empty());

  root.reset();
  EXPECT_FALSE(watch.expired()) << "the kept node holds its chain and the source";

  ready.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(KeyOwnership, ALeafReadKeepsNothingAlive) {
  auto source = std::make_shared<RecordingSource>();
  const std::weak_ptr<RecordingSource> watch = source;

  // The temporary root dies at the end of this statement; the returned string must not depend on
  // it.
  const std::string text = WelcomeTranslations::create(std::move(source))->title();

  EXPECT_EQ(text, "text of welcome.title");
  EXPECT_TRUE(watch.expired());
}

TEST(KeyOwnership, ChainsBelowARootBuildTheirKeysFromTheSegments) {
  const auto source = std::make_shared<RecordingSource>();

  EXPECT_EQ(chainBelow(RetryTranslations::create(source), 3)->end(),
            "text of retry.link.link.link.end");
}

TEST(KeyOwnership, ALongChainIsReleasedWithoutNestedDestruction) {
  auto source = std::make_shared<RecordingSource>();
  const std::weak_ptr<RecordingSource> watch = source;
  auto deepest = chainBelow(MotionTranslations::create(std::move(source)), kLongChain);
  Link::destroyed = 0;

  deepest.reset();

  // Counts each link once: fewer would mean a leak in the chain.
  EXPECT_EQ(Link::destroyed, kLongChain);
  EXPECT_TRUE(watch.expired()) << "the root and its source go with the chain";
}

TEST(KeyOwnership, ARootHeldElsewhereSurvivesTheReleaseOfALongChain) {
  const auto source = std::make_shared<RecordingSource>();
  const auto root = MotionTranslations::create(source);
  auto deepest = chainBelow(root, kLongChain);
  // A second branch below the same root. It stays alive, so it does not add to the count checked
  // below.
  const auto kept = chainBelow(root, 1);
  Link::destroyed = 0;

  deepest.reset();

  EXPECT_EQ(Link::destroyed, kLongChain);
  EXPECT_EQ(root->uploading()->title(), "text of motion.uploading.title");
  EXPECT_EQ(kept->end(), "text of motion.link.end");
}

TEST(KeyOwnershipDeathTest, AChainWithoutASourceIsAProgrammingError) {
  // Two links whose top parent is null, so the walk up finds no root and the message can name only
  // "link.link.end".
  const auto orphan = chainBelow(nullptr, 2);

  EXPECT_DEATH(orphan->end(), "no translation source above the key \"link.link.end\"");
}

// Reads share nothing mutable: threads reading through one kept node, and
// dropping what they read, leave it and its chain intact.
TEST(KeyOwnership, ConcurrentReadsThroughOneNode) {
  const auto source = std::make_shared<RecordingSource>(RecordingSource::keyItself);
  const auto feedback = DocumentTranslations::create(source)->scan()->feedback();
  constexpr int kThreads = 8;
  constexpr int kReads = 500;

  std::vector<std::thread> threads;
  // One slot per thread, so the counts need no lock.
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kReads; ++i) {
        if (feedback->tilt()->error()->camera()->title() !=
            "document.scan.feedback.tilt.error.camera.title") {
          ++wrong[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    // All threads must finish before their counts and the recorded requests are read.
    thread.join();
  }

  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  // 8 threads with 500 reads each make 4000 requests. The check has to come before the read below,
  // which adds another.
  EXPECT_EQ(source->asked().size(), static_cast<std::size_t>(kThreads * kReads));
  EXPECT_EQ(feedback->iq_blur(), "document.scan.feedback.iq_blur");
}

}  // namespace
}  // namespace lingoset
