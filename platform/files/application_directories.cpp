/*
 * Resolves the user's base folders from the environment, afresh on each call, and picks a folder
 * name for the application. Both homes share one lookup, which falls from the XDG variable to HOME
 * and then to the temporary directory.
 */
#include "platform/files/application_directories.h"

#include "platform/bundle/bundle.h"
#include "platform/environment/process_info.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path userDirectory(const std::string& variable, const char* underHome) {
  if (auto xdg = ProcessInfo::environmentValue(variable); xdg && fs::path(*xdg).is_absolute()) {
    return *xdg;
  }
  if (auto home = ProcessInfo::environmentValue("HOME"); home && !home->empty()) {
    return fs::path(*home) / underHome;
  }
  return fs::temp_directory_path() / underHome;
}

}  // namespace

std::string applicationName() {
  // Callers append this name to a path, so it must stay one component: ".." below ~/.cache would
  // lead back to the home folder.
  auto usable = [](const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  };
  if (auto identifier = Bundle::main().bundleIdentifier(); identifier && usable(*identifier)) {
    return *identifier;
  }
  auto process = ProcessInfo::processName();
  return usable(process) ? process : "application";
}

fs::path userConfigurationHome() {
  return userDirectory("XDG_CONFIG_HOME", ".config");
}

fs::path userCacheHome() {
  return userDirectory("XDG_CACHE_HOME", ".cache");
}

}  // namespace platform
