// View state by identity, bindings, observed objects and the environment.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

using testing::TestTree;

// Shows its count; hands its state out so the test can write it.
struct StateCounter {
  // Only seeds the state on the first render under an identity; later values passed here are
  // ignored.
  int initial;
  std::optional<State<int>>* handle;
  View body() const {
    // Returns the stored state when this identity already has one, so the number shown can differ
    // from initial.
    auto count = useState(initial);
    *handle = count;
    return Text(std::to_string(count.get()));
  }
};

// Renders a counter with an initial value and an id of its own state.
struct StateCounterHost {
  // Filled in by body, so they are empty until the tree has first rendered.
  std::optional<State<int>>* hostInitial;
  std::optional<State<int>>* hostGeneration;
  std::optional<State<int>>* counter;
  View body() const {
    auto initial = useState(1);
    auto generation = useState(0);
    *hostInitial = initial;
    *hostGeneration = generation;
    // The generation is the child's id: changing it gives the child a new identity and so fresh
    // state, while changing only initial renders the same child again.
    return View(StateCounter{initial.get(), counter}).id(generation.get());
  }
};

// Writes take effect in the tree at update(), so each step sets a state, updates and then reads
// the text. The shown values run 1, 5, still 5 after the initial value becomes 9, and then 9 under
// the new id.
TEST(ViewState, KeepsItsFirstValueAcrossRendersAndStartsOverWhenTheIdChanges) {
  std::optional<State<int>> initial, generation, counter;
  TestTree tree(StateCounterHost{&initial, &generation, &counter});
  Node* text = testing::findFirst(tree.root(), "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(textContent(*text), "1");

  counter->set(5);
  tree.tree->update();
  EXPECT_EQ(textContent(*testing::findFirst(tree.root(), "Text")), "5");

  // The parent renders the child again with a new initial value: the child
  // keeps its own.
  initial->set(9);
  tree.tree->update();
  EXPECT_EQ(textContent(*testing::findFirst(tree.root(), "Text")), "5");

  // A new id is a new view: its state starts from the current initial value.
  generation->set(1);
  tree.tree->update();
  EXPECT_EQ(textContent(*testing::findFirst(tree.root(), "Text")), "9");
}

// A row whose state is kept by its id in a for-each, wherever it moves.
struct StateRow {
  std::string name;
  // Gains an entry at every evaluation of a row, so after several renders one name can appear more
  // than once.
  std::vector<std::pair<std::string, std::optional<State<int>>>>* handles;
  View body() const {
    auto taps = useState(0);
    handles->emplace_back(name, taps);
    return Text(name + ":" + std::to_string(taps.get()));
  }
};

struct StateRowList {
  std::optional<State<std::vector<std::string>>>* names;
  std::vector<std::pair<std::string, std::optional<State<int>>>>* handles;
  View body() const {
    auto rows = useState(std::vector<std::string>{"a", "b", "c"});
    *names = rows;
    // A local copy lets the row closure capture the pointer itself instead of this view, whose
    // lifetime it then does not depend on.
    auto* out = handles;
    return VStack({ForEach(rows.get(), [out](const std::string& name) {
      return StateRow{name, out};
    })});
  }
};

// Only b is set to 3, then the order changes from a, b, c to b, c, a. State kept by position would
// leave the 3 on the second row, giving c:3; state kept by id moves it to the front with b.
TEST(ViewState, ForEachKeepsStateByIdWhenRowsMove) {
  std::optional<State<std::vector<std::string>>> names;
  std::vector<std::pair<std::string, std::optional<State<int>>>> handles;
  TestTree tree(StateRowList{&names, &handles});
  for (auto& [name, state] : handles) {
    // Setting a state must not evaluate rows on the spot: that would append to handles while this
    // loop walks it.
    if (name == "b") state->set(3);
  }
  handles.clear();
  names->set({"b", "c", "a"});
  tree.tree->update();
  std::vector<std::string> shown;
  for (Node* text : testing::findAll(tree.root(), "Text")) shown.push_back(textContent(*text));
  EXPECT_EQ(shown, (std::vector<std::string>{"b:3", "c:0", "a:0"}));
}

// The child never holds the string itself: it gets a binding to the owner's state and hands it
// out. Setting that binding changes the owner's state, and the next update renders the child with
// the new text.
TEST(ViewState, BindingsWriteThroughToTheirOwner) {
  std::optional<Binding<std::string>> binding;
  struct Child {
    Binding<std::string> text;
    std::optional<Binding<std::string>>* out;
    View body() const {
      *out = text;
      return Text(text.get());
    }
  };
  struct Owner {
    std::optional<Binding<std::string>>* out;
    View body() const {
      auto text = useState(std::string("before"));
      return Child{text.binding(), out};
    }
  };
  TestTree tree(Owner{&binding});
  binding->set("after");
  tree.tree->update();
  EXPECT_EQ(textContent(*testing::findFirst(tree.root(), "Text")), "after");
  // A constant binding needs no state behind it and so works outside any tree.
  EXPECT_EQ(Binding<int>::constant(4).get(), 4);
}

// An observable model: published values tell observers before they change.
class StateModel final : public ObservableObject {
 public:
  // Takes the model itself, which is how a change of this value reaches the model's observers.
  Published<int> value{*this, 0};
};

struct StateObserver {
  std::shared_ptr<StateModel> model;
  int* evaluations;
  View body() const {
    ++*evaluations;
    // Reading through the hook is what ties this view to the model; the bystander beside it has no
    // such call and is not evaluated again.
    auto observed = useObservedObject(model);
    return Text(std::to_string(observed->value.get()));
  }
};

struct StateBystander {
  int* evaluations;
  View body() const {
    ++*evaluations;
    return Text("still");
  }
};

// Counts body evaluations to show which views an update touches. Both views are evaluated once
// when the tree is made; after the model changes, only the observer's count rises.
TEST(ObservedObject, NotifiesBeforeTheChangeAndReevaluatesOnlyItsObservers) {
  auto model = std::make_shared<StateModel>();
  std::vector<int> seenWhenNotified;
  // Reads the model from inside the notification, so the list records the value as it stood at
  // that moment.
  auto token = model->observeWillChange([&] { seenWhenNotified.push_back(model->value.get()); });
  int observerEvaluations = 0;
  int bystanderEvaluations = 0;
  TestTree tree(
      VStack({StateObserver{model, &observerEvaluations}, StateBystander{&bystanderEvaluations}}));
  EXPECT_EQ(observerEvaluations, 1);
  EXPECT_EQ(bystanderEvaluations, 1);

  model->value.set(7);
  // The notification for the change to 7 still saw the old value 0.
  EXPECT_EQ(seenWhenNotified, std::vector<int>{0});
  tree.tree->update();
  EXPECT_EQ(observerEvaluations, 2);
  EXPECT_EQ(bystanderEvaluations, 1);
  EXPECT_EQ(textContent(*testing::findFirst(tree.root(), "Text")), "7");

  // Two changes before an update evaluate the observer once.
  model->value.set(8);
  model->value.set(9);
  tree.tree->update();
  // The count goes from 2 to 3, not 4, although the value was set twice.
  EXPECT_EQ(observerEvaluations, 3);
}

// Counts reads of the default. Each read returns the next number, so a cached default would show
// up as a repeated value.
int stateDefaultReads = 0;
struct CountedDefaultKey {
  using Value = int;
  static Value defaultValue() { return ++stateDefaultReads; }
};

struct EnvironmentReader {
  std::vector<int>* seen;
  View body() const {
    seen->push_back(useEnvironment<CountedDefaultKey>());
    return EmptyView();
  }
};

// The counter is global, so it is reset before the tree is made. The first reader gets 1, the
// middle one finds the written 100 without touching the default, and the last gets 2.
TEST(Environment, WritesReachOnlyTheirSubtreeAndDefaultsAreComputedOnEveryRead) {
  std::vector<int> seen;
  stateDefaultReads = 0;
  TestTree tree(VStack({
      EnvironmentReader{&seen},
      View(VStack({EnvironmentReader{&seen}})).environment<CountedDefaultKey>(100),
      EnvironmentReader{&seen},
  }));
  // The first and last read the default, computed anew each time; the middle
  // one sees the write above it.
  EXPECT_EQ(seen, (std::vector<int>{1, 100, 2}));

  EnvironmentValues values;
  // The tree's two default reads left the counter at 2, so these direct reads give 3 and 4.
  EXPECT_EQ(values.get<CountedDefaultKey>(), 3);
  EXPECT_EQ(values.get<CountedDefaultKey>(), 4);
}

// The middle reader asks for disabled(false) under an ancestor with disabled(true) and still reads
// false: an inner view cannot enable what an outer one disabled. The last reader shows that
// disabled(false) alone leaves the view enabled.
TEST(Environment, DisabledIsTheAndOfAllAncestors) {
  std::vector<bool> seen;
  struct Reader {
    std::vector<bool>* seen;
    View body() const {
      seen->push_back(useEnvironment<IsEnabledKey>());
      return EmptyView();
    }
  };
  TestTree tree(VStack({
      Reader{&seen},
      View(VStack({View(Reader{&seen}).disabled(false)})).disabled(true),
      View(Reader{&seen}).disabled(false),
  }));
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(Environment, ColorSchemeFollowsTheCurrentInterfaceStyle) {
  // Nothing is written into these values, so both reads of the colour scheme follow the style in
  // force at that moment, even though the object is the same.
  EnvironmentValues values;
  {
    ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
    EXPECT_EQ(values.get<ColorSchemeKey>(), ColorScheme::dark);
  }
  {
    ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
    EXPECT_EQ(values.get<ColorSchemeKey>(), ColorScheme::light);
  }
  // These settings are shared by the whole process; the reset below keeps the change from reaching
  // other tests.
  AccessibilitySettings::shared().setReduceMotion(true);
  EXPECT_TRUE(values.get<AccessibilityReduceMotionKey>());
  AccessibilitySettings::shared().reset();
  EXPECT_FALSE(values.get<AccessibilityReduceMotionKey>());
}

TEST(Text, LocalisedKeysAreLookedUpAndInterpolated) {
  EnvironmentValues environment;
  // Knows a single key and returns any other unchanged.
  environment.set<LocalizerKey>([](const std::string& key, const std::string&) {
    return key == "greeting" ? std::string("Hello %@, you have %d items") : key;
  });
  ViewTree::Options options;
  // The tree is made directly from options here because the localizer has to be in its environment
  // from the first render.
  options.measurer = testing::stepMeasurer();
  options.clock = std::make_shared<VirtualClock>();
  options.environment = environment;
  auto tree =
      ViewTree::make(VStack({Text(LocalizedStringKey{"greeting", {"Ada", "3"}}), Text("greeting")}),
                     std::move(options));
  auto texts = testing::findAll(*tree->root(), "Text");
  // The first text is a localised key, the second a plain string spelled like that key, which must
  // stay as it is.
  ASSERT_EQ(texts.size(), 2u);
  // Arguments fill the placeholders in order, and all of them are strings: %d takes "3" just as %@
  // takes "Ada".
  EXPECT_EQ(textContent(*texts[0]), "Hello Ada, you have 3 items");
  EXPECT_EQ(textContent(*texts[1]), "greeting");
  // Numbered placeholders pick arguments by position, counted from 1, and a doubled percent sign
  // gives a single one.
  EXPECT_EQ(interpolate("%2$@ before %1$@, 100%%", {"a", "b"}), "b before a, 100%");
  EXPECT_EQ(interpolate("missing %@", {}), "missing ");
  // Translations come from outside: a position too large for any number is
  // an argument that is not there, not a crash.
  EXPECT_EQ(interpolate("big %99999999999999999999999$@ end", {"a"}), "big  end");
}

}  // namespace
}  // namespace platform::ui
