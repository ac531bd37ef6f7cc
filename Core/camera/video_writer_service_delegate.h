#pragma once
// Hears how a recording ends. A failed recording is reported as a failure:
// there is no default that passes it on as a finished one.

#include <filesystem>

namespace core {

class VideoWriterServiceDelegate {
 public:
  virtual ~VideoWriterServiceDelegate() = default;
  virtual void didStopRecording() = 0;
  virtual void didFinishRecording(const std::filesystem::path& url) = 0;
  // The file at lastURL is not usable.
  virtual void didFailToFinishRecording(const std::filesystem::path& lastURL) = 0;
};

}  // namespace core
