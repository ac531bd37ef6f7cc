#pragma once
// Where the host application keeps its files: the XDG base directories of the
// user, each with a folder named after the application.

#include <filesystem>
#include <string>

namespace platform {

// The application's name as a single, harmless path component: the main
// bundle's identifier, else the executable's name, else "application".
std::string applicationName();

// $XDG_CONFIG_HOME, or ~/.config (relative values are invalid by the XDG
// rules and are ignored; without a home, below the temporary directory).
std::filesystem::path userConfigurationHome();
// $XDG_CACHE_HOME, or ~/.cache, by the same rules.
std::filesystem::path userCacheHome();

}  // namespace platform
