#pragma once
// One buffer the camera session hands to a frame processor, and the holder
// of a processor.

#include <functional>
#include <memory>
#include <optional>

#include "Core/camera/media_type.h"
#include "platform/media/ci_image.h"
#include "platform/media/sample_buffer.h"

namespace core {

struct VideoFrame {
  MediaType mediaType = MediaType::video;
  std::shared_ptr<const platform::SampleBuffer> sampleBuffer;
  // Video buffers with a picture only, already oriented (left and mirrored).
  std::optional<platform::CIImage> ciImage;
};

class VideoCaptureProtocol {
 public:
  virtual ~VideoCaptureProtocol() = default;
};

class VideoCapture final : public VideoCaptureProtocol {
 public:
  explicit VideoCapture(std::function<void(const VideoFrame&)> frameProcessor)
      : frameProcessor(std::move(frameProcessor)) {}

  std::function<void(const VideoFrame&)> frameProcessor;
};

}  // namespace core
