// The open-URL action, dynamic type through the environment, and driving
// disappearance from outside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

TEST(OpenURL, TheSystemActionOpensOnlyWebAddresses) {
  std::vector<std::string> launched;
  // The launcher is shared state outside this test, and the lambda refers to a local vector, so
  // the previous launcher is kept here and put back once the system action has been checked.
  auto previous = setURLLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  const OpenURLAction open = OpenURLAction::system();
  EXPECT_EQ(open("https://example.com/help"), OpenURLAction::Result::systemAction);
  // The scheme is matched without regard to case, yet the launcher gets the address as it was
  // written.
  EXPECT_EQ(open("HTTP://example.com"), OpenURLAction::Result::systemAction);
  EXPECT_EQ(open("file:///etc/passwd"), OpenURLAction::Result::discarded);
  EXPECT_EQ(open("javascript:alert(1)"), OpenURLAction::Result::discarded);
  // A web scheme with nothing after it is not enough.
  EXPECT_EQ(open("https://"), OpenURLAction::Result::discarded);
  EXPECT_EQ(open("not a url"), OpenURLAction::Result::discarded);
  // Discarded addresses must not reach the launcher, so just the two accepted ones are recorded,
  // in order.
  EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/help", "HTTP://example.com"}));
  setURLLauncher(std::move(previous));

  // A subtree may install its own action.
  EnvironmentValues environment;
  std::vector<std::string> recorded;
  environment.set<OpenURLKey>(OpenURLAction([&](const std::string& url) {
    recorded.push_back(url);
    return OpenURLAction::Result::handled;
  }));
  // The system action discards a file address, but an installed action receives it: the filter
  // belongs to the system action and not to the lookup in the environment.
  EXPECT_EQ(environment.get<OpenURLKey>()("file:///x"), OpenURLAction::Result::handled);
  EXPECT_EQ(recorded, std::vector<std::string>{"file:///x"});
}

TEST(DynamicType, TextStylesScaleWithTheEnvironmentsTextSize) {
  auto tree = [](DynamicTypeSize size) {
    return std::make_unique<testing::TestTree>(
        VStack(
            {Text("ab").font(Font::system(FontTextStyle::body)), Text("ab").font(Font::system(17))})
            .environment<DynamicTypeSizeKey>(size),
        Size{300, 300});
  };
  auto normal = tree(DynamicTypeSize::large);
  auto large = tree(DynamicTypeSize::accessibility3);
  // Index 0 is the text in the body style and index 1 the one with a fixed size, in the order the
  // stack lists them.
  const auto normalTexts = testing::findAll(normal->root(), "Text");
  const auto largeTexts = testing::findAll(large->root(), "Text");
  // Body is 17 points at the default size and grows with the setting; a
  // fixed size does not.
  EXPECT_EQ(normalTexts[0]->frame().height, 17 * 1.2);
  EXPECT_GT(largeTexts[0]->frame().height, normalTexts[0]->frame().height);
  EXPECT_EQ(largeTexts[1]->frame().height, normalTexts[1]->frame().height);
}

TEST(MainLoopClock, RunsScheduledWorkOnTheMainQueuesLoopUnlessCancelled) {
  auto clock = mainLoopClock();
  bool ran = false;
  bool cancelledRan = false;
  clock->schedule(std::chrono::milliseconds(1), [&] { ran = true; });
  // Cancelled before the loop has had a chance to run it, with the same delay as the work that
  // must run.
  clock->schedule(std::chrono::milliseconds(1), [&] { cancelledRan = true; })->cancel();
  EXPECT_TRUE(MainQueue::runUntil([&] { return ran; }, std::chrono::seconds(10)));
  // The condition stays false, so the loop goes on for the full 20 ms and cancelled work that was
  // still queued would show itself.
  MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_FALSE(cancelledRan);
}

TEST(Lifecycle, ClearingATreeRunsEveryDisappearHandler) {
  std::vector<std::string> log;
  testing::TestTree tree(VStack({Text("a").onDisappear([&] { log.push_back("a"); }),
                                 Text("b").onDisappear([&] { log.push_back("b"); })})
                             .onDisappear([&] { log.push_back("stack"); }));
  tree.tree->clear();
  // The parent's handler comes before those of its children, which follow in their order in the
  // stack.
  EXPECT_EQ(log, (std::vector<std::string>{"stack", "a", "b"}));
  // A cleared tree still has a root, an empty view in place of the stack.
  EXPECT_EQ(tree.tree->root()->typeName(), "EmptyView");
}

}  // namespace
}  // namespace platform::ui
