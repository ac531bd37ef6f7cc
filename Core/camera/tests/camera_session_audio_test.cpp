/*
 * Runs the camera session on synthetic devices with and without sound, and compares the capture
 * session's inputs, the calls made to the audio session and the logged messages. The microphone
 * joins at the start and not when the session is built, so most tests make a rig, start it, wait
 * and then look. Trouble with sound leaves video running throughout. The interruption tests send
 * reasons through a device or straight through the notification center and count the callbacks,
 * which need recorded sound and a fitting reason.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <string>
#include <vector>

#include "Core/camera/camera_session.h"
#include "Core/camera/tests/camera_test_support.h"
#include "platform/media/capture_session.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::CameraRig;
using testing::eventually;

// True at the first input whose device supplies audio; a session with no inputs gives false.
bool hasAudioInput(const platform::CaptureSession& session) {
  for (const auto& input : session.inputs()) {
    if (input->device()->hasMediaType(platform::CaptureMediaType::audio)) return true;
  }
  return false;
}

TEST(CameraSessionRunningTest, StartRunsWithTheMicrophoneAndStopReleasesTheAudioSession) {
  CameraRig rig;
  rig.settings.recordAudio = true;
  rig.make();
  EXPECT_FALSE(hasAudioInput(*rig.captureSession)) << "the microphone joins at the start";
  ASSERT_TRUE(rig.startAndWait());
  EXPECT_TRUE(hasAudioInput(*rig.captureSession));
  EXPECT_TRUE(rig.microphone->isStreaming());
  rig.session->stop();
  ASSERT_TRUE(eventually([&] { return !rig.captureSession->isRunning(); }));
  // Waits for the third call on its own, as the session being stopped does not yet show that the
  // audio session was let go. The start makes the first two calls, the stop the last.
  ASSERT_TRUE(eventually([&] { return rig.audioSession->calls().size() == 3; }));
  EXPECT_EQ(rig.audioSession->calls(),
            (std::vector<std::string>{"category", "activate", "deactivate"}));
  EXPECT_TRUE(rig.logger->records().empty());

  // Starting again runs the session again; the microphone is still there.
  ASSERT_TRUE(rig.startAndWait());
  EXPECT_TRUE(rig.camera->isStreaming());
}

TEST(CameraSessionRunningTest, WithoutSoundTheAudioSessionIsNeverCalled) {
  CameraRig rig;
  rig.make();
  rig.session->videoCapture([](const VideoFrame&) {});
  ASSERT_TRUE(rig.startAndWait());
  rig.session->stop();
  ASSERT_TRUE(eventually([&] { return !rig.captureSession->isRunning(); }));
  EXPECT_TRUE(rig.audioSession->calls().empty());
  EXPECT_FALSE(hasAudioInput(*rig.captureSession));
  // The one output is for video: without sound, the processor brings no audio output with it.
  EXPECT_EQ(rig.captureSession->outputs().size(), 1u);
}

TEST(CameraSessionRunningTest, OtherAudioPlayingTakesTheMicrophoneUntilARetry) {
  CameraRig rig;
  rig.settings.recordAudio = true;
  rig.make();
  std::atomic<int> conflicts = 0;
  rig.session->setOnMicrophoneConflict([&] { ++conflicts; });
  rig.audioSession->otherAudioPlaying = true;
  ASSERT_TRUE(rig.startAndWait()) << "video goes on without sound";
  // Read right after the start, so the conflict has to be reported before the session counts as
  // running.
  EXPECT_EQ(conflicts, 1);
  EXPECT_FALSE(hasAudioInput(*rig.captureSession)) << "added, then removed again";
  EXPECT_EQ(rig.audioSession->calls(), (std::vector<std::string>{"category", "activate"}));

  rig.audioSession->otherAudioPlaying = false;
  // The session is running already, so the retry only has to bring the microphone back. It does so
  // before it returns, since the checks below do not wait.
  rig.session->retryAudioSetup();
  EXPECT_TRUE(hasAudioInput(*rig.captureSession));
  // Still the one from the start: a retry that finds no other audio reports no conflict.
  EXPECT_EQ(conflicts, 1);
  EXPECT_TRUE(rig.captureSession->isRunning());
}

TEST(CameraSessionRunningTest, RetryingStartsAStoppedSessionAlsoWithoutSound) {
  CameraRig rig;
  rig.make();
  rig.session->retryAudioSetup();
  ASSERT_TRUE(eventually([&] { return rig.captureSession->isRunning(); }));
  // The retry adds the microphone although the settings never asked for sound.
  EXPECT_TRUE(hasAudioInput(*rig.captureSession));
}

TEST(CameraSessionRunningTest, AFailingAudioSessionDoesNotKeepTheMicrophoneOut) {
  CameraRig rig;
  rig.settings.recordAudio = true;
  rig.audioSession->failing = true;
  rig.make();
  ASSERT_TRUE(rig.startAndWait());
  EXPECT_TRUE(hasAudioInput(*rig.captureSession));
  EXPECT_TRUE(rig.logger->records().empty()) << "audio-session errors are not logged";
}

TEST(CameraSessionRunningTest, AMissingOrRefusedMicrophoneIsLoggedAndVideoRuns) {
  CameraRig rig;
  rig.settings.recordAudio = true;
  rig.withMicrophone = false;
  rig.make();
  ASSERT_TRUE(rig.startAndWait());
  ASSERT_EQ(
      rig.logger->messages(),
      std::vector<std::string>{"Unable to create audio capture device input for device: nil"});
  // The log record also names the function that failed, so renaming that function breaks this
  // check.
  EXPECT_NE(rig.logger->records().front().function.find("addAudioInput"), std::string::npos);

  CameraRig refused;
  refused.settings.recordAudio = true;
  refused.make();
  // Switched on after make() and before the start, so that the refusal meets the microphone. A
  // single message below shows that nothing else was refused.
  refused.captureSession->setRefusesInputs(true);
  ASSERT_TRUE(refused.startAndWait());
  EXPECT_EQ(refused.logger->messages(),
            std::vector<std::string>{
                "Unable to add audio capture device input to capture session: "
                "<CaptureDeviceInput: Synthetic Microphone [synthetic-microphone:1]>"});
  EXPECT_TRUE(refused.audioSession->calls().empty()) << "the audio session is left alone";
}

// A session that records sound and counts its interruption callbacks.
struct InterruptionRig : CameraRig {
  std::atomic<int> callbacks = 0;
  explicit InterruptionRig(bool recordAudio = true) {
    settings.recordAudio = recordAudio;
    make();
    // The callback holds a pointer to this rig, so the rig must stay where it was built; its
    // atomic member already rules out copying.
    session->setOnAudioInterruption([this] { ++callbacks; });
  }
};

struct InterruptionRow {
  std::string name;
  platform::CaptureSessionInterruptionReason reason;
  // Callbacks expected after one interruption: 1 for a reported reason, 0 for an ignored one.
  int callbacks;
};

class CameraInterruptionTest : public ::testing::TestWithParam<InterruptionRow> {};

TEST_P(CameraInterruptionTest, OnlyADeviceInUseByAnotherClientIsReported) {
  const auto& row = GetParam();
  InterruptionRig rig;
  ASSERT_TRUE(rig.startAndWait());
  // The camera sends every reason, even the one about the audio device: the reason decides, not
  // the device that raised it.
  rig.camera->interrupt(row.reason);
  EXPECT_EQ(rig.callbacks, row.callbacks);
}

using Reason = platform::CaptureSessionInterruptionReason;
// Both "in use" reasons count, for audio as well as for video; the other three stay silent.
INSTANTIATE_TEST_SUITE_P(
    Reasons, CameraInterruptionTest,
    ::testing::Values(
        InterruptionRow{"1 not available in the background",
                        Reason::videoDeviceNotAvailableInBackground, 0},
        InterruptionRow{"2 audio device in use", Reason::audioDeviceInUseByAnotherClient, 1},
        InterruptionRow{"3 video device in use", Reason::videoDeviceInUseByAnotherClient, 1},
        InterruptionRow{"4 several foreground applications",
                        Reason::videoDeviceNotAvailableWithMultipleForegroundApps, 0},
        InterruptionRow{"5 system pressure", Reason::videoDeviceNotAvailableDueToSystemPressure,
                        0}),
    kit::testing::RowName());

TEST(CameraInterruptionEdgeTest, AMissingOrMistypedReasonIsIgnored) {
  // The rig is never started, so these posts also show that the session listens before its first
  // start.
  InterruptionRig rig;
  auto& callbacks = rig.callbacks;
  const auto& center = platform::NotificationCenter::defaultCenter();
  const char* name = platform::CaptureSession::wasInterruptedNotification;
  const char* key = platform::CaptureSession::interruptionReasonKey;
  center->post(name, {}, rig.captureSession.get());
  // The right number in the wrong type: text here and a long on the next post. A std::any gives
  // its value back only as the exact type stored, so neither is read as the int that the last
  // posts carry.
  center->post(name, {{key, std::string("2")}}, rig.captureSession.get());
  center->post(name, {{key, 2L}}, rig.captureSession.get());
  EXPECT_EQ(callbacks, 0);
  center->post(name, {{key, 2}}, rig.captureSession.get());
  EXPECT_EQ(callbacks, 1);
  center->post(name, {{key, 2}}, nullptr);
  EXPECT_EQ(callbacks, 1) << "another session's interruption";
}

TEST(CameraInterruptionEdgeTest, ARestartedSessionStillHearsInterruptions) {
  InterruptionRig rig;
  auto& callbacks = rig.callbacks;
  ASSERT_TRUE(rig.startAndWait());
  rig.session->stop();
  ASSERT_TRUE(eventually([&] { return !rig.captureSession->isRunning(); }));
  ASSERT_TRUE(rig.startAndWait());
  rig.microphone->interrupt(Reason::audioDeviceInUseByAnotherClient);
  EXPECT_EQ(callbacks, 1);
  // And only once, however often it starts.
  rig.session->start();
  rig.microphone->interrupt(Reason::audioDeviceInUseByAnotherClient);
  // One more than before. An observer added again by each start would have pushed the count past
  // 2.
  EXPECT_EQ(callbacks, 2);
}

TEST(CameraInterruptionEdgeTest, WithoutSoundNothingIsHeard) {
  InterruptionRig rig(false);
  ASSERT_TRUE(rig.startAndWait());
  // A reason that is reported when sound is recorded, so the 0 below comes from the missing sound
  // and not from the reason.
  rig.camera->interrupt(Reason::videoDeviceInUseByAnotherClient);
  EXPECT_EQ(rig.callbacks, 0);
}

}  // namespace
}  // namespace core
