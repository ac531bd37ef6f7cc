#pragma once
// Access to the camera, the microphone and the photo library, as the system
// grants it. Each is an interface with this platform's answer as its
// default; tests give doubles (privacy/tests/authorization_doubles.h).
//
// Requests answer on a background queue, never on the caller's thread, so a
// caller cannot come to depend on an answer arriving during the call.

#include <filesystem>
#include <functional>
#include <memory>

namespace platform {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized, limited };

// What a capture device records, as far as access to it goes.
enum class AuthorizationMediaType { audio, video };

class CaptureDeviceAuthorizing {
 public:
  virtual ~CaptureDeviceAuthorizing() = default;
  virtual AuthorizationStatus authorizationStatus(AuthorizationMediaType mediaType) const = 0;
  // `completion` receives whether access is granted.
  virtual void requestAccess(AuthorizationMediaType mediaType,
                             std::function<void(bool)> completion) const = 0;
};

class PhotoLibraryAuthorizing {
 public:
  virtual ~PhotoLibraryAuthorizing() = default;
  virtual AuthorizationStatus authorizationStatus() const = 0;
  virtual void requestAuthorization(std::function<void(AuthorizationStatus)> completion) const = 0;
};

// This platform asks no one: a process may use what it can open. The camera
// is denied when video devices ("video<N>" in the device folder) exist and
// none opens for reading and writing, else authorised; the microphone is
// authorised. A request answers as the status reads.
class SystemCaptureDeviceAuthorization : public CaptureDeviceAuthorizing {
 public:
  explicit SystemCaptureDeviceAuthorization(std::filesystem::path deviceFolder = "/dev")
      : deviceFolder_(std::move(deviceFolder)) {}

  AuthorizationStatus authorizationStatus(AuthorizationMediaType mediaType) const override;
  void requestAccess(AuthorizationMediaType mediaType,
                     std::function<void(bool)> completion) const override;

 private:
  std::filesystem::path deviceFolder_;
};

// There is no photo library here: restricted, and a request answers so.
class SystemPhotoLibraryAuthorization : public PhotoLibraryAuthorizing {
 public:
  AuthorizationStatus authorizationStatus() const override {
    return AuthorizationStatus::restricted;
  }
  void requestAuthorization(std::function<void(AuthorizationStatus)> completion) const override;
};

}  // namespace platform
