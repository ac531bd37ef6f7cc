/*
 * Opens the kit's resource bundle and finds images in it by name. Each lookup opens the bundle
 * anew, and kitImage checks for the PNG before building an image, so requiredKitImage can tell a
 * missing one and stop.
 */
#include "Core/ui/theme/corvane_sdk_bundle.h"

#include "platform/coding/fatal_error.h"

namespace core {

platform::Bundle corvaneSDK() {
  const auto path = platform::Bundle::kitResourcesPath();
  auto bundle = platform::Bundle::open(path);
  if (!bundle) platform::fatalError("The kit's resources are missing from " + path.string());
  return *bundle;
}

std::optional<platform::ui::Image> kitImage(const std::string& name) {
  auto bundle = corvaneSDK();
  if (!bundle.pathForResource(name, "png")) return std::nullopt;
  return platform::ui::Image::named(name, std::move(bundle));
}

platform::ui::Image requiredKitImage(const std::string& name) {
  auto image = kitImage(name);
  if (!image) platform::fatalError("The kit's image \"" + name + "\" is missing");
  return *image;
}

}  // namespace core
