#include "platform/files/application_directories.h"

#include <mutex>
#include <system_error>

#include "platform/bundle/bundle.h"
#include "platform/environment/process_info.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// An XDG variable counts only when it is absolute, as the XDG rules say.
std::optional<fs::path> xdgDirectory(const char* variable) {
  if (auto value = ProcessInfo::environmentValue(variable);
      value && fs::path(*value).is_absolute()) {
    return fs::path(*value);
  }
  return std::nullopt;
}

std::optional<fs::path> home() {
  if (auto value = ProcessInfo::environmentValue("HOME"); value && !value->empty()) {
    return fs::path(*value);
  }
  return std::nullopt;
}

struct DocumentsOverride {
  std::mutex mutex;
  std::optional<fs::path> directory;
};

DocumentsOverride& documentsOverride() {
  static auto* instance = new DocumentsOverride();
  return *instance;
}

}  // namespace

std::string applicationName() {
  auto usable = [](const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  };
  if (auto identifier = Bundle::main().bundleIdentifier(); identifier && usable(*identifier)) {
    return *identifier;
  }
  auto process = ProcessInfo::processName();
  return usable(process) ? process : "application";
}

fs::path configHome() {
  if (auto xdg = xdgDirectory("XDG_CONFIG_HOME")) return *xdg;
  if (auto folder = home()) return *folder / ".config";
  return fs::temp_directory_path() / ".config";
}

fs::path dataHome() {
  if (auto xdg = xdgDirectory("XDG_DATA_HOME")) return *xdg;
  if (auto folder = home()) return *folder / ".local" / "share";
  return fs::temp_directory_path() / ".local" / "share";
}

std::optional<fs::path> documentsDirectory() {
  std::optional<fs::path> directory;
  {
    auto& state = documentsOverride();
    std::lock_guard lock(state.mutex);
    directory = state.directory;
  }
  if (!directory) {
    if (!xdgDirectory("XDG_DATA_HOME") && !home()) return std::nullopt;
    directory = dataHome() / applicationName() / "Documents";
  }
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
