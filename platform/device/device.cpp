#include "platform/device/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "platform/device/graphics_device.h"
#include "platform/environment/process_info.h"

namespace platform {
namespace {

// An os-release value: unquoted, or in single or double quotes, where a
// backslash escapes the next character.
std::string unquote(const std::string& raw) {
  if (raw.size() < 2 || (raw.front() != '"' && raw.front() != '\'') || raw.back() != raw.front()) {
    return raw;
  }
  std::string value;
  const bool escapes = raw.front() == '"';
  for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
    if (escapes && raw[i] == '\\' && i + 2 < raw.size()) ++i;
    value += raw[i];
  }
  return value;
}

utsname kernel() {
  utsname names{};
  uname(&names);
  return names;
}

std::optional<std::string> osReleaseValue(const std::filesystem::path& osRelease,
                                          const std::string& key) {
  std::ifstream file(osRelease);
  std::string line;
  std::optional<std::string> found;
  while (std::getline(file, line)) {
    if (line.rfind(key + "=", 0) != 0) continue;
    found = unquote(line.substr(key.size() + 1));
  }
  if (found && found->empty()) return std::nullopt;
  return found;
}

}  // namespace

Device::Device(std::filesystem::path osRelease, std::filesystem::path sysfs,
               std::optional<std::filesystem::path> hardwareDatabase)
    : sysfs_(std::move(sysfs)), hardwareDatabase_(std::move(hardwareDatabase)) {
  const auto name = osReleaseValue(osRelease, "NAME");
  const auto version = osReleaseValue(osRelease, "VERSION_ID");
  systemName_ = name.value_or(kernel().sysname);
  systemVersion_ = version.value_or(kernel().release);
}

const std::shared_ptr<Device>& Device::current() {
  static const auto* device = new std::shared_ptr<Device>(std::make_shared<Device>());
  return *device;
}

std::string Device::name() const {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return "localhost";
  return host;
}

std::string Device::systemName() const {
  return systemName_;
}

std::string Device::systemVersion() const {
  return systemVersion_;
}

std::string Device::modelIdentifier() const {
  return ProcessInfo::environmentValue("SIMULATOR_MODEL_IDENTIFIER").value_or("UNKNOWN");
}

std::optional<std::string> Device::graphicsDeviceName() const {
  return platform::graphicsDeviceName(sysfs_, hardwareDatabase_);
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
  std::lock_guard lock(mutex_);
  return idiom_;
}

void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
  std::lock_guard lock(mutex_);
  idiom_ = idiom;
}

DeviceOrientation Device::orientation() const {
  std::lock_guard lock(mutex_);
  return orientation_;
}

void Device::setOrientation(DeviceOrientation orientation) {
  std::lock_guard lock(mutex_);
  orientation_ = orientation;
}

}  // namespace platform
