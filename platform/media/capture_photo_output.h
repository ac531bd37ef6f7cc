#pragma once
// Still photos from a session's video input. A request is served by the
// next frame the device streams: the photo has the stream's size and is
// delivered as JPEG with EXIF. Maximum photo dimensions only bound it: a
// frame larger than the bound fails the request (unsupportedSettings), as
// does a quality above the output's maximum. Results reach the request's
// delegate on the global queue.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/coding/data.h"
#include "platform/media/capture_device_format.h"
#include "platform/media/capture_output.h"
#include "platform/media/four_char_code.h"
#include "platform/media/media_time.h"
#include "platform/media/pixel_buffer.h"

namespace platform {

enum class PhotoQualityPrioritization { speed = 1, balanced = 2, quality = 3 };

struct PhotoPreviewFormat {
  FourCharCode pixelFormatType = kPixelFormat32BGRA;
  double width = 0;
  double height = 0;
};

// The options of one photo; each value gets an id of its own.
struct CapturePhotoSettings {
  CapturePhotoSettings();

  std::int64_t uniqueID;
  std::optional<PhotoPreviewFormat> previewPhotoFormat;
  bool isAutoVirtualDeviceFusionEnabled = true;
  PhotoQualityPrioritization photoQualityPrioritization = PhotoQualityPrioritization::balanced;
  // 0 x 0: no bound beyond the output's.
  VideoDimensions maxPhotoDimensions;

  std::vector<FourCharCode> availablePreviewPhotoPixelFormatTypes() const {
    return {kPixelFormat32BGRA};
  }
};

struct CaptureResolvedPhotoSettings {
  std::int64_t uniqueID = 0;
  VideoDimensions photoDimensions;
};

class CapturePhoto {
 public:
  CapturePhoto(CaptureResolvedPhotoSettings resolvedSettings, MediaTime timestamp,
               std::shared_ptr<const PixelBuffer> pixelBuffer, std::optional<Data> fileData);

  const CaptureResolvedPhotoSettings& resolvedSettings() const { return resolvedSettings_; }
  MediaTime timestamp() const { return timestamp_; }
  // The picture; absent when the frame carried none.
  const std::shared_ptr<const PixelBuffer>& pixelBuffer() const { return pixelBuffer_; }
  // JPEG with EXIF; absent when there was no picture to encode.
  const std::optional<Data>& fileDataRepresentation() const { return fileData_; }

 private:
  CaptureResolvedPhotoSettings resolvedSettings_;
  MediaTime timestamp_;
  std::shared_ptr<const PixelBuffer> pixelBuffer_;
  std::optional<Data> fileData_;
};

class CapturePhotoOutput;

class CapturePhotoCaptureDelegate {
 public:
  virtual ~CapturePhotoCaptureDelegate() = default;
  // Right before the frame is taken (the moment of the shutter sound).
  virtual void photoOutputWillCapturePhoto(const CapturePhotoOutput& output,
                                           const CaptureResolvedPhotoSettings& settings);
  // Once per request: the photo, or an error (a CaptureError) with an empty
  // photo.
  virtual void photoOutputDidFinishProcessingPhoto(const CapturePhotoOutput& output,
                                                   const CapturePhoto& photo,
                                                   std::exception_ptr error) = 0;
};

class CapturePhotoOutput final : public CaptureOutput {
 public:
  static std::shared_ptr<CapturePhotoOutput> make();

  PhotoQualityPrioritization maxPhotoQualityPrioritization() const;
  void setMaxPhotoQualityPrioritization(PhotoQualityPrioritization prioritization);
  // Lens distortion correction needs lens data that V4L2 does not give.
  bool isContentAwareDistortionCorrectionSupported() const { return false; }
  bool isContentAwareDistortionCorrectionEnabled() const { return false; }
  // Refuses true (std::invalid_argument): it is not supported.
  void setContentAwareDistortionCorrectionEnabled(bool enabled);
  // 0 x 0 until set: photos of the stream's size.
  VideoDimensions maxPhotoDimensions() const;
  void setMaxPhotoDimensions(VideoDimensions dimensions);

  // Checks the settings against the output ahead of the first photo; the
  // completion runs on the global queue, with an error when the output has
  // no video connection or a settings value asks more than the output gives.
  void setPreparedPhotoSettingsArray(
      std::vector<CapturePhotoSettings> settings,
      std::function<void(bool prepared, std::exception_ptr error)> completion);

  // The delegate is held until its request is answered.
  void capturePhoto(const CapturePhotoSettings& settings,
                    std::shared_ptr<CapturePhotoCaptureDelegate> delegate);
  // Requests waiting for the next frame.
  std::size_t pendingRequestCount() const;

 protected:
  const char* typeName() const override { return "CapturePhotoOutput"; }
  bool acceptsMediaType(CaptureMediaType mediaType) const override {
    return mediaType == CaptureMediaType::video;
  }
  void receive(const std::shared_ptr<const SampleBuffer>& sampleBuffer,
               const std::shared_ptr<CaptureConnection>& connection) override;
  void sessionRunningDidChange(bool running) override;

 private:
  struct Request {
    CapturePhotoSettings settings;
    std::shared_ptr<CapturePhotoCaptureDelegate> delegate;
  };

  CapturePhotoOutput() = default;
  std::exception_ptr check(const CapturePhotoSettings& settings) const;
  void fail(Request request, std::exception_ptr error);

  mutable std::mutex mutex_;
  PhotoQualityPrioritization maxQuality_ = PhotoQualityPrioritization::balanced;
  VideoDimensions maxDimensions_;
  std::vector<Request> pending_;
};

}  // namespace platform
