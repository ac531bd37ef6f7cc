#pragma once
// The checks of each kind of permission, each through the system's
// authorisation (tests give doubles).

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Core/configuration/permissions_managing.h"
#include "platform/dispatch/dispatch_queue.h"
#include "platform/files/documents_directory.h"
#include "platform/network/path_monitor.h"
#include "platform/privacy/authorization.h"

namespace core {

// The system's answer as a permission status: not determined is
// undetermined, limited is granted only where the system grants it
// partially (the photo library), any other value is undetermined.
PermissionAuthorisationStatus permissionStatusOf(platform::AuthorizationStatus status,
                                                 bool limitedIsGranted);

// A capture device's permission: the microphone's or the camera's.
class CaptureDevicePermission : public DevicePermissionProviding {
 public:
  PermissionAuthorisationStatus permissionStatus() const override;
  void request(std::function<void(bool)> onComplete) const override;

  // The system's answers, shared by every checker that is given none.
  static std::shared_ptr<const platform::CaptureDeviceAuthorizing> systemAuthorization();

 protected:
  CaptureDevicePermission(platform::AuthorizationMediaType mediaType,
                          std::shared_ptr<const platform::CaptureDeviceAuthorizing> authorization)
      : mediaType_(mediaType), authorization_(std::move(authorization)) {}

 private:
  platform::AuthorizationMediaType mediaType_;
  std::shared_ptr<const platform::CaptureDeviceAuthorizing> authorization_;
};

class AudioSettingsPermission : public CaptureDevicePermission {
 public:
  explicit AudioSettingsPermission(std::shared_ptr<const platform::CaptureDeviceAuthorizing>
                                       authorization = systemAuthorization())
      : CaptureDevicePermission(platform::AuthorizationMediaType::audio, std::move(authorization)) {
  }
};

class CameraPermission : public CaptureDevicePermission {
 public:
  explicit CameraPermission(std::shared_ptr<const platform::CaptureDeviceAuthorizing>
                                authorization = systemAuthorization())
      : CaptureDevicePermission(platform::AuthorizationMediaType::video, std::move(authorization)) {
  }
};

class PhotoLibraryPermission : public DevicePermissionProviding {
 public:
  explicit PhotoLibraryPermission(
      std::shared_ptr<const platform::PhotoLibraryAuthorizing> authorization =
          std::make_shared<platform::SystemPhotoLibraryAuthorization>())
      : authorization_(std::move(authorization)) {}

  PermissionAuthorisationStatus permissionStatus() const override;
  // Granted when the answer is authorised or limited.
  void request(std::function<void(bool)> onComplete) const override;

 private:
  std::shared_ptr<const platform::PhotoLibraryAuthorizing> authorization_;
};

// Whether the application may write to its documents folder: a probe file
// of a name of its own is written and removed again. Undetermined when there
// is no documents folder.
class StoragePermission : public DevicePermissionProviding {
 public:
  explicit StoragePermission(std::function<std::optional<std::filesystem::path>()>
                                 documentsDirectory = platform::documentsDirectory)
      : documentsDirectory_(std::move(documentsDirectory)) {}

  PermissionAuthorisationStatus permissionStatus() const override;
  // Probes again, on the caller's thread, before returning.
  void request(std::function<void(bool)> onComplete) const override;

 private:
  std::function<std::optional<std::filesystem::path>()> documentsDirectory_;
};

// Whether the internet is reachable, from the path monitor: satisfied is
// granted, unsatisfied denied, anything else undetermined. A request starts
// the monitor, completes every request made meanwhile with the first path it
// reports (on the monitor's queue) and cancels it; later requests complete
// at once, on that queue, from the current path (a cancelled monitor never
// reports again).
class InternetUsagePermission : public DevicePermissionProviding {
 public:
  InternetUsagePermission(std::shared_ptr<platform::PathMonitoring> monitor,
                          std::shared_ptr<platform::DispatchQueue> queue);

  PermissionAuthorisationStatus permissionStatus() const override;
  void request(std::function<void(bool)> onComplete) const override;

  const std::shared_ptr<platform::PathMonitoring>& monitor() const { return monitor_; }
  const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }

 private:
  struct Requests {
    std::mutex mutex;
    std::vector<std::function<void(bool)>> pending;
    bool started = false;
    bool answered = false;
  };

  std::shared_ptr<platform::PathMonitoring> monitor_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
};

}  // namespace core
