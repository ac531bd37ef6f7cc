/*
 * Queues photo requests and answers each through its delegate on the global queue. capturePhoto
 * validates a request and parks it in the pending list; the next buffer passed to receive takes
 * the whole list and serves every request in it from that one frame. Requests that are refused, or
 * still waiting when the session stops, go through fail instead. The mutex guards the limits and
 * the pending list, and is released before work is queued or a delegate is called.
 */
#include "platform/media/capture_photo_output.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/media/capture_error.h"
#include "platform/media/capture_session.h"
#include "platform/media/photo_encoding.h"

namespace platform {

namespace {

// The atomic increment gives each caller a different number, starting at 1, even when settings are
// created on several threads at once.
std::int64_t nextPhotoSettingsID() {
  static std::atomic<std::int64_t> last{0};
  return ++last;
}

// A bound counts only when both its sides are positive, so 0 x 0 lets any size through. One side
// too large is enough: 1920x1080 exceeds 1280x720, and so does 1280x960.
bool exceeds(VideoDimensions size, VideoDimensions bound) {
  const bool bounded = bound.width > 0 && bound.height > 0;
  return bounded && (size.width > bound.width || size.height > bound.height);
}

std::string text(VideoDimensions dimensions) {
  return std::to_string(dimensions.width) + "x" + std::to_string(dimensions.height);
}

}  // namespace

CapturePhotoSettings::CapturePhotoSettings() : uniqueID(nextPhotoSettingsID()) {}

CapturePhoto::CapturePhoto(CaptureResolvedPhotoSettings resolvedSettings, MediaTime timestamp,
                           std::shared_ptr<const PixelBuffer> pixelBuffer,
                           std::optional<Data> fileData)
    : resolvedSettings_(resolvedSettings),
      timestamp_(timestamp),
      pixelBuffer_(std::move(pixelBuffer)),
      fileData_(std::move(fileData)) {}

void CapturePhotoCaptureDelegate::photoOutputWillCapturePhoto(const CapturePhotoOutput&,
                                                              const CaptureResolvedPhotoSettings&) {
}

std::shared_ptr<CapturePhotoOutput> CapturePhotoOutput::make() {
  return std::shared_ptr<CapturePhotoOutput>(new CapturePhotoOutput());
}

PhotoQualityPrioritization CapturePhotoOutput::maxPhotoQualityPrioritization() const {
  std::lock_guard lock(mutex_);
  return maxQuality_;
}

void CapturePhotoOutput::setMaxPhotoQualityPrioritization(
    PhotoQualityPrioritization prioritization) {
  std::lock_guard lock(mutex_);
  maxQuality_ = prioritization;
}

void CapturePhotoOutput::setContentAwareDistortionCorrectionEnabled(bool enabled) {
  if (enabled) throw std::invalid_argument("Content-aware distortion correction is not supported");
}

VideoDimensions CapturePhotoOutput::maxPhotoDimensions() const {
  std::lock_guard lock(mutex_);
  return maxDimensions_;
}

void CapturePhotoOutput::setMaxPhotoDimensions(VideoDimensions dimensions) {
  std::lock_guard lock(mutex_);
  maxDimensions_ = dimensions;
}

// Returns the error instead of throwing it, so callers can hand it to a completion or a delegate;
// null means the settings fit. Takes the mutex itself, so it must not be called with the mutex
// held.
std::exception_ptr CapturePhotoOutput::check(const CapturePhotoSettings& settings) const {
  std::lock_guard lock(mutex_);
  // The enumerators are numbered in rising order of quality, which makes the comparison of their
  // values meaningful. With the default maximum, balanced (2), a request for quality (3) is
  // refused.
  if (static_cast<int>(settings.photoQualityPrioritization) > static_cast<int>(maxQuality_)) {
    return CaptureError::pointer(CaptureError::unsupportedSettings,
                                 "The photo quality is above the output's maximum");
  }
  if (exceeds(settings.maxPhotoDimensions, maxDimensions_)) {
    return CaptureError::pointer(CaptureError::unsupportedSettings,
                                 "The photo dimensions " + text(settings.maxPhotoDimensions) +
                                     " are above the output's maximum " + text(maxDimensions_));
  }
  return nullptr;
}

void CapturePhotoOutput::setPreparedPhotoSettingsArray(
    std::vector<CapturePhotoSettings> settings,
    std::function<void(bool prepared, std::exception_ptr error)> completion) {
  std::exception_ptr error;
  if (!connection(CaptureMediaType::video)) {
    error = CaptureError::pointer(CaptureError::noActiveConnection,
                                  "The photo output has no video connection");
  }
  for (const auto& each : settings) {
    // The first error is kept: a missing connection hides bad settings, and later settings are not
    // checked once one has failed.
    if (!error) error = check(each);
  }
  // The completion is queued even when the outcome is already known, so it does not run inside the
  // caller's own call. An empty function is accepted and skipped.
  globalQueue()->async([completion = std::move(completion), error] {
    if (completion) completion(!error, error);
  });
}

// Answers a request with an error and an empty photo that carries only the request's id and an
// invalid timestamp. The task holds a strong reference to the output, because the delegate
// receives it by reference and the caller may have let go of it by then.
void CapturePhotoOutput::fail(Request request, std::exception_ptr error) {
  auto self = std::static_pointer_cast<CapturePhotoOutput>(shared_from_this());
  globalQueue()->async([self, request = std::move(request), error] {
    const CapturePhoto empty({request.settings.uniqueID, {}}, MediaTime::invalid(), nullptr,
                             std::nullopt);
    request.delegate->photoOutputDidFinishProcessingPhoto(*self, empty, error);
  });
}

void CapturePhotoOutput::capturePhoto(const CapturePhotoSettings& settings,
                                      std::shared_ptr<CapturePhotoCaptureDelegate> delegate) {
  // Without a delegate there is nobody to report to, so this is the one failure thrown at the
  // caller; the later checks report through the delegate.
  if (!delegate) throw std::invalid_argument("capturePhoto: no delegate");
  Request request{settings, std::move(delegate)};
  const auto owner = session();
  const auto video = connection(CaptureMediaType::video);
  if (!owner || !owner->isRunning()) {
    return fail(std::move(request), CaptureError::pointer(CaptureError::sessionNotRunning,
                                                          "The capture session is not running"));
  }
  if (!video || !video->isActive()) {
    return fail(std::move(request), CaptureError::pointer(CaptureError::noActiveConnection,
                                                          "The photo output has no active video "
                                                          "connection"));
  }
  if (auto error = check(settings)) return fail(std::move(request), error);
  // Locked only now because check and the connection lookup take the same non-recursive mutex.
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(request));
}

std::size_t CapturePhotoOutput::pendingRequestCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void CapturePhotoOutput::receive(const std::shared_ptr<const SampleBuffer>& sampleBuffer,
                                 const std::shared_ptr<CaptureConnection>&) {
  // Swapping under the lock empties the pending list in one step, so a request is served by one
  // frame only, and requests made from now on wait for the next. The bound is copied along with
  // it, so a later change does not affect these photos.
  std::vector<Request> requests;
  VideoDimensions bound;
  {
    std::lock_guard lock(mutex_);
    requests.swap(pending_);
    bound = maxDimensions_;
  }
  if (requests.empty()) return;
  auto self = std::static_pointer_cast<CapturePhotoOutput>(shared_from_this());
  for (auto& request : requests) {
    // JPEG encoding happens in these tasks rather than on the device's thread, which would
    // otherwise be held up. Each request gets its own task, so answers may arrive in a different
    // order from the requests; the unique id tells them apart.
    globalQueue()->async([self, request = std::move(request), sampleBuffer, bound] {
      const auto& image = sampleBuffer->imageBuffer();
      const VideoDimensions size =
          image ? VideoDimensions{image->width(), image->height()} : VideoDimensions{};
      const CaptureResolvedPhotoSettings resolved{request.settings.uniqueID, size};
      // Frames are not scaled down to fit: a 1920x1080 frame with a 1280x720 bound ends in an
      // error, and the delegate is not told that a photo is about to be taken. A frame without a
      // picture has size 0 x 0 and passes, giving a photo with neither picture nor file data.
      if (exceeds(size, bound) || exceeds(size, request.settings.maxPhotoDimensions)) {
        const CapturePhoto empty(resolved, sampleBuffer->presentationTimeStamp(), nullptr,
                                 std::nullopt);
        request.delegate->photoOutputDidFinishProcessingPhoto(
            *self, empty,
            CaptureError::pointer(CaptureError::unsupportedSettings,
                                  "The stream's frames (" + text(size) +
                                      ") are larger than the photo dimensions asked for"));
        return;
      }
      request.delegate->photoOutputWillCapturePhoto(*self, resolved);
      std::optional<Data> file;
      if (image) file = encodePhotoJPEG(*image, PhotoMetadata{});
      const CapturePhoto photo(resolved, sampleBuffer->presentationTimeStamp(), image,
                               std::move(file));
      request.delegate->photoOutputDidFinishProcessingPhoto(*self, photo, nullptr);
    });
  }
}

// Stopping answers every request still waiting, since no further frame would come to serve it. The
// session also calls this with false when it removes the output.
void CapturePhotoOutput::sessionRunningDidChange(bool running) {
  if (running) return;
  std::vector<Request> requests;
  {
    std::lock_guard lock(mutex_);
    requests.swap(pending_);
  }
  for (auto& request : requests) {
    fail(std::move(request), CaptureError::pointer(CaptureError::sessionNotRunning,
                                                   "The capture session stopped before the "
                                                   "photo was taken"));
  }
}

}  // namespace platform
