/*
 * Describes the device from the Device object, the Screen and the shared application's key window.
 * The two phone-size tests share one measure, the height in points. Nothing is cached here, so
 * each call asks its source again.
 */
#include "Core/foundation/device_info.h"

#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/window.h"

namespace core {

DeviceInfo::DeviceInfo(std::shared_ptr<platform::Device> device,
                       std::shared_ptr<platform::Screen> screen)
    : device_(std::move(device)), screen_(std::move(screen)) {}

std::string DeviceInfo::modelName() const {
  return device_->modelIdentifier();
}
std::string DeviceInfo::systemName() const {
  return device_->systemName();
}
std::string DeviceInfo::systemVersion() const {
  return device_->systemVersion();
}
std::string DeviceInfo::modelIdentifier() const {
  return device_->modelIdentifier();
}

// A device without a graphics name still gives a full record, with a fallback text in that place.
eventline::MobileHardware DeviceInfo::makeMobileHardware(bool nfcCapable) const {
  return eventline::MobileHardware("Apple", device_->modelIdentifier(),
                                   device_->graphicsDeviceName().value_or("Unknown GPU"),
                                   std::nullopt, std::nullopt, nfcCapable);
}

// Pixels divided by pixels per point: 1334 / 2 = 667.
double DeviceInfo::screenHeightInPoints() const {
  return screen_->nativeBounds().height / screen_->nativeScale();
}

// The two size tests leave a middle band: 568 is small, 667 is neither and 736 is large.
bool DeviceInfo::isSmallPhone() const {
  return screenHeightInPoints() <= 568;
}
bool DeviceInfo::isLargePhone() const {
  return screenHeightInPoints() > 667;
}

bool DeviceInfo::isIpad() const {
  return device_->userInterfaceIdiom() == platform::UserInterfaceIdiom::pad;
}

bool DeviceInfo::isUpsideDown() const {
  return device_->orientation() == platform::DeviceOrientation::portraitUpsideDown;
}

bool DeviceInfo::isFaceUp() const {
  return device_->orientation() == platform::DeviceOrientation::faceUp;
}

// Inferred from a bottom inset of exactly 0. Without a key window the answer is false, so false
// may also mean that there was nothing to measure.
bool DeviceInfo::hasPhysicalHomeButton() const {
  const auto window = platform::ui::controllers::Application::shared().keyWindow();
  return window && window->safeAreaInsets().bottom == 0;
}

}  // namespace core
