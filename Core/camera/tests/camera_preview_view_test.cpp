/*
 * Checks CameraUIView against a session double that writes each request into a list, so that the
 * exact order of layer, start and stop calls can be compared. The parameterized tests run once
 * with a session that makes a preview layer and once with one that returns null, as the view has
 * to work either way. A small host then puts the declarative CameraView into a test tree, where an
 * update must keep the first view and its session. The last test uses the real session on
 * synthetic devices, so there each start and stop is waited for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/camera/camera_session_stub.h"
#include "Core/camera/camera_ui_view.h"
#include "Core/camera/camera_view.h"
#include "Core/camera/tests/camera_test_support.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::ui::controllers::Window;

// A session double that notes what the view asks of it.
class PreviewSessionDouble final : public CameraSessionStub {
 public:
  explicit PreviewSessionDouble(bool makesLayers = true) : makesLayers_(makesLayers) {}

  // Notes the request before deciding what to return, so a session that makes no layer still shows
  // that it was asked for one.
  std::shared_ptr<platform::Layer> createPreviewLayer() override {
    calls.push_back("layer");
    return makesLayers_ ? CameraSessionStub::createPreviewLayer() : nullptr;
  }
  void start() override { calls.push_back("start"); }
  void stop() override { calls.push_back("stop"); }

  std::vector<std::string> calls;

 private:
  bool makesLayers_;
};

struct PreviewRow {
  std::string name;
  bool sessionMakesLayers;
};

class CameraPreviewViewTest : public ::testing::TestWithParam<PreviewRow> {
 protected:
  // A fresh fixture is built for each test and row, so the list of calls starts empty every time.
  std::shared_ptr<PreviewSessionDouble> session =
      std::make_shared<PreviewSessionDouble>(GetParam().sessionMakesLayers);
};

TEST_P(CameraPreviewViewTest, AsksOnceForALayerAndStartsWithAZeroFrame) {
  auto view = std::make_shared<CameraUIView>(session);
  // The constructor asks for the layer and does nothing else: a "start" here would mean the
  // session runs before the view has a window.
  EXPECT_EQ(session->calls, std::vector<std::string>{"layer"});
  EXPECT_EQ(view->cameraSession(), session);
  EXPECT_EQ(view->previewLayer() != nullptr, GetParam().sessionMakesLayers);
  EXPECT_EQ(view->frame(), platform::ui::Rect{});
  EXPECT_TRUE(view->subviews().empty());
}

// What counts is the view's own window, also when an ancestor is moved. Traced: holder into window
// gives start, view out gives stop, view back gives start, straight into the other window gives a
// second start with no stop between, and the final removal gives stop.
TEST_P(CameraPreviewViewTest, EveryWindowMoveStartsOrStopsTheSession) {
  auto window = std::make_shared<Window>();
  auto otherWindow = std::make_shared<Window>();
  auto holder = std::make_shared<platform::ui::controllers::View>();
  auto view = std::make_shared<CameraUIView>(session);
  // Drops the "layer" entry left by the constructor, so that only window moves are compared below.
  session->calls.clear();

  holder->addSubview(view);
  EXPECT_TRUE(session->calls.empty()) << "a superview outside a window is no window";
  window->addSubview(holder);
  view->removeFromSuperview();
  holder->addSubview(view);
  // Straight into another window: it has a window before and after.
  otherWindow->addSubview(view);
  // The view has already moved to the other window, so taking the empty holder away adds no call.
  holder->removeFromSuperview();
  view->removeFromSuperview();
  EXPECT_EQ(session->calls, (std::vector<std::string>{"start", "stop", "start", "start", "stop"}));
}

TEST_P(CameraPreviewViewTest, LayoutSizesTheLayerToTheBounds) {
  auto window = std::make_shared<Window>();
  auto view = std::make_shared<CameraUIView>(session);
  window->addSubview(view);
  view->setFrame({10, 20, 300, 200});
  window->layoutIfNeeded();
  // Rows without a layer skip the layer checks but still go through both layout passes and the
  // final check of the bounds.
  if (const auto& layer = view->previewLayer()) {
    // The layer is placed in the view's own coordinates: the frame's origin of 10, 20 does not
    // carry over, only its size of 300 by 200.
    EXPECT_EQ(layer->frame(), platform::Rect::make(0, 0, 300, 200));
  }
  // Resized: the layer follows at the next layout pass, not before.
  view->setFrame({0, 0, 390, 844});
  if (const auto& layer = view->previewLayer()) {
    EXPECT_EQ(layer->frame(), platform::Rect::make(0, 0, 300, 200));
  }
  window->layoutIfNeeded();
  if (const auto& layer = view->previewLayer()) {
    EXPECT_EQ(layer->frame(), platform::Rect::make(0, 0, 390, 844));
  }
  EXPECT_EQ(view->bounds(), (platform::ui::Rect{0, 0, 390, 844}));
}

INSTANTIATE_TEST_SUITE_P(Sessions, CameraPreviewViewTest,
                         ::testing::Values(PreviewRow{"making a layer", true},
                                           PreviewRow{"making no layer", false}),
                         kit::testing::RowName());

TEST(CameraPreviewViewEdgeTest, TwoViewsOfOneSessionHaveALayerEach) {
  auto session = std::make_shared<PreviewSessionDouble>();
  auto first = std::make_shared<CameraUIView>(session);
  auto second = std::make_shared<CameraUIView>(session);
  EXPECT_EQ(session->calls, (std::vector<std::string>{"layer", "layer"}));
  ASSERT_TRUE(first->previewLayer());
  EXPECT_NE(first->previewLayer(), second->previewLayer());
}

TEST(CameraPreviewViewEdgeTest, ReleasingTheViewLetsGoWithoutStopping) {
  auto session = std::make_shared<PreviewSessionDouble>();
  std::weak_ptr<platform::Layer> layer;
  {
    auto window = std::make_shared<Window>();
    auto view = std::make_shared<CameraUIView>(session);
    layer = view->previewLayer();
    window->addSubview(view);
  }
  // There is no "stop" at the end: destroying the window and view does not count as a move out of
  // the window.
  EXPECT_EQ(session->calls, (std::vector<std::string>{"layer", "start"}));
  // One reference is the test's own, so neither the view nor its layer still holds the session.
  EXPECT_EQ(session.use_count(), 1);
  EXPECT_TRUE(layer.expired());
}

// The declarative wrapper, in a tree whose state holds the session.
struct CameraViewHost {
  std::shared_ptr<CameraSessionProtocol> first;
  // Points at the test's own variable, which body fills with the state handle so the test can
  // change the session from outside. The variable has to outlive the tree, so it is declared
  // before it.
  std::optional<platform::ui::State<std::shared_ptr<CameraSessionProtocol>>>* shown;
  platform::ui::View body() const {
    auto session = platform::ui::useState(first);
    *shown = session;
    return platform::ui::PlatformViewWrapper(CameraView{session.get()});
  }
};

TEST(CameraViewTest, HostsOneViewOfTheFirstSession) {
  auto first = std::make_shared<PreviewSessionDouble>();
  auto second = std::make_shared<PreviewSessionDouble>();
  std::optional<platform::ui::State<std::shared_ptr<CameraSessionProtocol>>> shown;
  platform::ui::testing::TestTree tree(CameraViewHost{first, &shown}, {320, 240});
  auto* node = platform::ui::testing::findFirst(tree.root(), "PlatformView");
  ASSERT_TRUE(node);
  const auto hosted = platform::ui::PlatformViewImpl<CameraView>::platformView(*node);
  ASSERT_TRUE(hosted);
  EXPECT_EQ(hosted->cameraSession(), first);

  shown->set(second);
  tree.tree->update();
  // The same object as before the update: no second view was built, which is also why neither
  // session gets another "layer" call.
  EXPECT_EQ(platform::ui::PlatformViewImpl<CameraView>::platformView(*node), hosted);
  EXPECT_EQ(hosted->cameraSession(), first) << "an update does not reach the hosted view";
  EXPECT_EQ(first->calls, std::vector<std::string>{"layer"});
  EXPECT_TRUE(second->calls.empty());
}

// The real session on synthetic devices, moved in and out of a window as a
// module's screen would move it.
TEST(CameraPreviewViewSessionTest, WindowMovesRunTheSessionWhichStillHearsInterruptions) {
  testing::CameraRig rig;
  // Interruptions are only reported by a session that records sound.
  rig.settings.recordAudio = true;
  rig.make();
  std::atomic<int> interruptions = 0;
  rig.session->setOnAudioInterruption([&] { ++interruptions; });
  auto window = std::make_shared<Window>();
  auto view = std::make_shared<CameraUIView>(rig.session);
  ASSERT_TRUE(std::dynamic_pointer_cast<platform::CaptureVideoPreviewLayer>(view->previewLayer()))
      << "the capture session's own preview layer";

  window->addSubview(view);
  // Each move is waited for before the next one, so that a stop is not asked for while the start
  // is still under way.
  ASSERT_TRUE(testing::eventually([&] { return rig.captureSession->isRunning(); }));
  view->removeFromSuperview();
  ASSERT_TRUE(testing::eventually([&] { return !rig.captureSession->isRunning(); }));
  window->addSubview(view);
  ASSERT_TRUE(testing::eventually([&] { return rig.captureSession->isRunning(); }));
  rig.microphone->interrupt(
      platform::CaptureSessionInterruptionReason::audioDeviceInUseByAnotherClient);
  // The count is read without waiting, so the callback has to have run by the time interrupt
  // returns.
  EXPECT_EQ(interruptions, 1) << "the restarted session still reports interruptions";

  view->setFrame({0, 0, 390, 844});
  window->layoutIfNeeded();
  EXPECT_EQ(view->previewLayer()->frame(), platform::Rect::make(0, 0, 390, 844));
}

}  // namespace
}  // namespace core
