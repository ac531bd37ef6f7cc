#pragma once
// The device the process runs on. On Linux the system name and version come
// from os-release (else uname), the model identifier from the environment
// (SIMULATOR_MODEL_IDENTIFIER, else "UNKNOWN"), the graphics device's name
// from sysfs and udev's hardware database.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

enum class UserInterfaceIdiom { unspecified, phone, pad };

enum class DeviceOrientation {
  unknown,
  portrait,
  portraitUpsideDown,
  landscapeLeft,
  landscapeRight,
  faceUp,
  faceDown,
};

class Device {
 public:
  // osRelease is the os-release file to read, sysfs the sysfs tree and
  // hardwareDatabase a compiled hardware database (none: the system's);
  // tests give their own.
  explicit Device(std::filesystem::path osRelease = "/etc/os-release",
                  std::filesystem::path sysfs = "/sys",
                  std::optional<std::filesystem::path> hardwareDatabase = std::nullopt);

  static const std::shared_ptr<Device>& current();

  // The host name.
  std::string name() const;
  // os-release NAME, else the kernel's name ("Linux"); read on every call.
  std::string systemName() const;
  // os-release VERSION_ID, else the kernel's release; read on every call.
  std::string systemVersion() const;
  // SIMULATOR_MODEL_IDENTIFIER when set, else "UNKNOWN"; read on every call.
  std::string modelIdentifier() const;
  // The default graphics device's name (see graphics_device.h); read on
  // every call, as a card may come or go.
  std::optional<std::string> graphicsDeviceName() const;

  // Unspecified and unknown unless the user interface layer says otherwise.
  UserInterfaceIdiom userInterfaceIdiom() const;
  void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
  DeviceOrientation orientation() const;
  void setOrientation(DeviceOrientation orientation);

 private:
  // The system does not change while the process runs: read it once.
  std::string systemName_;
  std::string systemVersion_;
  std::filesystem::path sysfs_;
  std::optional<std::filesystem::path> hardwareDatabase_;
  mutable std::mutex mutex_;
  UserInterfaceIdiom idiom_ = UserInterfaceIdiom::unspecified;
  DeviceOrientation orientation_ = DeviceOrientation::unknown;
};

}  // namespace platform
