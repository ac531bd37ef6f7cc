#pragma once
// Bundles: folders of resources with a manifest. A bundle folder holds
//   Info.json              the manifest, a JSON object (optional)
//   <name>.<type>          resources
//   <language>.lproj/      localised resources and string tables, where a
//                          table is <table>.json: an object of key -> text
// String tables are parsed once per file and kept for the process while the
// file stays the same (modification time, size and inode); members that are
// not text are left out.
// The main bundle is the host application's: its folder is KIT_MAIN_BUNDLE_PATH
// or the executable's folder (whose manifest is read once per process), and its resources are the
// kit's resources folder (KIT_RESOURCES_PATH, else the installed copy, share/identitykit/resources
// of the prefix the library is installed in, else the source tree's resources
// folder).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Bundle {
 public:
  // The bundle at a folder; nullopt when the folder does not exist.
  static std::optional<Bundle> open(const std::filesystem::path& path);
  // The same for a path built as text: a path that names no folder costs no
  // more than the check (searches try many).
  static std::optional<Bundle> open(const std::string& path);
  static Bundle main();
  // The folder of the kit's own resource files and bundles.
  static std::filesystem::path kitResourcesPath();

  const std::filesystem::path& bundlePath() const { return bundlePath_; }
  const std::filesystem::path& resourcePath() const { return resourcePath_; }

  // Manifest reads go to the file on every call, but for the main bundle in
  // the executable's folder: that manifest is installed with the program and
  // is read once for the process. A bundle without a readable manifest object
  // has no entries.
  bool hasInfoDictionary() const;
  // True when the manifest has the key, whatever the value's type.
  bool containsInfoKey(const std::string& key) const;
  // The manifest's value for the key when it is a string.
  std::optional<std::string> infoString(const std::string& key) const;
  // The manifest's "CFBundleIdentifier".
  std::optional<std::string> bundleIdentifier() const;

  // The path of a resource: first in the resource folder, then in the
  // localisation folders of preferredLocalizations(), in order.
  std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                       const std::string& type) const;

  // The languages of the bundle's .lproj folders ("Base" excluded), sorted.
  std::vector<std::string> localizations() const;
  // The bundle's localisations that suit the user's preferred languages:
  // the first preferred language the bundle has (exactly, else by its
  // language alone), else the manifest's "CFBundleDevelopmentRegion", else
  // the first localisation; empty when the bundle has none.
  std::vector<std::string> preferredLocalizations() const;
  // The text for the key from the string table of the first preferred
  // localisation that has it (then Base); otherwise the given value, or the
  // key itself when the value is empty.
  std::string localizedString(const std::string& key, const std::string& value = "",
                              const std::string& table = "Localizable") const;
  // The same from the named localisation when the bundle has it, else from
  // the manifest's "CFBundleDevelopmentRegion" (then Base), whatever the
  // user's languages.
  std::string localizedStringForLocalization(const std::string& localization,
                                             const std::string& key, const std::string& value = "",
                                             const std::string& table = "Localizable") const;

 private:
  Bundle(std::filesystem::path bundlePath, std::filesystem::path resourcePath,
         bool keepsManifest = false);

  // The text from the first of the localisations' tables that has the key.
  std::string lookUp(const std::vector<std::string>& localizations, const std::string& key,
                     const std::string& value, const std::string& table) const;

  std::filesystem::path bundlePath_;
  std::filesystem::path resourcePath_;
  // The program's own manifest, read once for the process.
  bool keepsManifest_ = false;
};

}  // namespace platform
