#pragma once
// The JSON file behind a user-defaults store, shared by every store and
// process that opens it, and the store's view of it.
//
// Readers take no lock: writers only ever rename a complete new file into
// place. A writer holds an exclusive lock on a file beside the store (never on
// the store, which is replaced), reads the store as it stands, changes that
// and replaces the file, so no writer drops entries another has written.
// A file that exists but holds no settings is moved aside, never overwritten.
// Not thread-safe: the store guards it with its own lock.

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

class SettingsFile {
 public:
  // Members kept sorted: the file is read again for every write, and an
  // ordered document finds its members one by one.
  using Document = nlohmann::json;

  // Reads the file at once.
  explicit SettingsFile(std::filesystem::path path);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The settings as they stand, read again when another file (or none) now
  // stands at the path: an object, empty when there is no file.
  const Document& current();

  // Applies the change to the settings as they stand in the file and writes
  // the result. When that fails the change is kept in this view all the same,
  // until the file changes.
  bool update(const std::function<void(Document&)>& change);

 private:
  // What tells one file at the path from another. The view keeps its file
  // open, so no later file can be given the same inode number.
  struct Identity {
    explicit Identity(const struct stat& status);
    bool operator==(const Identity&) const = default;

    dev_t device;
    ino_t inode;
    off_t size;
    std::time_t modifiedSeconds;
    long modifiedNanoseconds;
  };
  struct Reading;

  bool changed() const;
  Reading readAsItStands() const;
  // Never damaged: a damaged file is moved aside and reads as missing.
  Reading readForView() const;
  Reading readMovingAsideWhatIsDamaged() const;
  bool adopt(Reading reading);
  // The file the view now stands for, kept open.
  void keep(int file, std::optional<Identity> identity);
  bool write(const std::string& text);

  std::filesystem::path path_;
  Document values_ = Document::object();
  int viewedFile_ = -1;
  std::optional<Identity> identity_;  // none: no file stood at the path
};

}  // namespace platform
