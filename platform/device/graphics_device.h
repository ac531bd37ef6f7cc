#pragma once
// The name of the default graphics device: the DRM card the firmware booted
// with (else the lowest-numbered one), named by udev's hardware database
// from the card's device identity (its modalias), else by its driver.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// sysfs is the root of the sysfs tree; hardwareDatabase a compiled database
// (none: the system's). Absent when there is no DRM card, or nothing names it.
std::optional<std::string> graphicsDeviceName(
    const std::filesystem::path& sysfs = "/sys",
    const std::optional<std::filesystem::path>& hardwareDatabase = std::nullopt);

}  // namespace platform
