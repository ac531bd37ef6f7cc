#pragma once
// The application's documents folder.

#include <filesystem>
#include <optional>

namespace platform {

// $XDG_DATA_HOME, or ~/.local/share (relative values are invalid by the XDG
// rules and are ignored); none without either.
std::optional<std::filesystem::path> userDataHome();

// userDataHome() / applicationName() / "Documents", or the folder set by
// setDocumentsDirectory; created when missing (a failure to create it is the
// caller's to meet on first use). None without a data home.
std::optional<std::filesystem::path> documentsDirectory();
// Moves the documents folder (tests use a temporary one); nullopt returns to
// the usual place.
void setDocumentsDirectory(std::optional<std::filesystem::path> directory);

}  // namespace platform
