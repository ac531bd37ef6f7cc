/*
 * Tests how a session joins inputs to outputs and carries camera frames and microphone samples to
 * a delegate. A test builds a rig or a bare session, starts it, emits from the synthetic devices
 * and waits on the delegate's count, because delivery runs apart from the emitting call.
 * Connections decide what flows, and the preset picks a camera's format when its input is added. A
 * lost or occupied device is reported through a notification tied to its session, which an
 * observer collects as plain numbers.
 */
#include "platform/media/capture_session.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "platform/media/capture_error.h"
#include "platform/media/capture_photo_output.h"
#include "platform/media/tests/capture_test_support.h"
#include "platform/notifications/notification_center.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using testing::SyntheticRig;

// Audio buffers are skipped, so a mixed delivery can be passed in as it was received, and the
// frames keep their order.
std::vector<std::uint32_t> frameNumbers(
    const std::vector<std::shared_ptr<const SampleBuffer>>& all) {
  std::vector<std::uint32_t> numbers;
  for (const auto& buffer : all) {
    if (buffer->mediaType() == CaptureMediaType::video) {
      numbers.push_back(SyntheticCaptureDevice::frameNumber(*buffer->imageBuffer()));
    }
  }
  return numbers;
}

TEST(CaptureSessionTest, ARunningSessionDeliversFramesAndSamplesInTheirOrder) {
  SyntheticRig rig;
  // The emitting calls return how much was streamed. Frames refused here use up no number, as the
  // first one delivered after the start is still frame 0.
  EXPECT_EQ(rig.camera->emitVideoFrames(2), 0) << "nothing streams before the session runs";
  rig.session->startRunning();
  ASSERT_TRUE(rig.session->isRunning());
  EXPECT_EQ(rig.camera->emitVideoFrames(3), 3);
  EXPECT_EQ(rig.microphone->emitAudioSamples(1500), 1500);
  EXPECT_EQ(rig.camera->emitVideoFrames(1), 1);
  // Six buffers are due: three frames, two audio buffers because 1500 samples split into 1024 and
  // 476, and one more frame.
  ASSERT_TRUE(rig.delegate->waitForCount(6));
  rig.session->stopRunning();
  EXPECT_EQ(rig.camera->emitVideoFrames(1), 0) << "nothing streams after a stop";

  const auto received = rig.delegate->received();
  std::vector<CaptureMediaType> kinds;
  for (const auto& buffer : received) kinds.push_back(buffer->mediaType());
  using enum CaptureMediaType;
  EXPECT_EQ(kinds, (std::vector{video, video, video, audio, audio, video}));
  EXPECT_EQ(frameNumbers(received), (std::vector<std::uint32_t>{0, 1, 2, 3}));

  // Frames are BGRA pictures of the active format, one frame duration apart.
  const auto& third = *received[2];
  EXPECT_EQ(third.imageBuffer()->pixelFormat(), kPixelFormat32BGRA);
  EXPECT_EQ(third.imageBuffer()->width(), 640);
  EXPECT_EQ(third.presentationTimeStamp(), MediaTime::make(2, 30));
  // The tone runs on across buffers of at most 1024 samples.
  const auto& firstAudio = *received[3];
  const auto& secondAudio = *received[4];
  EXPECT_EQ(firstAudio.numSamples(), 1024);
  EXPECT_EQ(secondAudio.numSamples(), 476);
  EXPECT_EQ(secondAudio.presentationTimeStamp(), MediaTime::make(1024, 44100));
  // Sample 10 of the second buffer is sample 1024 + 10 = 1034 of the whole tone, so a tone that
  // restarted with each buffer would fail here.
  EXPECT_EQ(secondAudio.audioSamples()[10], SyntheticCaptureDevice::toneSample(1034));
}

TEST(CaptureSessionTest, ALateFrameIsDroppedWhileTheDelegateIsBusy) {
  SyntheticRig rig;
  rig.video->setAlwaysDiscardsLateVideoFrames(true);
  testing::Waitable gate;
  bool open = false;
  bool busy = false;
  // Holds the delegate inside its callback until the test opens the gate. The busy flag tells the
  // test that the callback has been entered.
  rig.delegate->beforeEach = [&](const SampleBuffer&) {
    gate.change([&] { busy = true; });
    gate.waitFor([&] { return open; });
  };
  rig.session->startRunning();
  rig.camera->emitVideoFrames(1);
  // Without this wait the next frames could be emitted before the delegate has taken frame 0, and
  // the drops would depend on timing.
  ASSERT_TRUE(gate.waitFor([&] { return busy; }));
  rig.camera->emitVideoFrames(2);  // the delegate still holds frame 0
  gate.change([&] { open = true; });
  // The count shows that frame 0 was received, but not that the callback has returned. The empty
  // block run through the queue next is there for that, so the following frame does not count as
  // late.
  ASSERT_TRUE(rig.delegate->waitForCount(1));
  // Once the delegate is free again, the next frame gets through.
  ASSERT_TRUE(rig.queue->sync([] { return true; }));
  rig.camera->emitVideoFrames(1);
  ASSERT_TRUE(rig.delegate->waitForCount(2));
  // The dropped frames 1 and 2 used up their numbers, so the next one delivered is 3.
  EXPECT_EQ(frameNumbers(rig.delegate->received()), (std::vector<std::uint32_t>{0, 3}));
}

TEST(CaptureSessionTest, ConnectionsJoinInputsToOutputsOfTheirMediaType) {
  SyntheticRig rig;
  auto photo = CapturePhotoOutput::make();
  rig.session->addOutput(photo);
  const auto connections = rig.session->connections();
  // The camera feeds both the video output and the photo output, and the microphone feeds the
  // audio output, which makes three.
  ASSERT_EQ(connections.size(), 3u);
  EXPECT_EQ(rig.video->connections().size(), 1u);
  EXPECT_EQ(rig.video->connection(CaptureMediaType::video)->input()->device(), rig.camera);
  EXPECT_EQ(rig.audio->connection(CaptureMediaType::audio)->input()->device(), rig.microphone);
  EXPECT_TRUE(photo->connection(CaptureMediaType::video)->isActive());
  EXPECT_EQ(photo->connection(CaptureMediaType::audio), nullptr);

  // A disabled connection carries nothing; a lost device makes it inactive.
  rig.audio->connection(CaptureMediaType::audio)->setEnabled(false);
  rig.session->startRunning();
  // The samples are emitted before the frame, so if the disabled connection carried them, the
  // first buffer received would be audio.
  rig.microphone->emitAudioSamples(100);
  rig.camera->emitVideoFrames(1);
  ASSERT_TRUE(rig.delegate->waitForCount(1));
  EXPECT_EQ(rig.delegate->received().front()->mediaType(), CaptureMediaType::video);
  rig.camera->setConnected(false);
  EXPECT_FALSE(photo->connection(CaptureMediaType::video)->isActive());

  rig.session->removeOutput(photo);
  EXPECT_TRUE(photo->connections().empty());
  // Removing the photo output takes only its own connection away, so the two of the rig remain.
  EXPECT_EQ(rig.session->connections().size(), 2u);
}

TEST(CaptureSessionTest, OnlyOneInputPerDeviceAndOneOutputOfEachKind) {
  SyntheticRig rig;
  // This is a new input object around a device already in use, so the refusal goes by the device
  // and not by the input.
  EXPECT_FALSE(rig.session->canAddInput(CaptureDeviceInput::make(rig.camera)));
  // A new object is refused too, because the rig already has an output of this kind; a photo
  // output is still free to join.
  EXPECT_FALSE(rig.session->canAddOutput(CaptureVideoDataOutput::make()));
  EXPECT_TRUE(rig.session->canAddOutput(CapturePhotoOutput::make()));
  EXPECT_THROW(rig.session->addOutput(rig.video), std::invalid_argument);
  // Relies on the rig adding the camera's input first. Once that is gone the camera can be wrapped
  // and added again.
  rig.session->removeInput(rig.session->inputs().front());
  EXPECT_TRUE(rig.session->canAddInput(CaptureDeviceInput::make(rig.camera)));
}

struct PresetRow {
  std::string name;
  SessionPreset preset;
  VideoDimensions activeSize;  // 0x0: the device cannot meet the preset
};

class SessionPresetTest : public ::testing::TestWithParam<PresetRow> {};

TEST_P(SessionPresetTest, AVideoInputTakesItsDevicesFormatForThePreset) {
  const auto& row = GetParam();
  auto camera = SyntheticCaptureDevice::camera();
  auto session = CaptureSession::make();
  // The preset is set while the session is empty, so it is adding the input that has to apply it
  // to the camera.
  ASSERT_TRUE(session->canSetSessionPreset(row.preset)) << "no input limits a preset yet";
  session->setSessionPreset(row.preset);
  const auto input = CaptureDeviceInput::make(camera);
  if (row.activeSize == VideoDimensions{}) {
    EXPECT_FALSE(session->canAddInput(input));
    EXPECT_THROW(session->addInput(input), std::invalid_argument);
    return;
  }
  ASSERT_TRUE(session->canAddInput(input));
  session->addInput(input);
  EXPECT_EQ(camera->activeFormat().dimensions, row.activeSize);
}

// 1920x1440 is 4:3 and also has more pixels than 1920x1080, so photo and high agree for this
// camera. Input priority leaves the 640x480 that the camera starts with.
INSTANTIATE_TEST_SUITE_P(
    Presets, SessionPresetTest,
    ::testing::Values(
        PresetRow{"photo takes the largest 4:3 format", SessionPreset::photo, {1920, 1440}},
        PresetRow{"high takes the largest format", SessionPreset::high, {1920, 1440}},
        PresetRow{"720p takes its size", SessionPreset::hd1280x720, {1280, 720}},
        PresetRow{"1080p takes its size", SessionPreset::hd1920x1080, {1920, 1080}},
        PresetRow{"vga takes its size", SessionPreset::vga640x480, {640, 480}},
        PresetRow{"input priority keeps the format", SessionPreset::inputPriority, {640, 480}}),
    kit::testing::RowName());

TEST(CaptureSessionTest, APresetAnInputCannotMeetIsRefused) {
  SyntheticCaptureDevice::CameraOptions options;
  // The only format is 16:9, so the photo preset finds no 4:3 size to take, while input priority
  // asks for no format at all and stays possible.
  options.formats = {SyntheticCaptureDevice::videoFormat(1280, 720)};
  auto camera = SyntheticCaptureDevice::camera(options);
  auto session = CaptureSession::make();
  session->setSessionPreset(SessionPreset::hd1280x720);
  session->addInput(CaptureDeviceInput::make(camera));
  EXPECT_FALSE(session->canSetSessionPreset(SessionPreset::photo));
  EXPECT_THROW(session->setSessionPreset(SessionPreset::photo), std::invalid_argument);
  EXPECT_TRUE(session->canSetSessionPreset(SessionPreset::inputPriority));

  // The scripted session refuses what it is told to refuse, even with no input that could limit
  // the preset.
  auto scripted = SyntheticCaptureSession::make();
  scripted->refusePreset(SessionPreset::hd1920x1080);
  EXPECT_FALSE(scripted->canSetSessionPreset(SessionPreset::hd1920x1080));
  EXPECT_TRUE(scripted->canSetSessionPreset(SessionPreset::vga640x480));
  scripted->setRefusesInputs(true);
  EXPECT_FALSE(scripted->canAddInput(CaptureDeviceInput::make(SyntheticCaptureDevice::camera())));
}

TEST(CaptureSessionTest, ARefusedOrLostDeviceGivesNoInput) {
  auto camera = SyntheticCaptureDevice::camera();
  camera->setRefusesInput(true);
  try {
    CaptureDeviceInput::make(camera);
    FAIL() << "the input was made";
  } catch (const MediaError& error) {
    // The domain is checked along with the code, since a code has a meaning only within its
    // domain.
    EXPECT_EQ(error.domain(), CaptureError::domain);
    EXPECT_EQ(error.code(), CaptureError::inputRefused);
  }
  // Clearing the refusal first leaves the lost connection as the only reason for the second
  // failure.
  camera->setRefusesInput(false);
  camera->setConnected(false);
  EXPECT_THROW(CaptureDeviceInput::make(camera), MediaError);
}

// Collects the interruption reasons posted for one session, filtered by that session's address.
// The callback holds a pointer to this object, so the object must stay where it is while
// registered, and the destructor removes the registration. The tests read the reasons directly
// after the interrupting call, which relies on the callback having run by then.
class InterruptionObserver {
 public:
  explicit InterruptionObserver(const CaptureSession& session)
      : token_(NotificationCenter::defaultCenter()->addObserver(
            CaptureSession::wasInterruptedNotification, &session, nullptr,
            [this](const Notification& notification) {
              // A missing key or a value that is not an int throws here, so the reason has to be
              // posted as a plain int and not as the enumeration.
              reasons.push_back(std::any_cast<int>(
                  notification.userInfo.at(CaptureSession::interruptionReasonKey)));
            })) {}
  ~InterruptionObserver() { NotificationCenter::defaultCenter()->removeObserver(token_); }

  // Declared before the token so that the list already exists when the constructor registers the
  // callback that fills it.
  std::vector<int> reasons;

 private:
  NotificationCenter::ObserverToken token_;
};

TEST(CaptureSessionTest, ALostDeviceIsPostedAsAnInterruptionOfItsSession) {
  SyntheticRig rig;
  SyntheticRig other;
  InterruptionObserver observer(*rig.session);
  rig.camera->interrupt(CaptureSessionInterruptionReason::videoDeviceNotAvailableInBackground);
  EXPECT_TRUE(observer.reasons.empty()) << "a session that does not run is not interrupted";

  rig.session->startRunning();
  other.session->startRunning();
  rig.camera->interrupt(
      CaptureSessionInterruptionReason::videoDeviceNotAvailableDueToSystemPressure);
  // The second session is running and interrupted as well, but its reason must not reach an
  // observer of the first. Only the 5 for system pressure may be in the list.
  other.camera->interrupt(CaptureSessionInterruptionReason::videoDeviceInUseByAnotherClient);
  EXPECT_EQ(observer.reasons, std::vector<int>{5});
  EXPECT_TRUE(rig.session->isInterrupted());
}

TEST(CaptureSessionTest, ADeviceInUseByAnotherProgramInterruptsTheStart) {
  SyntheticRig rig;
  InterruptionObserver observer(*rig.session);
  rig.microphone->setInUseByAnotherApplication(true);
  rig.session->startRunning();
  EXPECT_EQ(observer.reasons, std::vector<int>{2});
  // The session is stopped and the microphone freed before the second start, so the camera alone
  // causes the new reason: 2 stood for the microphone and 3 stands for the camera.
  rig.session->stopRunning();
  rig.microphone->setInUseByAnotherApplication(false);
  rig.camera->setInUseByAnotherApplication(true);
  rig.session->startRunning();
  EXPECT_EQ(observer.reasons, (std::vector<int>{2, 3}));
  // An occupied device does not hold back the others: the start goes on and the free microphone
  // streams.
  EXPECT_FALSE(rig.camera->isStreaming());
  EXPECT_TRUE(rig.microphone->isStreaming());
}

}  // namespace
}  // namespace platform
