#pragma once
// The V4L2 cameras of the machine: every /dev/video* node that streams video
// in a format we convert, named by its node's path.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/capture_device_discovery.h"
#include "platform/media/v4l2_camera.h"

namespace platform {

class V4L2CameraSource final : public CaptureDeviceSource {
 public:
  std::vector<std::shared_ptr<CaptureDevice>> devices() override;

 private:
  std::mutex mutex_;
  // Kept while the node exists, so that every caller sees one object.
  std::map<std::string, std::shared_ptr<V4L2Camera>> cameras_;
};

}  // namespace platform
