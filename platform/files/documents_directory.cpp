/*
 * Chooses the documents folder: an override held for the whole process wins, else the path is
 * built from the environment at each call. Setter and reader meet in one state guarded by a mutex.
 */
#include "platform/files/documents_directory.h"

#include <mutex>
#include <system_error>

#include "platform/environment/process_info.h"
#include "platform/files/application_directories.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct DocumentsOverride {
  std::mutex mutex;
  std::optional<fs::path> directory;
};

DocumentsOverride& documentsOverride() {
  // Never deleted, so a call during static destruction still finds a live mutex.
  static auto* instance = new DocumentsOverride();
  return *instance;
}

}  // namespace

std::optional<fs::path> userDataHome() {
  if (auto xdg = ProcessInfo::environmentValue("XDG_DATA_HOME");
      xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg);
  }
  if (auto home = ProcessInfo::environmentValue("HOME"); home && !home->empty()) {
    return fs::path(*home) / ".local" / "share";
  }
  return std::nullopt;
}

std::optional<fs::path> documentsDirectory() {
  std::optional<fs::path> directory;
  {
    // The lock covers only this copy; the environment lookup and the disk work below run without
    // it.
    auto& state = documentsOverride();
    std::lock_guard lock(state.mutex);
    directory = state.directory;
  }
  if (!directory) {
    const auto dataHome = userDataHome();
    if (!dataHome) return std::nullopt;
    directory = *dataHome / applicationName() / "Documents";
  }
  // With an error code, a folder that cannot be made does not throw filesystem_error, and its path
  // is still returned.
  std::error_code error;
  fs::create_directories(*directory, error);
  return directory;
}

void setDocumentsDirectory(std::optional<fs::path> directory) {
  auto& state = documentsOverride();
  std::lock_guard lock(state.mutex);
  state.directory = std::move(directory);
}

}  // namespace platform
