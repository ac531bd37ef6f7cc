/*
 * Lists the machine's video nodes in path order, reusing the camera objects kept from the previous
 * call and opening only the other paths.
 */
#include "platform/media/v4l2_camera_source.h"

#include <algorithm>
#include <filesystem>

namespace platform {

std::vector<std::shared_ptr<CaptureDevice>> V4L2CameraSource::devices() {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  std::error_code error;
  // If /dev cannot be opened, the loop has no entries and the result is empty.
  for (const auto& entry : fs::directory_iterator("/dev", error)) {
    const auto name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0) paths.push_back(entry.path().string());
  }
  // Sorted as text, so video10 comes before video2.
  std::sort(paths.begin(), paths.end());

  std::lock_guard lock(mutex_);
  std::map<std::string, std::shared_ptr<V4L2Camera>> present;
  std::vector<std::shared_ptr<CaptureDevice>> devices;
  for (const auto& path : paths) {
    auto known = cameras_.find(path);
    auto camera = known != cameras_.end() ? known->second : V4L2Camera::open(path);
    // Nothing is kept for a failed open, so the next call tries the path again.
    if (!camera) continue;
    present[path] = camera;
    devices.push_back(camera);
  }
  cameras_ = std::move(present);
  return devices;
}

}  // namespace platform
