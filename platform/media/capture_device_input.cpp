/*
 * Turns a capture device into a session input. The factory checks that there is a device and that
 * it is connected, then lets it prepare itself before the input object exists.
 */
#include "platform/media/capture_device_input.h"

#include <stdexcept>
#include <utility>

#include "platform/media/capture_error.h"

namespace platform {

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::make(
    std::shared_ptr<CaptureDevice> device) {
  if (!device) throw std::invalid_argument("CaptureDeviceInput: no device");
  if (!device->isConnected()) {
    throw CaptureError::make(CaptureError::deviceNotAvailable,
                             "The device is not available: " + device->description());
  }
  // Runs before construction, so an exception thrown here reaches the caller and leaves no input
  // behind.
  device->prepareInput();
  return std::shared_ptr<CaptureDeviceInput>(new CaptureDeviceInput(std::move(device)));
}

CaptureDeviceInput::CaptureDeviceInput(std::shared_ptr<CaptureDevice> device)
    : device_(std::move(device)) {}

std::string CaptureDeviceInput::description() const {
  return "<CaptureDeviceInput: " + device_->description() + ">";
}

}  // namespace platform
