/*
 * Translates between the camera's wrapper interfaces and the platform session. Questions about
 * content are answered by scanning the session's current inputs or outputs afresh, so no second
 * record can drift from the session. Calls that add, remove or test an object first unwrap it with
 * a dynamic cast; a null result ends the call there, and otherwise the platform object goes to the
 * session.
 */
#include "Core/camera/session_capturable_manager.h"

#include <algorithm>

namespace core {

namespace {

// Decided by the media type of the input's device, not by the class of the input. A session
// without inputs gives false.
bool hasInputOf(const SessionCapturable& session, platform::CaptureMediaType type) {
  const auto inputs = session.inputs();
  return std::any_of(inputs.begin(), inputs.end(),
                     [&](const auto& input) { return input->device()->hasMediaType(type); });
}

// Outputs carry no media type here, so the concrete class decides: the cast yields null for any
// output that is not an Output or derived from it.
template <class Output>
bool hasOutput(const SessionCapturable& session) {
  const auto outputs = session.outputs();
  return std::any_of(outputs.begin(), outputs.end(), [](const auto& output) {
    return std::dynamic_pointer_cast<Output>(output) != nullptr;
  });
}

// Null for a null argument as well as for a foreign implementation, because casting a null
// shared_ptr gives null. Callers need just one check for both cases.
std::shared_ptr<platform::CaptureDeviceInput> platformInput(
    const std::shared_ptr<DeviceInputCapturable>& input) {
  const auto platform = std::dynamic_pointer_cast<PlatformDeviceInput>(input);
  return platform ? platform->input() : nullptr;
}

// The caller names Output and the compiler deduces Interface from the argument. Both must match
// the wrapper's template arguments exactly: a video interface pairs with CaptureVideoDataOutput,
// as in PlatformVideoDataOutput.
template <class Output, class Interface>
std::shared_ptr<Output> platformOutput(const std::shared_ptr<Interface>& output) {
  const auto platform = std::dynamic_pointer_cast<PlatformDataOutput<Interface, Output>>(output);
  return platform ? platform->output() : nullptr;
}

}  // namespace

bool SessionCapturableManager::containsVideoInput() const {
  return hasInputOf(*captureSession_, platform::CaptureMediaType::video);
}

bool SessionCapturableManager::containsAudioInput() const {
  return hasInputOf(*captureSession_, platform::CaptureMediaType::audio);
}

bool SessionCapturableManager::containsVideoOutput() const {
  return hasOutput<platform::CaptureVideoDataOutput>(*captureSession_);
}

bool SessionCapturableManager::containsAudioOutput() const {
  return hasOutput<platform::CaptureAudioDataOutput>(*captureSession_);
}

bool SessionCapturableManager::canSetSessionPreset(platform::SessionPreset preset) const {
  return captureSession_->canSetSessionPreset(preset);
}

bool SessionCapturableManager::canAddInput(
    const std::shared_ptr<DeviceInputCapturable>& input) const {
  const auto platform = platformInput(input);
  // The order matters: the session is asked only once there is a platform input to ask about.
  return platform && captureSession_->canAddInput(platform);
}

void SessionCapturableManager::addInput(const std::shared_ptr<DeviceInputCapturable>& input) {
  // Does not consult canAddInput(); the caller is expected to have asked first.
  if (const auto platform = platformInput(input)) captureSession_->addInput(platform);
}

void SessionCapturableManager::removeInput(const std::shared_ptr<DeviceInputCapturable>& input) {
  if (const auto platform = platformInput(input)) captureSession_->removeInput(platform);
}

bool SessionCapturableManager::canAddVideoOutput(
    const std::shared_ptr<VideoDataOutputCapturable>& output) const {
  const auto platform = platformOutput<platform::CaptureVideoDataOutput>(output);
  return platform && captureSession_->canAddOutput(platform);
}

void SessionCapturableManager::addVideoOutput(
    const std::shared_ptr<VideoDataOutputCapturable>& output) {
  // The static type already guarantees a video output, so the cast only separates platform
  // wrappers from other implementations and null.
  if (const auto platform = platformOutput<platform::CaptureVideoDataOutput>(output)) {
    captureSession_->addOutput(platform);
  }
}

bool SessionCapturableManager::canAddAudioOutput(
    const std::shared_ptr<AudioDataOutputCapturable>& output) const {
  const auto platform = platformOutput<platform::CaptureAudioDataOutput>(output);
  return platform && captureSession_->canAddOutput(platform);
}

void SessionCapturableManager::addAudioOutput(
    const std::shared_ptr<AudioDataOutputCapturable>& output) {
  if (const auto platform = platformOutput<platform::CaptureAudioDataOutput>(output)) {
    captureSession_->addOutput(platform);
  }
}

}  // namespace core
