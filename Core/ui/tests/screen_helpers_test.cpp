// The interface orientation for analytics, the screen helper and moving the
// screen reader's focus to a view when it appears.

#include "Core/analytics/current_orientation.h"

#include <gtest/gtest.h>

#include <atomic>

#include "Core/analytics/screen_helper.h"
#include "Core/ui/components/focus_on_appear.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using eventline::Screen;
using ui::controllers::Application;
using ui::controllers::InterfaceOrientation;
using ui::controllers::WindowScene;

// Connects scenes to the process's application for one test.
class ConnectedScenes {
 public:
  // Takes back just the scenes that went through this object. As a destructor it also runs when an
  // assertion ends the test early, so no scene stays behind in the process-wide application, which
  // WithoutAWindowSceneIsPortrait requires to be empty at its start.
  ~ConnectedScenes() {
    for (const auto& scene : scenes_) Application::shared().disconnect(scene);
  }
  void connect(std::shared_ptr<ui::controllers::Scene> scene) {
    // Keep a copy before the next line moves the argument away; the destructor needs it to name
    // the scene to disconnect.
    scenes_.push_back(scene);
    Application::shared().connect(std::move(scene));
  }

 private:
  std::vector<std::shared_ptr<ui::controllers::Scene>> scenes_;
};

std::shared_ptr<WindowScene> windowScene(InterfaceOrientation orientation) {
  auto scene = std::make_shared<WindowScene>();
  scene->setInterfaceOrientation(orientation);
  return scene;
}

struct OrientationCase {
  const char* name;
  InterfaceOrientation orientation;
  Screen::Orientation expected;
};

class CurrentOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(CurrentOrientationTest, FollowsTheFirstWindowScene) {
  ConnectedScenes scenes;
  // A scene that shows no windows is passed over.
  scenes.connect(std::make_shared<ui::controllers::Scene>());
  // The order of connecting matters. In the Portrait, UpsideDown and Unknown rows an answer taken
  // from the last window scene would be landscape and fail; the two landscape rows alone could not
  // tell first from last.
  scenes.connect(windowScene(GetParam().orientation));
  scenes.connect(windowScene(InterfaceOrientation::landscapeLeft));
  EXPECT_EQ(currentOrientation(Application::shared()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, CurrentOrientationTest,
    ::testing::Values(
        OrientationCase{"Portrait", InterfaceOrientation::portrait, Screen::Orientation::portrait},
        OrientationCase{"UpsideDown", InterfaceOrientation::portraitUpsideDown,
                        Screen::Orientation::portrait},
        OrientationCase{"Unknown", InterfaceOrientation::unknown, Screen::Orientation::portrait},
        OrientationCase{"LandscapeLeft", InterfaceOrientation::landscapeLeft,
                        Screen::Orientation::landscape},
        OrientationCase{"LandscapeRight", InterfaceOrientation::landscapeRight,
                        Screen::Orientation::landscape}),
    kit::testing::RowName());

TEST(CurrentOrientation, WithoutAWindowSceneIsPortrait) {
  // A scene left connected by another test would decide the answer below, so the test stops here
  // unless the application starts empty.
  ASSERT_TRUE(Application::shared().connectedScenes().empty());
  EXPECT_EQ(currentOrientation(Application::shared()), Screen::Orientation::portrait);
  ConnectedScenes scenes;
  scenes.connect(std::make_shared<ui::controllers::Scene>());
  EXPECT_EQ(currentOrientation(Application::shared()), Screen::Orientation::portrait);
}

TEST(ScreenHelper, ProvidesTheScreenAndTheOrientation) {
  ConnectedScenes scenes;
  scenes.connect(windowScene(InterfaceOrientation::landscapeRight));
  auto screen = std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, 3);
  const ScreenHelper helper(&Application::shared(), screen);
  // Reading through ScreenProviding checks what a caller that knows only the interface gets.
  const ScreenProviding& provider = helper;
  EXPECT_EQ(provider.orientation(), Screen::Orientation::landscape);
  EXPECT_EQ(provider.size(), (platform::Screen::Size{390, 844}));
  EXPECT_EQ(provider.scale(), 3);

  // From another thread the orientation is read on the main queue.
  std::optional<Screen::Orientation> read;
  // Atomic because this thread polls it while the reader sets it. The plain `read` needs no lock:
  // it is written before `done` is set and looked at only after the join.
  std::atomic<bool> done = false;
  std::jthread reader([&] {
    read = provider.orientation();
    done = true;
  });
  // This thread has to turn the main queue before it joins. Joining first would block it while the
  // reader waits for its answer from that same queue, and neither would go on.
  EXPECT_TRUE(platform::MainQueue::runUntil([&] { return done.load(); }, std::chrono::seconds(30)));
  reader.join();
  EXPECT_EQ(read, Screen::Orientation::landscape);
}

// A screen whose body can be shown or left out, with a focusable title.
struct FocusScreen {
  // Both values are behind shared pointers because the view is handed to the tree as a value. The
  // handler counts and reads through them, so the test sees the count and can change the condition
  // later without building another handler.
  std::shared_ptr<int> asked;
  std::shared_ptr<bool> condition;
  bool shown;
  ui::View body() const {
    // A different view in place of the stack takes the title out of the tree, so showing it again
    // counts as a new appearance.
    if (!shown) return ui::Text("elsewhere");
    return ui::VStack({
        focusOnAppear(ui::Text("Title"),
                      [asked = asked, condition = condition] {
                        // Counted before the condition is answered, so a refusal is counted as
                        // well.
                        ++*asked;
                        return *condition;
                      }),
        ui::Text("Body"),
    });
  }
};

// Gives an empty string when nothing has the focus. The focus may rest on a view wrapped around
// the text, so the text is searched for from the focused node; the node must hold a Text. The cast
// only satisfies the search's parameter, as nothing is changed here.
std::string focusedText(ui::ViewTree& tree) {
  const ui::Node* focus = tree.accessibilityFocus();
  if (focus == nullptr) return "";
  return ui::textContent(*ui::testing::findFirst(const_cast<ui::Node&>(*focus), "Text"));
}

// Lets the main queue run what the appear handlers left for it.
void drainMainQueue(ui::ViewTree& tree) {
  bool drained = false;
  // Queued behind what is already waiting, so once the flag is set the earlier blocks have had
  // their turn. The update follows for the same reason: a focus they asked for is then in the
  // tree.
  platform::mainQueue()->async([&] { drained = true; });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return drained; }, std::chrono::seconds(30)));
  tree.update();
}

TEST(FocusOnAppear, MovesTheFocusOnTheNextTurnWhenTheConditionHolds) {
  auto asked = std::make_shared<int>(0);
  auto condition = std::make_shared<bool>(true);
  ui::testing::TestTree tree(FocusScreen{asked, condition, true});
  // The condition is asked while the view appears, before the main queue turns; only the move of
  // the focus waits.
  EXPECT_EQ(*asked, 1);
  EXPECT_EQ(tree.tree->accessibilityFocus(), nullptr) << "not before the main queue's next turn";
  drainMainQueue(*tree.tree);
  EXPECT_EQ(focusedText(*tree.tree), "Title");
}

TEST(FocusOnAppear, AsksAgainEachTimeTheViewComesBack) {
  auto asked = std::make_shared<int>(0);
  auto condition = std::make_shared<bool>(false);
  ui::testing::TestTree tree(FocusScreen{asked, condition, true});
  // The screen goes away and comes back.
  const auto awayAndBack = [&] {
    // The update between the two roots is needed: without it the tree could go from shown to shown
    // and never see the title leave.
    tree.tree->setRoot(FocusScreen{asked, condition, false});
    tree.tree->update();
    tree.tree->setRoot(FocusScreen{asked, condition, true});
    tree.tree->update();
    drainMainQueue(*tree.tree);
  };
  drainMainQueue(*tree.tree);
  EXPECT_EQ(*asked, 1);
  EXPECT_EQ(tree.tree->accessibilityFocus(), nullptr);

  // Away and back with the condition still false: asked, and not moved.
  awayAndBack();
  EXPECT_EQ(*asked, 2);
  EXPECT_EQ(tree.tree->accessibilityFocus(), nullptr);

  // Back once more, now that the condition holds.
  *condition = true;
  awayAndBack();
  // Three appearances give three questions: refused, refused, granted. An earlier refusal does not
  // use up the view's chance.
  EXPECT_EQ(*asked, 3);
  EXPECT_EQ(focusedText(*tree.tree), "Title");
}

}  // namespace
}  // namespace core
