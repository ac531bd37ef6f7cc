/*
 * Works out whether capture devices and the photo library may be used, and delivers answers to
 * requests. The video status comes from trying to open device nodes on each call, with no result
 * cached. Requests read the status during the call and leave only the delivery of it to the global
 * queue.
 */
#include "platform/privacy/authorization.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/dispatch/concurrent_queue.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool isVideoDeviceName(const std::string& name) {
  // The size test rejects a bare "video", whose empty remainder all_of would accept; "video12"
  // passes and "video1a" does not.
  return name.size() > 5 && name.starts_with("video") &&
         std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool opensForReadingAndWriting(const fs::path& path) {
  // O_NONBLOCK keeps the probe from waiting on an entry such as a pipe or a slow device.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

}  // namespace

AuthorizationStatus SystemCaptureDeviceAuthorization::authorizationStatus(
    AuthorizationMediaType mediaType) const {
  if (mediaType == AuthorizationMediaType::audio) return AuthorizationStatus::authorized;
  bool anyDevice = false;
  // With an error code, a missing folder ends the loop instead of throwing, which leaves anyDevice
  // false and the status authorized.
  std::error_code error;
  for (fs::directory_iterator it(deviceFolder_, error), end; !error && it != end;
       it.increment(error)) {
    if (!isVideoDeviceName(it->path().filename().string())) continue;
    anyDevice = true;
    if (opensForReadingAndWriting(it->path())) return AuthorizationStatus::authorized;
  }
  return anyDevice ? AuthorizationStatus::denied : AuthorizationStatus::authorized;
}

void SystemCaptureDeviceAuthorization::requestAccess(AuthorizationMediaType mediaType,
                                                     std::function<void(bool)> completion) const {
  const bool granted = authorizationStatus(mediaType) == AuthorizationStatus::authorized;
  // The result is captured by value, so the task does not need this object to outlive the request.
  globalQueue()->async([completion = std::move(completion), granted] { completion(granted); });
}

void SystemPhotoLibraryAuthorization::requestAuthorization(
    std::function<void(AuthorizationStatus)> completion) const {
  globalQueue()->async(
      [completion = std::move(completion), status = authorizationStatus()] { completion(status); });
}

}  // namespace platform
