#include "platform/bundle/bundle.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/coding/coding_error.h"
#include "platform/coding/json_parser.h"
#include "platform/environment/process_info.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// The file's JSON object, or nullopt when it is missing, unreadable or not one.
std::optional<JsonValue> readObject(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  try {
    JsonValue document = parseJSON(text);
    if (!document.is_object()) return std::nullopt;
    return document;
  } catch (const DecodingError&) {
    return std::nullopt;
  }
}

fs::path thisLibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&thisLibraryFolder), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code error;
  auto path = fs::canonical(info.dli_fname, error);
  return error ? fs::path() : path.parent_path();
}

std::string languageOnly(const std::string& identifier) {
  return identifier.substr(0, identifier.find_first_of("_-"));
}

std::string normalised(std::string identifier) {
  std::replace(identifier.begin(), identifier.end(), '-', '_');
  return identifier;
}

}  // namespace

Bundle::Bundle(fs::path bundlePath, fs::path resourcePath)
    : bundlePath_(std::move(bundlePath)), resourcePath_(std::move(resourcePath)) {}

std::optional<Bundle> Bundle::open(const fs::path& path) {
  if (!isDirectory(path)) return std::nullopt;
  return Bundle(path, path);
}

Bundle Bundle::main() {
  fs::path path;
  if (auto overridden = ProcessInfo::environmentValue("KIT_MAIN_BUNDLE_PATH");
      overridden && !overridden->empty()) {
    path = *overridden;
  } else {
    path = ProcessInfo::executablePath().parent_path();
  }
  return Bundle(path, kitResourcesPath());
}

fs::path Bundle::kitResourcesPath() {
  if (auto overridden = ProcessInfo::environmentValue("KIT_RESOURCES_PATH");
      overridden && !overridden->empty()) {
    return *overridden;
  }
  // An installed kit keeps them under its prefix's data folder, found from the
  // library's own folder so that the installed tree can move.
  if (auto library = thisLibraryFolder(); !library.empty()) {
    auto installed = (library / KIT_INSTALLED_RESOURCES_PATH).lexically_normal();
    if (isDirectory(installed)) return installed;
  }
  return KIT_SOURCE_RESOURCES_PATH;
}

bool Bundle::hasInfoDictionary() const {
  return readObject(bundlePath_ / "Info.json").has_value();
}

bool Bundle::containsInfoKey(const std::string& key) const {
  auto manifest = readObject(bundlePath_ / "Info.json");
  return manifest && manifest->contains(key);
}

std::optional<std::string> Bundle::infoString(const std::string& key) const {
  auto manifest = readObject(bundlePath_ / "Info.json");
  if (!manifest) return std::nullopt;
  auto it = manifest->find(key);
  if (it == manifest->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  return infoString("CFBundleIdentifier");
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name,
                                                const std::string& type) const {
  const std::string fileName = type.empty() ? name : name + "." + type;
  std::error_code error;
  if (auto path = resourcePath_ / fileName; fs::is_regular_file(path, error)) return path;
  for (const auto& localization : preferredLocalizations()) {
    auto path = resourcePath_ / (localization + ".lproj") / fileName;
    if (fs::is_regular_file(path, error)) return path;
  }
  return std::nullopt;
}

std::vector<std::string> Bundle::localizations() const {
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(resourcePath_, error), end; !error && it != end;
       it.increment(error)) {
    const auto& path = it->path();
    if (path.extension() != ".lproj" || !isDirectory(path)) continue;
    auto language = path.stem().string();
    if (language != "Base") found.push_back(std::move(language));
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> Bundle::preferredLocalizations() const {
  const auto available = localizations();
  if (available.empty()) return {};
  for (const auto& preferred : ProcessInfo::preferredLanguages()) {
    for (const auto& localization : available) {
      if (normalised(localization) == normalised(preferred)) return {localization};
    }
    for (const auto& localization : available) {
      if (normalised(localization) == languageOnly(preferred)) return {localization};
    }
  }
  if (auto development = infoString("CFBundleDevelopmentRegion")) {
    for (const auto& localization : available) {
      if (localization == *development) return {localization};
    }
  }
  return {available.front()};
}

std::string Bundle::localizedString(const std::string& key, const std::string& value,
                                    const std::string& table) const {
  auto candidates = preferredLocalizations();
  candidates.push_back("Base");
  for (const auto& localization : candidates) {
    auto strings = readObject(resourcePath_ / (localization + ".lproj") / (table + ".json"));
    if (!strings) continue;
    auto it = strings->find(key);
    if (it != strings->end() && it->is_string()) return it->get<std::string>();
  }
  return value.empty() ? key : value;
}

}  // namespace platform
