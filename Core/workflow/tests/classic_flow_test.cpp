// A whole classic flow: the real run, classic navigator, native module
// executors and root container, the consent check against the local
// service, the integrator's steps run by native test modules; and how such a
// flow ends when the user leaves it or the run is stopped mid-step.

#include <gtest/gtest.h>

#include <algorithm>

#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/dispatch/continuation.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/input/tests/window_test_support.h"
#include "public-api/document_capture_result.h"
#include "public-api/face_capture_results.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::ClassicFlowRig;
using testing::kBackId;
using testing::kChipId;
using testing::kFaceId;
using testing::kFrontId;
using testing::nativeOutput;

class ClassicFlowTest : public platform::ui::controllers::testing::WindowTest {
 protected:
  // Welcome, a Document step under a key of its own with NFC optional, and
  // FacePhoto; the service adds the consent step.
  portica::ClassicParameters parameters() const {
    return portica::ClassicParameters(
        flow.rig.analytics.token.rawToken,
        {testing::welcomeStep(), testing::documentStep(portica::NFCPolicy::optional, "passport"),
         testing::facePhotoStep()},
        portica::Configuration{});
  }

  ClassicFlowRig flow;
};

TEST_F(ClassicFlowTest, RunsEveryStepOnItsNativeModuleAndCompletesWithTheResultsUnderTheStepKeys) {
  flow.rig.leaveCaptureMedia("left-by-an-earlier-run.mp4");
  std::atomic<std::size_t> mediaAtFirstStep = 99;
  flow.modules.at("welcome")->beforeStart = [&](std::stop_token) {
    mediaAtFirstStep = flow.rig.captureMediaCount();
  };
  flow.modules.at("document")->beforeStart = [&](std::stop_token) {
    flow.rig.leaveCaptureMedia("recorded.mp4");
  };
  flow.finishWith("welcome", nativeOutput("{}"));
  flow.finishWith("consent", nativeOutput("{}"));
  flow.finishWith("document",
                  nativeOutput(testing::documentOutput(R"({"key": "access", "can": "123456"})")));
  flow.finishWith("nfc", nativeOutput(std::string(R"({"id": ")") + kChipId + R"("})"));
  flow.finishWith("facePhoto", nativeOutput(testing::faceOutput()));

  const auto outcome = flow.rig.run(flow.makeRun(parameters()));

  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_EQ(flow.rig.recorder.received(),
            std::vector<std::string>{"complete [facePhoto, passport]"});
  const auto results = flow.rig.recorder.completed();
  ASSERT_EQ(results.size(), 2u);
  const auto* document =
      dynamic_cast<const portica::DocumentCaptureResult*>(results.at("passport").get());
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->sides().size(), 2u);
  const auto* front = std::get_if<portica::DocumentSide::Front>(&document->sides()[0].value);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->id, platform::UUID::fromString(kFrontId));
  const auto* back = std::get_if<portica::DocumentSide::Back>(&document->sides()[1].value);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, platform::UUID::fromString(kBackId));
  ASSERT_TRUE(document->nfc().has_value());
  EXPECT_EQ(document->nfc()->id, platform::UUID::fromString(kChipId));
  const auto* face =
      dynamic_cast<const portica::FacePhotoCaptureResult*>(results.at("facePhoto").get());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->id(), platform::UUID::fromString(kFaceId));

  // The service saw the location, then the consents, then the events.
  const auto events = flow.rig.events();
  EXPECT_EQ(events, (std::vector<std::string>{
                        "FlowStateEvent Started",
                        "ModuleStateEvent Started welcome",
                        "ModuleStateEvent Completed welcome",
                        "ModuleStateEvent Started consent",
                        "ModuleStateEvent Completed consent",
                        "ModuleStateEvent Started document",
                        "ModuleStateEvent Completed document",
                        "ModuleStateEvent Started nfc",
                        "ModuleStateEvent Completed nfc",
                        "ModuleStateEvent Started facePhoto",
                        "ModuleStateEvent Completed facePhoto",
                        "FlowStateEvent Completed",
                    }));
  const auto requests = flow.requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], "PATCH " + ClassicFlowRig::applicantPath("location"));
  EXPECT_EQ(requests[1], "GET " + ClassicFlowRig::applicantPath("consents"));
  EXPECT_EQ(
      std::count(requests.begin(), requests.end(), std::string("POST ") + testing::kAnalyticsPath),
      static_cast<long>(events.size()) + 1);
  // They arrived in the order of their time stamps.
  std::vector<std::string> stamps;
  for (const auto& body : flow.rig.analytics.received())
    stamps.push_back(body.at("events").at(0).at("eventMetadata").at("generatedAt"));
  EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
  EXPECT_EQ(std::adjacent_find(stamps.begin(), stamps.end()), stamps.end());

  // Capture media emptied at the start and at the end.
  EXPECT_EQ(mediaAtFirstStep, 0u);
  EXPECT_EQ(flow.rig.captureMediaCount(), 0u);

  // Every step but the first was announced by the one before: built while
  // that step arrived, on its controller, and shown in that controller.
  EXPECT_EQ(flow.timeline(), (std::vector<std::string>{
                                 "build consent", "build welcome", "start welcome",
                                 "build document", "start consent", "build nfc", "start document",
                                 "build facePhoto", "start nfc", "start facePhoto"}));
  const auto builds = flow.builds();
  const auto shown = flow.shownAtStart();
  const auto loading = flow.rig.root->loadingScreen();
  for (const auto& build : builds) {
    EXPECT_EQ(shown.at(build.moduleName),
              (ClassicFlowRig::ViewControllers{loading, build.navigationController}))
        << build.moduleName;
    // Prefetched once, by the run or, for the first step, by its executor.
    const auto calls = flow.modules.at(build.moduleName)->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "prefetch"), 1) << build.moduleName;
  }
  // Back on the loading screen between steps.
  EXPECT_EQ(flow.shownAtNext(), std::vector<ClassicFlowRig::ViewControllers>(
                                    5, ClassicFlowRig::ViewControllers{loading}));
  for (const auto& record : flow.rig.records())
    EXPECT_FALSE(record.starts_with("warning")) << record;
}

// How the flow ends when the face step is left or the run stopped while its
// module waits.
struct FlowEndingRow {
  std::string name;
  // Where the module waits: before its start() stored its box, or after.
  bool waitsBeforeStart;
  // "exit-confirm" through the exit alert, else a stop request.
  bool exits;
  std::vector<std::string> callbacks;
  std::string lastEvent;
};

void PrintTo(const FlowEndingRow& row, std::ostream* out) {
  *out << row.name;
}

class ClassicFlowEndingTest : public ClassicFlowTest,
                              public ::testing::WithParamInterface<FlowEndingRow> {
 protected:
  using AlertController = platform::ui::controllers::AlertController;

  // Taps the exit button of the step's screen and confirms the alert.
  void confirmExit() {
    const auto step =
        std::dynamic_pointer_cast<CorvaneNavigationController>(flow.rig.root->children().back());
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->topViewController(), nullptr);
    const auto window = step->view()->window();
    ASSERT_NE(window, nullptr);
    tapInWindow(*window, "exit");
    std::shared_ptr<AlertController> alert;
    ASSERT_TRUE(runMainQueueUntil([&] {
      alert = std::dynamic_pointer_cast<AlertController>(step->presentedViewController());
      return alert != nullptr;
    }));
    advance(1);
    chooseAlertAction(*alert, "exit-confirm");
  }
};

TEST_P(ClassicFlowEndingTest, EndsWithItsOneCallbackAndRemovesTheCaptureMedia) {
  const auto& row = GetParam();
  const auto window = show(flow.rig.root);
  flow.finishWith("welcome", nativeOutput("{}"));
  flow.finishWith("consent", nativeOutput("{}"));
  // The face module shows a screen of its own (with the exit button) and
  // never finishes by itself.
  const auto face = flow.modules.at("facePhoto");
  face->root = [] {
    return RootView::viewController(std::make_shared<platform::ui::controllers::ViewController>());
  };
  std::atomic<bool> waiting = false;
  const auto userLeft = std::make_shared<platform::Continuation<void>>();
  if (row.waitsBeforeStart) {
    face->beforeStart = [&waiting, userLeft](std::stop_token stopToken) {
      waiting = true;
      userLeft->wait(stopToken);
    };
  } else {
    face->whenStarted = [&waiting](SDKCaptureModuleBase::Continuation&) { waiting = true; };
  }
  const auto steps = portica::ClassicParameters(flow.rig.analytics.token.rawToken,
                                                {testing::welcomeStep(), testing::facePhotoStep()},
                                                portica::Configuration{});

  const auto outcome = flow.rig.run(
      flow.makeRun(steps), [&] { return waiting.load(); },
      [&](std::jthread& thread) {
        flow.rig.leaveCaptureMedia("recording.mp4");
        if (row.exits) {
          confirmExit();
          userLeft->resume();
        } else {
          thread.request_stop();
        }
      });

  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_EQ(flow.rig.recorder.received(), row.callbacks);
  EXPECT_EQ(flow.rig.captureMediaCount(), 0u);
  // The navigator was asked for no step after the face step.
  EXPECT_EQ(flow.shownAtNext().size(), 2u);
  const auto events = flow.rig.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), row.lastEvent);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ModuleStateEvent Completed facePhoto"), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, ClassicFlowEndingTest,
                         ::testing::Values(FlowEndingRow{"ExitConfirmedWhileTheModuleWaits",
                                                         false,
                                                         true,
                                                         {"exit UserExit"},
                                                         "FlowStateEvent Exited UserExit"},
                                           FlowEndingRow{"ExitConfirmedBeforeTheModuleStarted",
                                                         true,
                                                         true,
                                                         {"exit UserExit"},
                                                         "FlowStateEvent Exited UserExit"},
                                           FlowEndingRow{"StopWhileTheModuleWaits",
                                                         false,
                                                         false,
                                                         {},
                                                         "ModuleStateEvent Started facePhoto"}),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
