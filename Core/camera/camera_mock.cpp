/*
 * Replays scripted captures in place of a camera. CameraMock passes its list and network client to
 * a new session, which passes them to a new photo capture, where takePhoto() either downloads an
 * image or throws.
 */
#include "Core/camera/camera_mock.h"

#include "Core/camera/camera_session_error.h"
#include "Core/camera/photo_capture_stub.h"

namespace core {

PhotoFrame PhotoCaptureMock::takePhoto(std::stop_token stopToken) {
  if (!mocks) return {placeholderPhotoImage()};
  if (mocks->empty()) throw CameraSessionError(CameraSessionError::Code::noImageData);
  const CaptureMock& mock = mocks->front();
  if (const auto* photo = std::get_if<CaptureMock::Photo>(&mock.value)) {
    const platform::Data bytes = networkClient->data(photo->url, std::move(stopToken));
    auto image = platform::UIImage::fromData(bytes.bytes);
    if (!image) throw CameraSessionError(CameraSessionError::Code::noImageData);
    return {std::move(*image)};
  }
  if (std::holds_alternative<CaptureMock::Video>(mock.value)) {
    throw CameraMockError::message("Expected photo URL, received video");
  }
  // Photo and Video are handled above; std::get would throw std::bad_variant_access for anything
  // but an Error.
  throw CameraMockError::message(std::get<CaptureMock::Error>(mock.value).message);
}

std::shared_ptr<PhotoCaptureProtocol> CameraSessionMock::photoCapture() {
  return std::make_shared<PhotoCaptureMock>(mocks, networkClient);
}

std::shared_ptr<CameraSessionProtocol> CameraMock::session() const {
  // The constructor is private and open to CameraMock as a friend, so make_shared could not call
  // it.
  return std::shared_ptr<CameraSessionMock>(new CameraSessionMock(mocks, networkClient));
}

}  // namespace core
