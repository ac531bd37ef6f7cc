#include "platform/bundle/bundle.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_map>

#include "platform/coding/coding_error.h"
#include "platform/coding/json_parser.h"
#include "platform/environment/process_info.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The path of a bundle's string table.
std::string tablePath(const fs::path& resources, const std::string& localization,
                      const std::string& table) {
  return resources.native() + "/" + localization + ".lproj/" + table + ".json";
}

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

// The bundle's manifest object, if any; the program's own (`kept`) is read at
// the first call and kept for the process, as its folder is.
std::shared_ptr<const JsonValue> manifestOf(const fs::path& bundlePath, bool kept) {
  const auto read = [&]() -> std::shared_ptr<const JsonValue> {
    auto manifest = readObject(bundlePath / "Info.json");
    return manifest ? std::make_shared<const JsonValue>(std::move(*manifest)) : nullptr;
  };
  if (!kept) return read();
  static const auto* programManifest = new std::shared_ptr<const JsonValue>(read());
  return *programManifest;
}

// A name that stays one folder name inside the bundle.
bool isPathComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

using StringTable = std::unordered_map<std::string, std::string>;

// What tells one version of a file from another.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

// Parsed string tables by path, each with the stamp of the file it came from.
class StringTableCache {
 public:
  static StringTableCache& shared() {
    static auto* instance = new StringTableCache();
    return *instance;
  }

  // The table in the file; null when it is missing or not a JSON object.
  // Paths are plain strings: a lookup builds one and checks the file once.
  std::shared_ptr<const StringTable> table(const std::string& path) {
    const auto stamp = stampOf(path);
    if (!stamp) return nullptr;
    {
      std::lock_guard lock(mutex_);
      if (auto found = tables_.find(path);
          found != tables_.end() && found->second.stamp == *stamp) {
        return found->second.table;
      }
    }
    // Parsed outside the lock; two threads that miss together both parse.
    std::shared_ptr<const StringTable> parsed;
    if (auto document = readObject(path)) {
      auto strings = std::make_shared<StringTable>();
      for (const auto& [key, value] : document->items()) {
        if (value.is_string()) strings->insert_or_assign(key, value.get<std::string>());
      }
      parsed = std::move(strings);
    }
    std::lock_guard lock(mutex_);
    tables_.insert_or_assign(path, Entry{*stamp, parsed});
    return parsed;
  }

 private:
  struct Entry {
    FileStamp stamp;
    std::shared_ptr<const StringTable> table;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> tables_;
};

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

Bundle::Bundle(fs::path bundlePath, fs::path resourcePath, bool keepsManifest)
    : bundlePath_(std::move(bundlePath)),
      resourcePath_(std::move(resourcePath)),
      keepsManifest_(keepsManifest) {}

std::optional<Bundle> Bundle::open(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  fs::path folder(path);
  return Bundle(folder, folder);
}

std::optional<Bundle> Bundle::open(const fs::path& path) {
  if (!isDirectory(path)) return std::nullopt;
  return Bundle(path, path);
}

// The executable and the library stay where they are while the process runs,
// so their folders are found once: texts are looked up in bundles found from
// the main bundle on every lookup.
Bundle Bundle::main() {
  if (auto overridden = ProcessInfo::environmentValue("KIT_MAIN_BUNDLE_PATH");
      overridden && !overridden->empty()) {
    return Bundle(*overridden, kitResourcesPath());
  }
  static const auto* executableFolder = new fs::path(ProcessInfo::executablePath().parent_path());
  return Bundle(*executableFolder, kitResourcesPath(), true);
}

fs::path Bundle::kitResourcesPath() {
  if (auto overridden = ProcessInfo::environmentValue("KIT_RESOURCES_PATH");
      overridden && !overridden->empty()) {
    return *overridden;
  }
  // An installed kit keeps them under its prefix's data folder, found from the
  // library's own folder so that the installed tree can move.
  static const auto* found = new fs::path([] {
    if (auto library = thisLibraryFolder(); !library.empty()) {
      auto installed = (library / KIT_INSTALLED_RESOURCES_PATH).lexically_normal();
      if (isDirectory(installed)) return installed;
    }
    return fs::path(KIT_SOURCE_RESOURCES_PATH);
  }());
  return *found;
}

bool Bundle::hasInfoDictionary() const {
  return manifestOf(bundlePath_, keepsManifest_) != nullptr;
}

bool Bundle::containsInfoKey(const std::string& key) const {
  auto manifest = manifestOf(bundlePath_, keepsManifest_);
  return manifest && manifest->contains(key);
}

std::optional<std::string> Bundle::infoString(const std::string& key) const {
  auto manifest = manifestOf(bundlePath_, keepsManifest_);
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
  return lookUp(candidates, key, value, table);
}

std::string Bundle::localizedStringForLocalization(const std::string& localization,
                                                   const std::string& key, const std::string& value,
                                                   const std::string& table) const {
  // The named localisation's table is read straight away: a lookup costs as
  // few file-system calls as it can. Only when it has none is the folder
  // looked for, to tell a localisation without the table from a missing one.
  std::vector<std::string> candidates;
  if (isPathComponent(localization)) {
    if (auto strings =
            StringTableCache::shared().table(tablePath(resourcePath_, localization, table))) {
      if (auto found = strings->find(key); found != strings->end()) return found->second;
      candidates.push_back("Base");
      return lookUp(candidates, key, value, table);
    }
    if (isDirectory(resourcePath_ / (localization + ".lproj"))) candidates.push_back(localization);
  }
  if (candidates.empty()) {
    if (auto development = infoString("CFBundleDevelopmentRegion");
        development && isPathComponent(*development)) {
      candidates.push_back(*development);
    }
  }
  candidates.push_back("Base");
  return lookUp(candidates, key, value, table);
}

std::string Bundle::lookUp(const std::vector<std::string>& localizations, const std::string& key,
                           const std::string& value, const std::string& table) const {
  for (const auto& localization : localizations) {
    auto strings = StringTableCache::shared().table(tablePath(resourcePath_, localization, table));
    if (!strings) continue;
    if (auto found = strings->find(key); found != strings->end()) return found->second;
  }
  return value.empty() ? key : value;
}

}  // namespace platform
