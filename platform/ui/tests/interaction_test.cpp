// Appear and disappear, tasks, timers, animations, preferences, change
// handlers, the inspector and the accessibility tree.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

using testing::TestTree;

// Shows or hides a child that logs its appearance and runs a task.
struct InteractionToggle {
  // The test's window into the view: body() stores its state handle here, so the test can set it
  // from outside. It stays empty until the first body() has run.
  std::optional<State<bool>>* shown;
  std::vector<std::string>* log;
  // Atomic because the task blocks in its wait while the test goes on, so the two run on different
  // threads.
  std::atomic<bool>* cancelled;
  View body() const {
    auto visible = useState(true);
    *shown = visible;
    auto* events = log;
    auto* stop = cancelled;
    View child = Text("child")
                     .onAppear([events] { events->push_back("appear"); })
                     .onDisappear([events] { events->push_back("disappear"); })
                     .task([stop](std::stop_token token) {
                       std::mutex mutex;
                       std::condition_variable_any wake;
                       std::unique_lock lock(mutex);
                       // The predicate is never true, so only a stop request ends the wait; other
                       // wakeups go back to sleep. Waiting on a stop token is also why this is a
                       // condition_variable_any.
                       wake.wait(lock, token, [] { return false; });
                       *stop = true;
                     });
    // Swapping in EmptyView takes the child out of the tree, which is what fires onDisappear and
    // stops its task.
    return VStack({visible.get() ? child : EmptyView()});
  }
};

TEST(Lifecycle, AppearDisappearAndTasksCancelledOnDisappear) {
  std::optional<State<bool>> shown;
  std::vector<std::string> log;
  // Outlives the tree, which is built in the inner block: the task writes to this flag and may
  // still do so while the tree is being torn down.
  std::atomic<bool> cancelled = false;
  {
    TestTree tree(InteractionToggle{&shown, &log, &cancelled});
    EXPECT_EQ(log, std::vector<std::string>{"appear"});
    shown->set(false);
    tree.tree->update();
    EXPECT_EQ(log, (std::vector<std::string>{"appear", "disappear"}));
    // The task's stop token was triggered when its view went; the tree joins
    // it later, so wait for its body to see it.
    EXPECT_TRUE(MainQueue::runUntil([&] { return cancelled.load(); }, std::chrono::seconds(10)));
  }
}

TEST(Lifecycle, TimersAndTaskSleepsRunOnTheVirtualClock) {
  int ticks = 0;
  std::atomic<int> woke = 0;
  TestTree tree(Text("t").onTimer(std::chrono::seconds(1), [&] { ++ticks; }));
  // Ticks fall at 1, 2 and 3 seconds; the half second left over gives none.
  tree.advance(std::chrono::milliseconds(3500));
  EXPECT_EQ(ticks, 3);

  auto clock = tree.clock;
  TestTree sleeper(Text("s").task([clock, &woke](std::stop_token token) {
    clock->sleepFor(std::chrono::seconds(5), token);
    woke = 1;
  }));
  // The task runs on its own thread, so the test waits until it sleeps on the clock. Advancing
  // earlier would let the sleep start late, and 5 seconds in all would no longer wake it.
  ASSERT_TRUE(clock->waitForSleepers(1, std::chrono::seconds(10)));
  clock->advance(std::chrono::seconds(4));
  EXPECT_EQ(woke.load(), 0);
  // The fifth second ends the sleep, but the task's thread still has to run, so the flag is
  // awaited in real time rather than read at once.
  clock->advance(std::chrono::seconds(1));
  EXPECT_TRUE(MainQueue::runUntil([&] { return woke.load() == 1; }, std::chrono::seconds(10)));
}

struct InteractionFader {
  std::optional<State<bool>>* faded;
  View body() const {
    auto dim = useState(false);
    *faded = dim;
    return Text("fade").opacity(dim.get() ? 0.2 : 1);
  }
};

TEST(Animation, AppliesFinalValuesAtOnceAndCompletesWhenTheClockPassesItsEnd) {
  std::optional<State<bool>> faded;
  TestTree tree(InteractionFader{&faded});
  bool completed = false;
  withAnimation(
      Animation::easeInOut(0.3), [&] { faded->set(true); }, [&] { completed = true; });
  tree.tree->update();
  const auto* opacity =
      dynamic_cast<const OpacityModifier*>(&testing::findFirst(tree.root(), "Opacity")->impl());
  ASSERT_NE(opacity, nullptr);
  // The clock has not moved since the change, yet the view already holds its end value; only the
  // record in activeAnimations() is still running.
  EXPECT_DOUBLE_EQ(opacity->opacity(), 0.2);
  auto active = tree.tree->activeAnimations();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].animation.curve, Animation::Curve::easeInOut);
  EXPECT_EQ(active[0].animation.duration, std::chrono::milliseconds(300));
  tree.advance(std::chrono::milliseconds(299));
  EXPECT_FALSE(completed);
  tree.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(completed);
  EXPECT_TRUE(tree.tree->activeAnimations().empty());

  // Repeating forever never completes.
  withAnimation(Animation::linear(1).repeatForever(), [&] { faded->set(false); });
  tree.tree->update();
  tree.advance(std::chrono::seconds(100));
  ASSERT_EQ(tree.tree->activeAnimations().size(), 1u);
  EXPECT_FALSE(tree.tree->activeAnimations()[0].end.has_value());
}

struct InteractionListKey {
  using Value = std::vector<std::string>;
  static Value defaultValue() { return {}; }
  // Appends instead of replacing, so the reported list shows the order in which values were
  // combined.
  static void reduce(Value& value, Value next) {
    value.insert(value.end(), next.begin(), next.end());
  }
};

TEST(Preferences, AreReducedInTreeOrderAndReportedOnChange) {
  std::vector<std::vector<std::string>> reports;
  TestTree tree(VStack({
                           Text("a").preference<InteractionListKey>({"a"}),
                           HStack({Text("b").preference<InteractionListKey>({"b"}),
                                   Text("c").preference<InteractionListKey>({"c"})}),
                           // A value set on a view stands for its whole subtree.
                           View(VStack({Text("x").preference<InteractionListKey>({"x"})}))
                               .preference<InteractionListKey>({"d"}),
                       })
                    .onPreferenceChange<InteractionListKey>(
                        [&](const auto& value) { reports.push_back(value); }));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::vector<std::string>{"a", "b", "c", "d"}));
  // The first report came while the tree was built. Nothing has changed since, so this update adds
  // none.
  tree.tree->update();
  EXPECT_EQ(reports.size(), 1u);
}

struct InteractionWidthKey {
  using Value = double;
  static Value defaultValue() { return 0; }
  static void reduce(Value& value, Value next) { value = next; }
};

// A preference whose handler changes what sets it: a cycle.
struct InteractionCycle {
  View body() const {
    auto width = useState(0.0);
    // Never settles: width 0 sets the preference to 1, the handler stores 1, the next body sets 2,
    // and so on.
    return Text("w")
        .preference<InteractionWidthKey>(width.get() + 1)
        .onPreferenceChange<InteractionWidthKey>([width](double value) { width.set(value); });
  }
};

TEST(Preferences, ACycleOfUpdatesIsCutOffNotHung) {
  // Building the tree already runs the cycle, so returning from the constructor at all is half of
  // the test; the flag is the other half.
  TestTree tree(InteractionCycle{});
  EXPECT_TRUE(tree.tree->hitRoundLimit());
}

TEST(Inspector, TapsAButtonFoundByIdentifierAndRespectsDisabledAncestors) {
  int taps = 0;
  // Builds a new button at each call, while all of them count into the same taps; the totals below
  // therefore run on from block to block: 2, 2, then 3.
  auto shutter = [&] {
    return Button([&] { ++taps; },
                  Circle().fill(Color::white).frame({.minWidth = 44, .minHeight = 44}))
        .accessibilityIdentifier("shutter-button");
  };
  {
    TestTree tree(shutter(), {100, 60});
    Inspector inspector(tree.tree);
    Node* button = inspector.find("shutter-button");
    ASSERT_NE(button, nullptr);
    // The label's frame has only minimum sizes, so it takes the whole offer of 100 by 60 and the
    // button with it.
    EXPECT_EQ(button->frame(), (Rect{0, 0, 100, 60}));
    EXPECT_TRUE(inspector.tap(*button));
    EXPECT_TRUE(inspector.tap(*button));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(inspector.elementsWithTraits(AccessibilityTraits::isButton()).size(), 1u);
  }
  {
    // Disabled is set on the stack around the button; the inspector still finds the node, but the
    // tap must be turned down, leaving the count at 2.
    TestTree tree(VStack({shutter()}).disabled(true), {100, 60});
    Inspector inspector(tree.tree);
    EXPECT_FALSE(inspector.tap(*inspector.find("shutter-button")));
    EXPECT_EQ(taps, 2);
  }
  {
    // A view on top that takes no hits lets the tap through; one that does
    // takes it.
    TestTree through(ZStack({shutter(), View(Color{0, 0, 0, 0.5}).allowsHitTesting(false)}),
                     {100, 60});
    Inspector inspector(through.tree);
    EXPECT_TRUE(inspector.tap(*inspector.find("shutter-button")));
    // Later children of a ZStack lie on top, so the half-transparent colour takes the tap meant
    // for the button.
    TestTree covered(ZStack({shutter(), View(Color{0, 0, 0, 0.5})}), {100, 60});
    Inspector blocked(covered.tree);
    EXPECT_FALSE(blocked.tap(*blocked.find("shutter-button")));
    EXPECT_EQ(taps, 3);
  }
}

TEST(Inspector, PressedButtonsShowTheirStyleAndTextFieldsTakeTyping) {
  int actions = 0;
  std::optional<Binding<std::string>> text;
  struct Form {
    int* actions;
    std::optional<Binding<std::string>>* text;
    View body() const {
      auto name = useState(std::string());
      *text = name.binding();
      ButtonStyle marked{[](const ButtonStyleConfiguration& configuration) {
        return configuration.label.accessibilityValue(configuration.isPressed ? "pressed" : "up");
      }};
      auto* count = actions;
      return VStack(
          {TextField("Name", name.binding()).accessibilityIdentifier("name"),
           Button("Go", [count] { ++*count; }).buttonStyle(marked).accessibilityIdentifier("go")});
    }
  };
  TestTree tree(Form{&actions, &text});
  Inspector inspector(tree.tree);
  Node* go = inspector.findFirst("Button");
  inspector.press(*go);
  // No update() is called in between: the new style shows as soon as press() returns.
  EXPECT_EQ(inspector.element("go")->value, "pressed");
  EXPECT_TRUE(inspector.release(*go));
  EXPECT_EQ(inspector.element("go")->value, "up");
  EXPECT_EQ(actions, 1);

  EXPECT_TRUE(inspector.typeText(*inspector.find("name"), "Ada"));
  EXPECT_EQ(text->get(), "Ada");
  EXPECT_EQ(inspector.element("name")->value, "Ada");
}

TEST(Inspector, ADragBelowTheMinimumDistanceIsNoDrag) {
  std::vector<double> changes;
  int ended = 0;
  DragGesture gesture{20,
                      [&](const DragValue& value) { changes.push_back(value.translation.width); },
                      [&](const DragValue&) { ++ended; }};
  TestTree tree(View(Color::white).simultaneousGesture(gesture), {100, 100});
  Inspector inspector(tree.tree);
  // Three steps of 5 reach 15, short of the minimum of 20, so neither handler is called.
  EXPECT_FALSE(inspector.drag({50, 50}, {65, 50}, 3));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(ended, 0);
  // Four steps of 10: the first is below the minimum, the second meets it exactly and counts.
  // Translations are measured from the start point, so the first one reported is 20, not 0.
  EXPECT_TRUE(inspector.drag({50, 50}, {90, 50}, 4));
  EXPECT_EQ(changes, (std::vector<double>{20, 30, 40}));
  EXPECT_EQ(ended, 1);
}

TEST(Accessibility, ReadingOrderFollowsSortPriorityWithinContainers) {
  TestTree tree(VStack({
      Text("body").accessibilitySortPriority(10),
      Text("title")
          .accessibilityAddTraits(AccessibilityTraits::isHeader())
          .accessibilitySortPriority(20),
      Text("hidden").accessibilityHidden(true),
      VStack({Text("b1"), Text("b2").accessibilitySortPriority(1)})
          .accessibilityElement(AccessibilityChildBehavior::contain),
      HStack({Text("x"), Text("y")})
          .accessibilityElement(AccessibilityChildBehavior::combine)
          .accessibilityIdentifier("xy"),
      Text("spoken").accessibilityLabel("said instead"),
  }));
  Inspector inspector(tree.tree);
  std::vector<std::string> labels;
  for (const auto& element : inspector.readingOrder()) labels.push_back(element.label);
  // Priorities 20 and 10 come first, then the rest in tree order. Inside its container b2 goes
  // before b1 with 1 against none, hidden text is left out, combined texts are joined with a
  // comma, and a label replaces the text.
  EXPECT_EQ(labels,
            (std::vector<std::string>{"title", "body", "b2", "b1", "x, y", "said instead"}));
  EXPECT_TRUE(inspector.element("xy")->traits.contains(AccessibilityTraits::isStaticText()));
  EXPECT_EQ(inspector.elementsWithTraits(AccessibilityTraits::isHeader()).size(), 1u);
}

// A 100 by 40 element at (145, 402) in the 390 by 844 tree.
TEST(Accessibility, AFrameInsetMovesTheElementsEdgesAndOnlyThem) {
  struct Row {
    const char* name;
    std::function<View(View)> inset;
    Rect frame;
  };
  // A negative inset grows the frame on all four sides: -22 moves 145 to 123 and adds 44 to each
  // length, 100 to 144 and 40 to 84. The last row shows that nested insets do not add up: -22
  // applies, not -27.
  const Row rows[] = {
      {"none", [](View v) { return v; }, {145, 402, 100, 40}},
      {"grown by 22", [](View v) { return v.accessibilityFrameInset(-22); }, {123, 380, 144, 84}},
      {"shrunk by 10", [](View v) { return v.accessibilityFrameInset(10); }, {155, 412, 80, 20}},
      // Shrinking past the middle leaves the middle: 40 high collapses, 100 wide keeps 40.
      {"shrunk past nothing",
       [](View v) { return v.accessibilityFrameInset(30); },
       {175, 422, 40, 0}},
      {"not finite", [](View v) { return v.accessibilityFrameInset(NAN); }, {145, 402, 100, 40}},
      // The outer modifier wins, as for every property.
      {"outer wins",
       [](View v) { return v.accessibilityFrameInset(-5).accessibilityFrameInset(-22); },
       {123, 380, 144, 84}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Combining the two texts gives a single element with the frame of the 100 by 40 box, so there
    // is one rectangle to compare.
    TestTree tree(row.inset(VStack({Text("a"), Text("b")})
                                .frame(100, 40)
                                .accessibilityElement(AccessibilityChildBehavior::combine)));
    Inspector inspector(tree.tree);
    const auto elements = inspector.readingOrder();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].label, "a, b");
    EXPECT_EQ(elements[0].frame, row.frame);
    // Layout is untouched.
    EXPECT_EQ(tree.root().frame(), (Rect{145, 402, 100, 40}));
  }
}

struct InteractionFocus {
  std::optional<State<bool>>* focused;
  View body() const {
    auto focus = useFocusState<bool>();
    *focused = focus;
    return VStack({Text("a").accessibilityFocused(focus.binding()), Text("b")});
  }
};

TEST(Accessibility, FocusFollowsItsBindingBothWays) {
  std::optional<State<bool>> focused;
  TestTree tree(InteractionFocus{&focused});
  Inspector inspector(tree.tree);
  EXPECT_EQ(tree.tree->accessibilityFocus(), nullptr);
  focused->set(true);
  tree.tree->update();
  ASSERT_NE(tree.tree->accessibilityFocus(), nullptr);
  // findFirst takes a mutable node while the tree hands out a const one. The search starts at the
  // focused node because that need not be the text itself.
  EXPECT_EQ(
      textContent(*testing::findFirst(const_cast<Node&>(*tree.tree->accessibilityFocus()), "Text")),
      "a");
  // The screen reader moves on: the binding turns false.
  inspector.focus(testing::findAll(tree.root(), "Text")[1]);
  EXPECT_FALSE(focused->get());

  // These settings are shared by the whole process, so the reset at the end keeps them from
  // leaking into later tests. The checks before it are EXPECTs, which do not return early.
  AccessibilitySettings::shared().setScreenReaderRunning(true);
  AccessibilitySettings::shared().postAnnouncement("Saved");
  EXPECT_TRUE(isScreenReaderRunning());
  EXPECT_EQ(AccessibilitySettings::shared().announcements(), std::vector<std::string>{"Saved"});
  AccessibilitySettings::shared().reset();
}

}  // namespace
}  // namespace platform::ui
