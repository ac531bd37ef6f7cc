#pragma once
// The kit's own resource bundle and the images the kit ships in it
// ("<name>.png" in the kit's resources folder, with "@2x" and "@3x" copies;
// drawn by tools/image-generator).

#include <optional>
#include <string>

#include "platform/bundle/bundle.h"
#include "platform/ui/image.h"

namespace core {

// Stops the process when the kit's resources folder is missing.
platform::Bundle corvaneSDK();

// The kit's image of that name; none when the bundle has no such image.
std::optional<platform::ui::Image> kitImage(const std::string& name);
// The same for an image the kit cannot do without: a missing one is a
// broken installation and stops the process.
platform::ui::Image requiredKitImage(const std::string& name);

}  // namespace core
