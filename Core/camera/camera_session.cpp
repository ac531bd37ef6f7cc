/*
 * Runs a capture session with a camera input, an optional microphone and sample outputs, and
 * passes the samples to one frame processor. make() sets the camera up before it returns; start()
 * adds the microphone and starts the session, and videoCapture() attaches the outputs and stores
 * the processor. Configuration blocks, starts and stops run on sessionQueue_ in the order they
 * were submitted, while samples arrive on frameProcessingQueue_. mutex_ guards the processor and
 * the interruption observer, which are reached from several threads.
 */
#include "Core/camera/camera_session.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "Core/foundation/kit_identity.h"
#include "platform/media/capture_session.h"

namespace core {

namespace {

std::shared_ptr<platform::SerialQueue> queue(std::string_view suffix) {
  return std::make_shared<platform::SerialQueue>(std::string(kitIdentifierPrefix) +
                                                 std::string(suffix));
}

// A call that throws is dropped without a log, so the steps after it still run. It wraps audio
// session settings, whose refusal does not stop the video.
template <class Call>
void ignoringErrors(Call&& call) {
  try {
    call();
  } catch (...) {
  }
}

}  // namespace

// Set-up waits until the shared_ptr exists: observeInterruptions() takes weak_from_this(), which
// would be empty inside the constructor.
std::shared_ptr<CameraSession> CameraSession::make(Dependencies dependencies) {
  auto session = std::shared_ptr<CameraSession>(new CameraSession(std::move(dependencies)));
  session->setUp();
  return session;
}

CameraSession::CameraSession(Dependencies dependencies)
    : audioCaptureDevice_(std::move(dependencies.audioCaptureDevice)),
      audioDataOutput_(std::move(dependencies.audioDataOutput)),
      audioSession_(std::move(dependencies.audioSession)),
      captureDeviceInputBuilder_(std::move(dependencies.captureDeviceInputBuilder)),
      logger_(std::move(dependencies.logger)),
      sessionCaptureManager_(std::move(dependencies.sessionCaptureManager)),
      settings_(std::move(dependencies.settings)),
      videoCaptureDevice_(std::move(dependencies.videoCaptureDevice)),
      videoDataOutput_(std::move(dependencies.videoDataOutput)),
      sessionQueue_(queue("queue.capture.session")),
      frameProcessingQueue_(queue("queue.image.processing")) {}

CameraSession::~CameraSession() {
  // Nothing may reach a session that is gone.
  stopObservingInterruptions();
}

std::shared_ptr<SessionCapturable> CameraSession::captureSession() const {
  return sessionCaptureManager_->captureSession();
}

// Runs work on sessionQueue_ between begin and commit, so that its changes take effect together,
// and waits for it. It must not be called from sessionQueue_ itself, because sync on a serial
// queue would then wait for itself forever.
void CameraSession::runConfigurationBlock(const std::function<void()>& work) {
  sessionQueue_->sync([&] {
    const auto session = captureSession();
    session->beginConfiguration();
    work();
    session->commitConfiguration();
  });
}

void CameraSession::setUp() {
  runConfigurationBlock([this] {
    configureDevice();
    addCameraInput();
    if (settings_.recordAudio) observeInterruptions();
  });
}

void CameraSession::configureDevice() {
  // The settings' configure hook needs the platform's own device. A missing camera or another
  // implementation makes the cast null, and the device is left as it is.
  const auto device = std::dynamic_pointer_cast<PlatformCaptureDevice>(videoCaptureDevice_);
  if (!settings_.configure || !device) return;
  try {
    settings_.configure(*device->device());
  } catch (...) {
    logger_->error(std::current_exception(), "Unable to configure camera device ");
  }
}

void CameraSession::addCameraInput() {
  if (sessionCaptureManager_->containsVideoInput()) return;
  const auto input = captureDeviceInputBuilder_->captureDeviceInput(videoCaptureDevice_);
  if (!input) {
    logger_->error([&] {
      return "Unable to create video capture device input for device: " +
             describe(videoCaptureDevice_);
    });
    return;
  }
  using enum CameraSettings::Format;
  // The hd1920x1440 format is set through the device's active format, not a preset. Wanted without
  // a fallback, it skips the preset path; with another format as fallback both paths run, the
  // preset first, so that preset stays in force if the device offers no such format.
  const bool usableFallback = settings_.fallbackFormat && *settings_.fallbackFormat != hd1920x1440;
  if (settings_.format != hd1920x1440 || usableFallback) setUpCaptureSessionPreset(input);
  if (settings_.format == hd1920x1440 && videoCaptureDevice_) {
    if (const auto format = videoCaptureDevice_->hd1920x1440Format()) {
      setUpCaptureSessionActiveFormat(*format, input);
    }
  }
}

// Tries the wanted format's preset, then the fallback's, and stops at the first that the session
// accepts together with the input. The preset is set before canAddInput is asked, since the answer
// can depend on it. Formats without a preset are left out.
void CameraSession::setUpCaptureSessionPreset(const std::shared_ptr<DeviceInputCapturable>& input) {
  std::vector<platform::SessionPreset> presets;
  if (const auto preset = sessionPreset(settings_.format)) presets.push_back(*preset);
  if (settings_.fallbackFormat) {
    if (const auto preset = sessionPreset(*settings_.fallbackFormat)) presets.push_back(*preset);
  }
  for (std::size_t index = 0; index < presets.size(); ++index) {
    const auto preset = presets[index];
    // Only the last attempt logs. With two presets, a refusal at index 0 moves on silently, and at
    // index 1 the sum 1 + 1 equals the size, so a refusal there is reported.
    const bool last = index + 1 == presets.size();
    if (sessionCaptureManager_->canSetSessionPreset(preset)) {
      captureSession()->setSessionPreset(preset);
      if (sessionCaptureManager_->canAddInput(input)) {
        sessionCaptureManager_->addInput(input);
        return;
      }
      if (last) {
        logger_->error([&] {
          return "Unable to add video capture device input to capture session: " +
                 input->description();
        });
      }
    } else if (last) {
      logger_->error([&] {
        return "Unable to set capture preset for resolution on capture session: " +
               std::string(platform::sessionPresetName(preset));
      });
    }
  }
}

void CameraSession::setUpCaptureSessionActiveFormat(
    const platform::CaptureDeviceFormat& format,
    const std::shared_ptr<DeviceInputCapturable>& input) {
  if (!videoCaptureDevice_) return;
  // The input is still missing here when the preset path was skipped or no preset took it.
  if (!sessionCaptureManager_->containsVideoInput() && sessionCaptureManager_->canAddInput(input)) {
    sessionCaptureManager_->addInput(input);
  }
  // The platform demands this lock while activeFormat changes. If it is refused, the format stays
  // as it was and the input added above remains.
  try {
    videoCaptureDevice_->lockForConfiguration();
  } catch (...) {
    logger_->error(std::current_exception(), "Unable to set activeFormat");
    return;
  }
  videoCaptureDevice_->setActiveFormat(format);
  videoCaptureDevice_->unlockForConfiguration();
}

void CameraSession::addAudioInput() {
  runConfigurationBlock([this] {
    // Repeated start() and retryAudioSetup() calls therefore never add a second microphone input.
    if (sessionCaptureManager_->containsAudioInput()) return;
    const auto input = captureDeviceInputBuilder_->captureDeviceInput(audioCaptureDevice_);
    if (!input) {
      logger_->error([&] {
        return "Unable to create audio capture device input for device: " +
               describe(audioCaptureDevice_);
      });
      return;
    }
    if (!sessionCaptureManager_->canAddInput(input)) {
      logger_->error([&] {
        return "Unable to add audio capture device input to capture session: " +
               input->description();
      });
      return;
    }
    ignoringErrors([&] {
      audioSession_->setCategory(platform::AudioSession::Category::playAndRecord,
                                 platform::AudioSession::Mode::videoRecording, 0);
    });
    ignoringErrors([&] { audioSession_->setActive(true, 0); });
    sessionCaptureManager_->addInput(input);
    if (audioSession_->isOtherAudioPlaying()) {
      // Video goes on without sound; the module may retry later.
      sessionCaptureManager_->removeInput(input);
      // The handler runs on sessionQueue_ inside the configuration block, so it must not call
      // start() or retryAudioSetup() directly: both can wait for this queue.
      if (const auto handler = onMicrophoneConflict()) handler();
    }
  });
}

// Queued behind earlier configuration and stops, so the caller does not wait while startRunning
// blocks. The weak reference lets the session be released first, and the block then does nothing.
void CameraSession::startRunningWhenStopped() {
  sessionQueue_->async([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self) return;
    const auto session = self->captureSession();
    if (!session->isRunning()) session->startRunning();
  });
}

void CameraSession::start() {
  if (settings_.recordAudio) {
    // stop() stops listening; a restarted session must hear interruptions again.
    observeInterruptions();
    // Waits for sessionQueue_, so the microphone is in place or given up before the start is
    // queued.
    addAudioInput();
  }
  startRunningWhenStopped();
}

void CameraSession::stop() {
  if (settings_.recordAudio) stopObservingInterruptions();
  sessionQueue_->async([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self) return;
    const auto session = self->captureSession();
    if (session->isRunning()) session->stopRunning();
    if (self->settings_.recordAudio) {
      // Deactivation follows stopRunning because the platform refuses it while audio is still
      // running. The option tells other applications that they may resume their sound.
      ignoringErrors([&] {
        self->audioSession_->setActive(false, platform::AudioSession::notifyOthersOnDeactivation);
      });
    }
  });
}

// After a microphone conflict the input was removed again, so addAudioInput() makes a full new
// attempt. A session that kept running with video alone is not started twice.
void CameraSession::retryAudioSetup() {
  addAudioInput();
  startRunningWhenStopped();
}

void CameraSession::observeInterruptions() {
  std::lock_guard lock(mutex_);
  // With sound, setUp() already registers an observer, so the first start() ends here; after
  // stop() the token is empty and a new observer is added.
  if (interruptionObserver_) return;
  const auto session = captureSession();
  const auto platformSession = std::dynamic_pointer_cast<PlatformCaptureSession>(session);
  // Notifications are matched by the poster's address, so the platform's session is unwrapped
  // first; the wrapper's address would match nothing it posts.
  const void* poster = platformSession ? static_cast<const void*>(platformSession->session().get())
                                       : static_cast<const void*>(session.get());
  interruptionObserver_ = platform::NotificationCenter::defaultCenter()->addObserver(
      platform::CaptureSession::wasInterruptedNotification, poster, nullptr,
      [weak = weak_from_this()](const platform::Notification& notification) {
        if (const auto self = weak.lock()) self->sessionWasInterrupted(notification);
      });
}

void CameraSession::stopObservingInterruptions() {
  std::optional<platform::NotificationCenter::ObserverToken> token;
  {
    std::lock_guard lock(mutex_);
    // The token is swapped out under the lock and removed after it, so the notification centre is
    // not called with mutex_ held. A second call finds nullopt, which lets the destructor follow
    // stop().
    token = std::exchange(interruptionObserver_, std::nullopt);
  }
  if (token) platform::NotificationCenter::defaultCenter()->removeObserver(*token);
}

void CameraSession::sessionWasInterrupted(const platform::Notification& notification) {
  const auto found = notification.userInfo.find(platform::CaptureSession::interruptionReasonKey);
  if (found == notification.userInfo.end()) return;
  // The pointer form of any_cast gives null for a value that is not an int, where the reference
  // form would throw.
  const auto* reason = std::any_cast<int>(&found->second);
  if (!reason) return;
  using Reason = platform::CaptureSessionInterruptionReason;
  // A camera taken by another client counts too, and reaches the same handler as a taken
  // microphone.
  if (*reason != static_cast<int>(Reason::audioDeviceInUseByAnotherClient) &&
      *reason != static_cast<int>(Reason::videoDeviceInUseByAnotherClient)) {
    return;
  }
  if (const auto handler = onAudioInterruption()) handler();
}

// The outputs are attached before the processor is stored, so samples arriving in between meet no
// processor or the previous one. A later call replaces the processor.
void CameraSession::videoCapture(std::function<void(const VideoFrame&)> frameProcessor) {
  addVideoOutput();
  if (settings_.recordAudio) {
    addAudioOutput();
    ignoringErrors([&] { audioSession_->setAllowHapticsAndSystemSoundsDuringRecording(true); });
  }
  std::lock_guard lock(mutex_);
  videoFrameProcessor_ = std::move(frameProcessor);
}

void CameraSession::addVideoOutput() {
  // The delegate is set again on each call, even if the output is already attached.
  videoDataOutput_->setSampleBufferDelegate(shared_from_this(), frameProcessingQueue_);
  if (sessionCaptureManager_->containsVideoOutput()) return;
  if (sessionCaptureManager_->canAddVideoOutput(videoDataOutput_)) {
    sessionCaptureManager_->addVideoOutput(videoDataOutput_);
  } else {
    logger_->error([&] {
      return "Unable to add capture video data output to capture session: " +
             videoDataOutput_->description();
    });
  }
}

void CameraSession::addAudioOutput() {
  // Sound shares the serial queue of the video, so samples of both kinds are handled one at a
  // time.
  audioDataOutput_->setSampleBufferDelegate(shared_from_this(), frameProcessingQueue_);
  if (sessionCaptureManager_->containsAudioOutput()) return;
  if (sessionCaptureManager_->canAddAudioOutput(audioDataOutput_)) {
    sessionCaptureManager_->addAudioOutput(audioDataOutput_);
  } else {
    logger_->error([&] {
      return "Unable to add capture audio data output to capture session: " +
             audioDataOutput_->description();
    });
  }
}

void CameraSession::captureOutput(const platform::CaptureOutput& output,
                                  const std::shared_ptr<const platform::SampleBuffer>& sampleBuffer,
                                  const platform::CaptureConnection&) {
  // The processor is copied under the lock and called without it, so it may itself call
  // videoCapture() to replace itself without a deadlock.
  std::function<void(const VideoFrame&)> processor;
  {
    std::lock_guard lock(mutex_);
    processor = videoFrameProcessor_;
  }
  if (!processor) return;
  VideoFrame frame;
  frame.sampleBuffer = sampleBuffer;
  // One delegate serves both outputs, so the output's dynamic type decides the media type; a
  // sample from another kind of output is dropped.
  if (dynamic_cast<const platform::CaptureVideoDataOutput*>(&output)) {
    frame.mediaType = MediaType::video;
    // A video sample without an image buffer is still delivered, with ciImage left at its default.
    // Only ciImage is reoriented; sampleBuffer keeps the frame as it arrived.
    if (const auto& image = sampleBuffer->imageBuffer()) {
      frame.ciImage =
          platform::CIImage(image).oriented(platform::ImagePropertyOrientation::leftMirrored);
    }
  } else if (dynamic_cast<const platform::CaptureAudioDataOutput*>(&output)) {
    frame.mediaType = MediaType::audio;
  } else {
    return;
  }
  processor(frame);
}

}  // namespace core
