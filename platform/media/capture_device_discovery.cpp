/*
 * Keeps one process-wide list of device sources and answers device queries from it. A query copies
 * the list under its mutex and then asks the sources without holding it, so a slow source does not
 * hold up a replacement of the list. Discovery filters once, in the constructor, and its result
 * does not follow later changes.
 */
#include "platform/media/capture_device_discovery.h"

#include <mutex>
#include <utility>

#include "platform/media/alsa_microphone_source.h"
#include "platform/media/v4l2_camera_source.h"

namespace platform {

namespace {

struct Sources {
  std::mutex mutex;
  std::vector<std::shared_ptr<CaptureDeviceSource>> list{std::make_shared<V4L2CameraSource>(),
                                                         std::make_shared<AlsaMicrophoneSource>()};
};

Sources& sources() {
  // Allocated once and not deleted, so it stays usable while static objects are destroyed at exit.
  static auto* shared = new Sources();
  return *shared;
}

std::vector<std::shared_ptr<CaptureDevice>> allDevices() {
  std::vector<std::shared_ptr<CaptureDevice>> devices;
  for (const auto& source : captureDeviceSources()) {
    for (auto& device : source->devices()) devices.push_back(std::move(device));
  }
  return devices;
}

}  // namespace

std::vector<std::shared_ptr<CaptureDeviceSource>> captureDeviceSources() {
  auto& shared = sources();
  std::lock_guard lock(shared.mutex);
  return shared.list;
}

void setCaptureDeviceSources(std::vector<std::shared_ptr<CaptureDeviceSource>> list) {
  auto& shared = sources();
  std::lock_guard lock(shared.mutex);
  shared.list = std::move(list);
}

CaptureDeviceDiscoverySession::CaptureDeviceDiscoverySession(
    const std::vector<CaptureDeviceType>& deviceTypes, std::optional<CaptureMediaType> mediaType,
    CaptureDevicePosition position) {
  const auto devices = allDevices();
  // Types form the outer loop, which gives the promised order; a type named twice lists its
  // devices twice.
  for (const auto type : deviceTypes) {
    for (const auto& device : devices) {
      if (device->deviceType() != type) continue;
      if (mediaType && !device->hasMediaType(*mediaType)) continue;
      const bool placed = position == CaptureDevicePosition::unspecified ||
                          device->position() == CaptureDevicePosition::unspecified ||
                          device->position() == position;
      if (placed) devices_.push_back(device);
    }
  }
}

std::shared_ptr<CaptureDevice> defaultCaptureDevice(CaptureMediaType mediaType) {
  // Lists the devices of all sources before picking one; null means none matched.
  for (auto& device : allDevices()) {
    if (device->hasMediaType(mediaType)) return std::move(device);
  }
  return nullptr;
}

}  // namespace platform
