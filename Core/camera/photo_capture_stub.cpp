/*
 * Draws a flat grey image and returns it as the photo, so a request needs no session and the stop
 * token is ignored.
 */
#include "Core/camera/photo_capture_stub.h"

#include "platform/graphics/color.h"
#include "platform/media/image_renderer.h"

namespace core {

platform::UIImage placeholderPhotoImage() {
  platform::ImageRenderer renderer({400, 300});
  constexpr double lightGrey = 2.0 / 3.0;
  renderer.fill(platform::UIColor(lightGrey, lightGrey, lightGrey, 1));
  return renderer.image();
}

PhotoFrame PhotoCaptureStub::takePhoto(std::stop_token) {
  return {placeholderPhotoImage()};
}

}  // namespace core
