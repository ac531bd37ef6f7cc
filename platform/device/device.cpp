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

struct OsRelease {
  std::optional<std::string> name;
  std::optional<std::string> version;
};

// NAME and VERSION_ID in one pass over the file; the last assignment of a
// key wins and an empty value counts as none.
OsRelease readOsRelease(const std::filesystem::path& osRelease) {
  std::ifstream file(osRelease);
  std::string line;
  OsRelease found;
  const auto take = [&](const std::string& key, std::optional<std::string>& into) {
    if (line.rfind(key + "=", 0) != 0) return;
    into = unquote(line.substr(key.size() + 1));
    if (into->empty()) into.reset();
  };
  while (std::getline(file, line)) {
    take("NAME", found.name);
    take("VERSION_ID", found.version);
  }
  return found;
}

}  // namespace

Device::Device(std::filesystem::path osRelease, std::filesystem::path sysfs,
               std::optional<std::filesystem::path> hardwareDatabase)
    : sysfs_(std::move(sysfs)), hardwareDatabase_(std::move(hardwareDatabase)) {
  // The file is read once, and the kernel asked only for what it lacks.
  auto [name, version] = readOsRelease(osRelease);
  if (!name || !version) {
    utsname kernel{};
    uname(&kernel);
    if (!name) name = kernel.sysname;
    if (!version) version = kernel.release;
  }
  systemName_ = std::move(*name);
  systemVersion_ = std::move(*version);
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
