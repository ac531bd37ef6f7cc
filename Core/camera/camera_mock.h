#pragma once
// Camera doubles driven by scripted captures (the developer overrides'
// "captureMocks"): a photo taken through the mock's photo capture is
// downloaded from the first mock's URL, or fails as that mock prescribes.
// The list is never consumed: every photo follows its first element.

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Core/camera/camera.h"
#include "Core/camera/camera_session_stub.h"
#include "Core/camera/capture_mock.h"
#include "Core/camera/photo_capture.h"
#include "Core/network/networking.h"

namespace core {

using CaptureMocks = std::optional<std::vector<CaptureMock>>;

struct PhotoCaptureMock final : PhotoCaptureProtocol {
  PhotoCaptureMock(CaptureMocks mocks, std::shared_ptr<const Networking> networkClient)
      : mocks(std::move(mocks)), networkClient(std::move(networkClient)) {}

  // Without a list, the placeholder; with an empty one, noImageData. A
  // photo mock's bytes are downloaded (a failed download is thrown as it
  // is) and must be a JPEG or PNG image, else noImageData; a video mock
  // fails with "Expected photo URL, received video", an error mock with its
  // message (CameraMockError).
  PhotoFrame takePhoto(std::stop_token stopToken = {}) override;

  CaptureMocks mocks;
  std::shared_ptr<const Networking> networkClient;
};

// The stub session whose photo captures follow the mocks; its own
// takePhoto() still gives an empty image. Made by CameraMock.
class CameraSessionMock final : public CameraSessionStub {
 public:
  std::shared_ptr<PhotoCaptureProtocol> photoCapture() override;

  const CaptureMocks mocks;
  const std::shared_ptr<const Networking> networkClient;

 private:
  friend struct CameraMock;
  CameraSessionMock(CaptureMocks mocks, std::shared_ptr<const Networking> networkClient)
      : mocks(std::move(mocks)), networkClient(std::move(networkClient)) {}
};

struct CameraMock final : CameraProtocol {
  CameraMock(CaptureMocks mocks, std::shared_ptr<const Networking> networkClient)
      : mocks(std::move(mocks)), networkClient(std::move(networkClient)) {}

  // A new session on every read.
  std::shared_ptr<CameraSessionProtocol> session() const override;

  CaptureMocks mocks;
  std::shared_ptr<const Networking> networkClient;
};

}  // namespace core
