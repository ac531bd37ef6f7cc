// The permission gate on screen: the navigation bar hidden exactly while the
// primer is up, the primer's button through to the screen built from the
// session, the caller told of a refusal at every rendering, a parent's new
// rendering keeping the granted screen and its session, a new gate starting
// over, a removed gate freed, and the gate value that native modules call.

#include "Core/ui/screens/permissions_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/tests/recording_tracker.h"
#include "Core/ui/screens/with_permissions.h"
#include "Core/ui/tests/permission_gate_test_support.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;
using testing::CameraOpener;
using testing::RecordingTracker;
using testing::ScriptedPermissionsManager;
using Auth = PermissionAuthorisationStatus;
using Model = PermissionsWrapperViewModel;

// The screen behind the gate: its own state, to see it kept.
struct GatedCameraScreen {
  std::shared_ptr<CameraSessionProtocol> session;
  // A slot outside the view where body leaves its state handle, so a test can read and set the
  // state. Every screen the fixture builds shares the same slot, so the handle survives a rebuilt
  // view value.
  std::shared_ptr<std::optional<ui::State<int>>> shots;
  ui::View body() const {
    auto taken = ui::useState(0);
    *shots = taken;
    return ui::Text("Camera " + std::to_string(taken.get()))
        .accessibilityIdentifier("camera-screen");
  }
};

// What the test changes on the screen that holds the gate.
struct HostControls {
  // All three are empty until GateHost's body has run once, so a test must call showGate before it
  // sets any of them.
  std::optional<ui::State<int>> renders;
  std::optional<ui::State<bool>> gateShown;
  std::optional<ui::State<int>> generation;
};

// A module's screen: a new gate value (with a new model) at each rendering.
struct GateHost {
  // Called at each rendering that shows the gate, so the wrapper and its model are new each time
  // even when the gate on screen is the same.
  std::function<ui::View()> gate;
  std::shared_ptr<HostControls> controls;
  ui::View body() const {
    auto renders = ui::useState(0);
    auto shown = ui::useState(true);
    auto generation = ui::useState(0);
    controls->renders = renders;
    controls->gateShown = shown;
    controls->generation = generation;
    // The count serves only to make the host render again; nothing in the gate depends on it.
    std::vector<ui::View> children{ui::Text("Rendered " + std::to_string(renders.get()))};
    // The id decides whether a new gate value continues the old gate. While generation stays 0 the
    // gate's place keeps its first model; going to 1 makes it another gate, which starts from
    // nothing. With shown false the gate is left out of the tree.
    if (shown.get()) children.push_back(gate().id(generation.get()));
    return ui::VStack(std::move(children));
  }
};

// Shows a gate inside a host screen and records what it does to its surroundings: models made,
// sessions handed to the content, refusals told. A test sets the permission status and camera
// outcome first, calls showGate, then changes the host through controls and calls updateScreen to
// see the effect.
class PermissionsWrapperTest : public controllers::testing::ControllerTest {
 public:
  // A gate as a module builds it; every model made is listed (weakly: the
  // fixture keeps none alive).
  ui::View makeGate(Permission permission = Permission::camera) {
    PermissionsWrapper wrapper(
        permission, manager, camera.function(), tracker, testing::primerKeys(),
        [this] { ++refusalsTold; },
        [this](std::shared_ptr<CameraSessionProtocol> session) {
          // Noted at each build of the content, so the list can hold the same session more than
          // once.
          sessionsBuiltWith.push_back(session);
          return GatedCameraScreen{session, shots};
        });
    // Taken before the wrapper is turned into a view. As this reference is weak, expired() later
    // tells whether the tree and pending callbacks have let the model go.
    models.push_back(wrapper.viewModel);
    return wrapper;
  }
  // The gate's screen in a navigation stack whose bar shows.
  void showGate() {
    // The gate reads the permission status when it appears, so statuses and camera.outcome must be
    // set before this.
    screen = std::make_shared<controllers::HostingController>(
        GateHost{[this] { return makeGate(); }, controls});
    navigation = std::make_shared<controllers::NavigationController>();
    navigation->setViewControllers({screen}, false);
    // The bar starts out shown, so a hidden bar seen later is the gate's doing.
    navigation->setNavigationBarHidden(false, false);
    window = show(navigation);
    // Lays the window out and mounts the hider in it.
    (void)ui::paintWindow(*window);
  }
  // Setting a state from a test shows on screen only after this. The paint follows the tree update
  // so that a hider that was added or removed takes effect on the navigation bar too.
  void updateScreen() {
    screen->tree()->update();
    (void)ui::paintWindow(*window);
  }
  ui::Inspector inspector() const { return ui::Inspector(screen->tree()); }
  bool showsCameraScreen() const { return inspector().find("camera-screen") != nullptr; }
  bool showsPrimer() const { return inspector().find("primary-button") != nullptr; }
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  void pressPrimerButton() {
    auto* button = inspector().find("primary-button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(inspector().tap(*button));
  }
  // Answers the request on a thread of its own and lets the screen follow.
  void answerFromAnotherThread(std::size_t request, bool granted) {
    // requests() returns a copy, so the callback is called without the manager's lock held. An
    // index with no request throws and fails the test.
    const auto answer = manager->requests().at(request).onComplete;
    // Joined before the main queue turns, so the answer has been handed over by the time the turn
    // delivers it to the model.
    std::thread([answer, granted] { answer(granted); }).join();
    runMainQueueTurn();
    updateScreen();
  }

  // Members are destroyed in reverse order, so the window, navigation and screen pointers are let
  // go before the manager, camera and counters that the gate's closures use.
  std::shared_ptr<ScriptedPermissionsManager> manager =
      std::make_shared<ScriptedPermissionsManager>();
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  CameraOpener camera;
  int refusalsTold = 0;
  std::vector<std::shared_ptr<CameraSessionProtocol>> sessionsBuiltWith;
  std::shared_ptr<std::optional<ui::State<int>>> shots =
      std::make_shared<std::optional<ui::State<int>>>();
  std::vector<std::weak_ptr<Model>> models;
  std::shared_ptr<HostControls> controls = std::make_shared<HostControls>();
  std::shared_ptr<controllers::HostingController> screen;
  std::shared_ptr<controllers::NavigationController> navigation;
  std::shared_ptr<controllers::Window> window;
};

TEST_F(PermissionsWrapperTest, TheBarIsHiddenExactlyWhileThePrimerIsUp) {
  struct Step {
    const char* name;
    std::function<void(PermissionsWrapperTest&)> act;
    bool primer;
    bool cameraScreen;
  };
  // The steps build on each other and cannot be reordered. Pressing the button only sends the
  // request, so the primer and the hidden bar stay until the answer in the third step.
  const std::vector<Step> steps = {
      {"appeared, undetermined", [](auto&) {}, true, false},
      {"button pressed", [](auto& test) { test.pressPrimerButton(); }, true, false},
      {"granted", [](auto& test) { test.answerFromAnotherThread(0, true); }, false, true},
  };
  showGate();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act(*this);
    EXPECT_EQ(showsPrimer(), step.primer);
    EXPECT_EQ(showsCameraScreen(), step.cameraScreen);
    EXPECT_EQ(navigation->isNavigationBarHidden(), step.primer);
  }
  ASSERT_EQ(manager->requests().size(), 1u);
  // A failed size check must stop the test here, since the next line reads the first element.
  ASSERT_EQ(sessionsBuiltWith.size(), 1u) << "built once, for the state's session";
  EXPECT_EQ(sessionsBuiltWith[0], camera.opened.at(0));
  EXPECT_EQ(camera.calls, 1);
}

// One status found at the first appearance, with the expected result. refusalsTold is exact: 1
// means that showing the gate once told the caller once.
struct FirstStatusRow {
  std::string name;
  Auth status;
  CameraOpener::Outcome camera;
  bool cameraScreen;
  int refusalsTold;
};

class PermissionsWrapperFirstStatusTest : public PermissionsWrapperTest,
                                          public ::testing::WithParamInterface<FirstStatusRow> {};

TEST_P(PermissionsWrapperFirstStatusTest, ShowsTheBarUnlessOnThePrimer) {
  const auto& row = GetParam();
  manager->statuses[Permission::camera] = row.status;
  camera.outcome = row.camera;
  showGate();
  // Holds in all rows, refused ones too, because none of them reaches the primer.
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(showsPrimer());
  EXPECT_EQ(showsCameraScreen(), row.cameraScreen);
  EXPECT_EQ(refusalsTold, row.refusalsTold);
}

// Denied and restricted keep a camera that would open, so their refusal comes from the status
// alone. The last row has the status granted, so its refusal can come only from the opener's
// exception.
INSTANTIATE_TEST_SUITE_P(Statuses, PermissionsWrapperFirstStatusTest,
                         ::testing::Values(FirstStatusRow{"Granted", Auth::granted,
                                                          CameraOpener::Outcome::session, true, 0},
                                           FirstStatusRow{"Denied", Auth::denied,
                                                          CameraOpener::Outcome::session, false, 1},
                                           FirstStatusRow{"Restricted", Auth::restricted,
                                                          CameraOpener::Outcome::session, false, 1},
                                           // A camera that cannot be opened reads as a refusal.
                                           FirstStatusRow{"GrantedButTheCameraFails", Auth::granted,
                                                          CameraOpener::Outcome::throws, false, 1}),
                         kit::testing::RowName());

TEST_F(PermissionsWrapperTest, ARefusalIsToldAtEveryRenderingWhileRefused) {
  manager->statuses[Permission::camera] = Auth::denied;
  showGate();
  EXPECT_EQ(refusalsTold, 1);
  // Changes nothing about the permission; the host's new rendering alone takes the count from 1 to
  // 2, and the next one to 3. A refusal callback must therefore bear being called repeatedly.
  controls->renders->set(1);
  updateScreen();
  EXPECT_EQ(refusalsTold, 2);
  controls->renders->set(2);
  updateScreen();
  EXPECT_EQ(refusalsTold, 3);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(PermissionsWrapperTest, AParentsRenderingKeepsTheGrantedScreenAndItsSession) {
  manager->statuses[Permission::camera] = Auth::granted;
  showGate();
  ASSERT_TRUE(showsCameraScreen());
  // Taken after the gate has appeared, so a single further status read by any later model would
  // break the comparison below.
  const int reads = manager->statusReads();
  (*shots)->set(3);
  // Brings the 3 into the tree before the host renders again, so the loop tests whether an
  // existing value is kept.
  updateScreen();

  for (int render = 1; render <= 3; ++render) {
    controls->renders->set(render);
    updateScreen();
  }

  EXPECT_GT(models.size(), 1u) << "each rendering made a gate with a new model";
  EXPECT_EQ(camera.calls, 1) << "the session is opened once";
  EXPECT_EQ(manager->statusReads(), reads) << "the new models are never asked";
  // The content may be built again at a rendering, so the number of builds is left open; what
  // matters is that each got the first session.
  for (const auto& session : sessionsBuiltWith) EXPECT_EQ(session, camera.opened.at(0));
  EXPECT_EQ((*shots)->get(), 3) << "the gated screen keeps its state";
  EXPECT_NE(inspector().find("camera-screen"), nullptr);
  // The first model, which the gate's place keeps.
  const auto kept = models.at(0).lock();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(std::holds_alternative<Model::Granted>(kept->viewState()));
  // Later models may be freed already. One that is still alive must be in its initial state, which
  // shows that it was never started.
  for (std::size_t made = 1; made < models.size(); ++made) {
    if (auto unused = models[made].lock()) {
      EXPECT_TRUE(std::holds_alternative<Model::Initial>(unused->viewState()));
    }
  }
}

TEST_F(PermissionsWrapperTest, ANewGateStartsOverAndFreesTheOldModel) {
  manager->statuses[Permission::camera] = Auth::granted;
  showGate();
  // Copies the weak reference, not the model, so the test itself does not keep it alive.
  const auto first = models.at(0);
  ASSERT_EQ(camera.calls, 1);

  // Changes the gate's id from 0 to 1, unlike a change of renders, which leaves the id alone.
  controls->generation->set(1);
  updateScreen();

  EXPECT_TRUE(first.expired());
  EXPECT_EQ(camera.calls, 2) << "the new gate opens its own session";
  ASSERT_EQ(sessionsBuiltWith.size(), 2u);
  EXPECT_EQ(sessionsBuiltWith[1], camera.opened.at(1));
  EXPECT_EQ(tracker->events().size(), 2u) << "each gate tracks the status it found";
}

TEST_F(PermissionsWrapperTest, AGateRemovedWhileAskingIsFreedAndItsAnswerDropped) {
  showGate();
  pressPrimerButton();
  ASSERT_EQ(manager->requests().size(), 1u);
  const auto shown = models.at(0);

  // The manager still holds the unanswered callback at this point. The model can expire only if
  // that callback does not own it.
  controls->gateShown->set(false);
  updateScreen();
  EXPECT_TRUE(shown.expired()) << "nothing holds a gate that left the screen";

  // The late answer is a grant, the one that would open a camera, so zero calls and zero builds
  // show that it was dropped.
  answerFromAnotherThread(0, true);
  EXPECT_EQ(camera.calls, 0);
  EXPECT_EQ(sessionsBuiltWith.size(), 0u);
}

// The gate value native modules call.

TEST(PermissionGateTest, BuildsTheWrapperFromItsOwnParts) {
  auto manager = std::make_shared<ScriptedPermissionsManager>();
  manager->statuses[Permission::microphone] = Auth::granted;
  auto tracker = std::make_shared<RecordingTracker>();
  CameraOpener camera;
  // The manager, tracker and texts are fixed once in the gate value; each call then supplies only
  // the permission, the opener, the refusal callback and the content.
  const WithPermissions gate{manager, tracker, testing::primerKeys()};
  std::vector<std::shared_ptr<CameraSessionProtocol>> builtWith;
  int refusals = 0;

  // Declared after the locals its closures capture by reference, so the tree is destroyed before
  // them.
  ui::testing::TestTree tree(gate(
      Permission::microphone, camera.function(), [&] { ++refusals; },
      [&](std::shared_ptr<CameraSessionProtocol> session) {
        builtWith.push_back(session);
        return ui::Text("Recording").accessibilityIdentifier("recording");
      }));

  EXPECT_NE(ui::Inspector(tree.tree).find("recording"), nullptr);
  ASSERT_EQ(builtWith.size(), 1u);
  EXPECT_EQ(builtWith[0], camera.opened.at(0));
  EXPECT_EQ(refusals, 0);
  const auto events = tracker->events();
  ASSERT_EQ(events.size(), 1u);
  // The tracked event names the permission passed in the call, microphone, although the opener is
  // the camera stub.
  EXPECT_EQ(testing::permissionsOf(events[0]),
            (std::vector<std::pair<std::string, std::string>>{{"Microphone", "Granted"}}));
}

}  // namespace
}  // namespace core
