#pragma once
// Where the host application keeps its files: XDG base directories under the
// application's name.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The application's name as one harmless path component: the main bundle's
// identifier, else the executable's name, else "application".
std::string applicationName();

// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::filesystem::path configHome();
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::filesystem::path dataHome();

// The application's documents folder: dataHome() / applicationName() /
// "Documents", or the folder set by setDocumentsDirectory. It is created
// when missing (a failure to create it is the caller's to meet on first use).
// None when no home folder is known.
std::optional<std::filesystem::path> documentsDirectory();
// Moves the documents folder (tests use a temporary one); nullopt returns to
// the usual place.
void setDocumentsDirectory(std::optional<std::filesystem::path> directory);

}  // namespace platform
