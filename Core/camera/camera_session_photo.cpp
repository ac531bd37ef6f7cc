// Photos of the camera session: the photo output, its settings, the choice
// of maximum photo dimensions, the request and the photo output's answers.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "Core/camera/camera_session.h"
#include "Core/camera/camera_session_error.h"
#include "Core/camera/image_encoding.h"

namespace core {

// The output is created on first use, and call_once makes concurrent callers wait for that same
// instance. Adding it to the session, preparing settings and taking photos therefore all work on
// one object.
std::shared_ptr<platform::CapturePhotoOutput> CameraSession::photoCaptureOutput() {
  std::call_once(photoOutputOnce_, [this] {
    auto output = platform::CapturePhotoOutput::make();
    // A photo may not ask for a higher prioritization than its output allows, so this maximum and
    // photoSettings() use the same setting.
    output->setMaxPhotoQualityPrioritization(settings_.photoQualityPrioritization);
    if (settings_.isContentAwareDistortionCorrectionEnabled &&
        output->isContentAwareDistortionCorrectionSupported()) {
      output->setContentAwareDistortionCorrectionEnabled(true);
    }
    photoCaptureOutput_ = std::move(output);
  });
  return photoCaptureOutput_;
}

// Picks the supported size closest to the target once and keeps the result for both the output and
// each photo request, so the two agree.
std::optional<platform::VideoDimensions> CameraSession::resolvedMaxPhotoDimensions() {
  std::call_once(photoDimensionsOnce_, [this] {
    const auto target = landscapeDimensions(photoTargetSize(settings_));
    const auto candidates = videoCaptureDevice_
                                ? videoCaptureDevice_->activeFormat().supportedMaxPhotoDimensions
                                : std::vector<platform::VideoDimensions>{};
    // The empty result is kept as well: callers then leave the maximum dimensions unset, and this
    // message is logged once.
    if (candidates.empty()) {
      logger_->info("No supported photo dimensions for the active device format");
      return;
    }
    // Distance is the difference in width plus the difference in height, computed in long long so
    // that the subtraction cannot overflow a 32-bit integer.
    const auto distance = [&](const platform::VideoDimensions& candidate) {
      return std::llabs(static_cast<long long>(candidate.width) - target.width) +
             std::llabs(static_cast<long long>(candidate.height) - target.height);
    };
    auto chosen = candidates.front();
    for (const auto& candidate : candidates) {
      // With a target of 1920x1080, 1280x720 is 640 + 360 = 1000 away and 4032x3024 is 2112 + 1944
      // = 4056 away, so 1280x720 wins. The strict comparison keeps the earlier candidate on a tie.
      if (distance(candidate) < distance(chosen)) chosen = candidate;
    }
    logger_->info([&] {
      return "Selected photo dimensions " + std::to_string(chosen.width) + "x" +
             std::to_string(chosen.height) + " (target " + std::to_string(target.width) + "x" +
             std::to_string(target.height) + ")";
    });
    resolvedMaxPhotoDimensions_ = chosen;
  });
  return resolvedMaxPhotoDimensions_;
}

// Builds new settings on each call. setPhotoSettings() and takePhoto() both come here, so what the
// output prepares for matches what is later requested.
platform::CapturePhotoSettings CameraSession::photoSettings() {
  platform::CapturePhotoSettings photoSettings;
  const auto previewFormats = photoSettings.availablePreviewPhotoPixelFormatTypes();
  // Without a pixel format to ask for, the photo comes without a preview.
  if (!previewFormats.empty()) {
    const auto size = defaultPhotoSize(settings_.format);
    photoSettings.previewPhotoFormat = {previewFormats.front(), size.width, size.height};
  }
  photoSettings.isAutoVirtualDeviceFusionEnabled = settings_.isAutoVirtualDeviceFusionEnabled;
  photoSettings.photoQualityPrioritization = settings_.photoQualityPrioritization;
  if (const auto dimensions = resolvedMaxPhotoDimensions()) {
    photoSettings.maxPhotoDimensions = *dimensions;
  }
  return photoSettings;
}

void CameraSession::addPhotoCaptureOutput() {
  const auto session = captureSession();
  const auto output = photoCaptureOutput();
  // A refusal is logged and not thrown. If the output never joins the session, takePhoto() finds
  // no photo connection and throws photoConnectionNotAvailable.
  if (!session->canAddOutput(output)) {
    logger_->error([&] { return "Photo output cannot be added: " + output->description(); });
    return;
  }
  session->addOutput(output);
  // The dimensions come from the active format of the video device, so they are applied once the
  // output is attached to the session.
  if (const auto dimensions = resolvedMaxPhotoDimensions())
    output->setMaxPhotoDimensions(*dimensions);
}

void CameraSession::setPhotoSettings() {
  photoCaptureOutput()->setPreparedPhotoSettingsArray(
      {photoSettings()},
      [weak = weak_from_this(), logger = logger_](bool, std::exception_ptr error) {
        // Preparation ends later, so the callback holds the session weakly and drops the error if
        // the session is gone by then.
        if (error && weak.lock()) logger->error(error, "setPreparedPhotoSettingsArray error");
      });
}

std::shared_ptr<PhotoCaptureProtocol> CameraSession::photoCapture() {
  // The output joins the session before settings are prepared on it. The returned PhotoCapture is
  // given a shared pointer to this session.
  addPhotoCaptureOutput();
  setPhotoSettings();
  return std::make_shared<PhotoCapture>(shared_from_this());
}

// Checks the session and its photo connection, then sends the request and blocks until
// photoOutputDidFinishProcessingPhoto() resumes the continuation. That answer has to arrive on
// another thread than the one waiting here.
PhotoFrame CameraSession::takePhoto(std::stop_token stopToken) {
  const auto session = captureSession();
  if (!session->isRunning()) {
    throw CameraSessionError(CameraSessionError::Code::captureSessionNotRunning);
  }
  std::shared_ptr<platform::CaptureConnection> photoConnection;
  for (const auto& connection : session->connections()) {
    // The session also carries video and audio outputs, so the photo connection is recognised by
    // the type of its output; the first match is used.
    if (std::dynamic_pointer_cast<platform::CapturePhotoOutput>(connection->output())) {
      photoConnection = connection;
      break;
    }
  }
  if (!photoConnection) {
    throw CameraSessionError(CameraSessionError::Code::photoConnectionNotAvailable);
  }
  if (!photoConnection->isActive() || !photoConnection->isEnabled()) {
    throw CameraSessionError(CameraSessionError::Code::photoConnectionIsNotActive);
  }
  // A request still waiting is answered with platform::CancellationError.
  auto continuation = std::make_shared<platform::Continuation<platform::UIImage>>();
  // The continuation is stored before the capture starts, because an answer arriving at once would
  // otherwise find nothing to resume.
  imageContinuation_.set(continuation);
  photoCaptureOutput()->capturePhoto(photoSettings(), shared_from_this());
  return PhotoFrame{continuation->wait(std::move(stopToken))};
}

void CameraSession::photoOutputWillCapturePhoto(const platform::CapturePhotoOutput&,
                                                const platform::CaptureResolvedPhotoSettings&) {
  // The platform's shutter sound is left out; there is none to silence here.
}

void CameraSession::photoOutputDidFinishProcessingPhoto(const platform::CapturePhotoOutput&,
                                                        const platform::CapturePhoto& photo,
                                                        std::exception_ptr error) {
  // Each path through this method resumes the continuation once, with an error or an image; a path
  // that skipped it would leave takePhoto() blocked until a stop request.
  if (error) {
    imageContinuation_.resume(error);
    logger_->error(error, "Did finish processing photo with error");
    return;
  }
  const auto& data = photo.fileDataRepresentation();
  auto image = data ? platform::UIImage::fromData(data->bytes) : std::nullopt;
  // Missing file data and data that does not decode both end here as noImageData. Past this check
  // data is known to be present, so it can be dereferenced below.
  if (!image) {
    imageContinuation_.resume(
        std::make_exception_ptr(CameraSessionError(CameraSessionError::Code::noImageData)));
    logger_->error("Cannot get image data from captured photo");
    return;
  }
  if (settings_.forcePhotoResize) {
    // If resizing gives no result, the photo is delivered at its original size.
    if (auto resized = resizedToFit(*image, photoTargetSize(settings_))) image = std::move(resized);
  }
  // Metadata is read from the captured file data and attached last, so it lands on the image
  // actually delivered, resized or not.
  image->setMetadata(getMetadata(*data));
  imageContinuation_.resume(std::move(*image));
}

}  // namespace core
