/*
 * Picks the default graphics card from a sysfs tree and finds a name for it. The chosen card's
 * device directory is passed on to the database lookup, which needs its modalias, and then, if
 * that yields no model, to the lookup of its driver link. A missing file reads as an empty line
 * and a missing database or link as an empty result, so the search moves on to the next source.
 */
#include "platform/device/graphics_device.h"

#include <systemd/sd-hwdb.h>

#include <charconv>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just as an empty first line does.
std::string firstLine(const fs::path& file) {
  std::ifstream stream(file);
  std::string line;
  std::getline(stream, line);
  return line;
}

// "card<N>", not its connectors ("card0-HDMI-A-1") nor render nodes.
std::optional<unsigned> cardNumber(std::string_view name) {
  constexpr std::string_view prefix = "card";
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
  unsigned number = 0;
  const auto* end = name.data() + name.size();
  const auto [last, error] = std::from_chars(name.data() + prefix.size(), end, number);
  // The digits must reach the end of the name: "card0-HDMI-A-1" stops at the hyphen, and a number
  // too large for unsigned sets the error.
  if (error != std::errc() || last != end) return std::nullopt;
  return number;
}

std::optional<fs::path> defaultCardDevice(const fs::path& sysfs) {
  std::error_code error;
  fs::directory_iterator cards(sysfs / "class" / "drm", error);
  if (error) return std::nullopt;
  std::optional<std::pair<unsigned, fs::path>> lowest;
  for (const auto& card : cards) {
    const auto number = cardNumber(card.path().filename().string());
    if (!number) continue;
    const auto device = card.path() / "device";
    if (!fs::exists(device, error)) continue;
    // The boot card ends the search at once, whatever its number.
    if (firstLine(device / "boot_vga") == "1") return device;
    // Directory order is unspecified, so the lowest is tracked, and as a number: card2 comes
    // before card10.
    if (!lowest || *number < lowest->first) lowest.emplace(*number, device);
  }
  if (!lowest) return std::nullopt;
  return lowest->second;
}

using Hwdb = std::unique_ptr<sd_hwdb, decltype(&sd_hwdb_unref)>;

Hwdb openHardwareDatabase(const std::optional<fs::path>& path) {
  sd_hwdb* hwdb = nullptr;
  const int result = path ? sd_hwdb_new_from_path(path->c_str(), &hwdb) : sd_hwdb_new(&hwdb);
  // A null pointer stands for a database that cannot be opened; unique_ptr does not call its
  // deleter on null.
  if (result < 0) hwdb = nullptr;
  return Hwdb(hwdb, &sd_hwdb_unref);
}

std::optional<std::string> hardwareDatabaseValue(sd_hwdb* hwdb, const std::string& modalias,
                                                 const char* key) {
  const char* value = nullptr;
  if (sd_hwdb_get(hwdb, modalias.c_str(), key, &value) < 0 || value == nullptr || !*value) {
    return std::nullopt;
  }
  // Copied because the database owns the text, and the caller closes the database on return.
  return std::string(value);
}

// The vendor's name before the model's, as the database gives them.
std::optional<std::string> databaseName(const fs::path& device,
                                        const std::optional<fs::path>& hardwareDatabase) {
  const auto modalias = firstLine(device / "modalias");
  if (modalias.empty()) return std::nullopt;
  const auto hwdb = openHardwareDatabase(hardwareDatabase);
  if (!hwdb) return std::nullopt;
  const auto model = hardwareDatabaseValue(hwdb.get(), modalias, "ID_MODEL_FROM_DATABASE");
  // A vendor alone does not name a card, so without a model the caller turns to the driver.
  if (!model) return std::nullopt;
  const auto vendor = hardwareDatabaseValue(hwdb.get(), modalias, "ID_VENDOR_FROM_DATABASE");
  return vendor ? *vendor + " " + *model : *model;
}

std::optional<std::string> driverName(const fs::path& device) {
  std::error_code error;
  // Only the link's own text is read: a target ending in "drivers/i915" gives "i915".
  const auto driver = fs::read_symlink(device / "driver", error);
  if (error || driver.filename().empty()) return std::nullopt;
  return driver.filename().string();
}

}  // namespace

std::optional<std::string> graphicsDeviceName(const fs::path& sysfs,
                                              const std::optional<fs::path>& hardwareDatabase) {
  const auto device = defaultCardDevice(sysfs);
  if (!device) return std::nullopt;
  if (auto name = databaseName(*device, hardwareDatabase)) return name;
  return driverName(*device);
}

}  // namespace platform
