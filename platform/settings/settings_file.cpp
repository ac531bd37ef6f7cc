#include "platform/settings/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/coding/coding_error.h"
#include "platform/coding/json_parser.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }
  explicit operator bool() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

bool readAll(int descriptor, std::string& text) {
  char buffer[16384];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

bool writeAll(int descriptor, const std::string& text) {
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Errors that say nothing about the file itself.
bool isPassing(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == EINTR;
}

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// An exclusive lock on a file beside the store, released when the
// descriptor is closed. The lock file stays: removing it would let two
// writers lock different files.
Descriptor lockBeside(const fs::path& file) {
  const auto lockPath = file.string() + ".lock";
  Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) return lock;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return Descriptor();
  }
  return lock;
}

// Under a name of its own beside the store, so an earlier damaged file kept
// there stays too.
std::optional<fs::path> moveAside(const fs::path& file) {
  const auto stem = file.string() + ".corrupt-" + utcTimestamp();
  fs::path aside = stem;
  std::error_code error;
  for (int n = 2; fs::exists(aside, error) || error; ++n) {
    if (error) return std::nullopt;
    aside = stem + "-" + std::to_string(n);
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) return std::nullopt;
  return aside;
}

bool syncFolderOf(const fs::path& file) {
  const fs::path path = file.has_parent_path() ? file.parent_path() : fs::path(".");
  Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder && ::fsync(folder.get()) == 0;
}

}  // namespace

SettingsFile::Identity::Identity(const struct stat& status)
    : device(status.st_dev),
      inode(status.st_ino),
      size(status.st_size),
      modifiedSeconds(status.st_mtim.tv_sec),
      modifiedNanoseconds(status.st_mtim.tv_nsec) {}

struct SettingsFile::Reading {
  enum Outcome { missing, read, damaged, failed };

  Reading(Outcome outcome) : outcome(outcome) {}
  Reading(Document values, Descriptor file, const struct stat& status)
      : outcome(read), values(std::move(values)), file(std::move(file)), identity(status) {}

  Outcome outcome;
  Document values = Document::object();
  Descriptor file;
  std::optional<Identity> identity;  // of the file read
};

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {
  adopt(readForView());
}

SettingsFile::~SettingsFile() {
  keep(-1, std::nullopt);
}

const SettingsFile::Document& SettingsFile::current() {
  if (changed()) adopt(readForView());
  return values_;
}

bool SettingsFile::update(const std::function<void(Document&)>& change) {
  std::error_code ignored;
  fs::create_directories(path_.parent_path(), ignored);
  const auto lock = lockBeside(path_);
  const bool readable = lock && adopt(readMovingAsideWhatIsDamaged());
  change(values_);
  return readable && write(values_.dump());
}

bool SettingsFile::changed() const {
  struct stat status;
  if (::stat(path_.c_str(), &status) == 0) return identity_ != Identity(status);
  return identity_.has_value() || !(errno == ENOENT || errno == ENOTDIR);
}

SettingsFile::Reading SettingsFile::readAsItStands() const {
  // Not blocking on the open keeps a pipe put at the path from stalling us.
  Descriptor file(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) {
    if (errno == ENOENT || errno == ENOTDIR) return {Reading::missing};
    return {isPassing(errno) ? Reading::failed : Reading::damaged};
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) return {Reading::failed};
  std::string text;
  if (!S_ISREG(status.st_mode) || !readAll(file.get(), text)) return {Reading::damaged};
  // Through the kit's parser, whose nesting limit keeps writing the file
  // back from overflowing the stack.
  Document values;
  try {
    values = Document(parseJSON(text));
  } catch (const DecodingError&) {
    return {Reading::damaged};
  }
  if (!values.is_object()) return {Reading::damaged};
  return {std::move(values), std::move(file), status};
}

// Called with the lock held: a writer may have put a sound file in place of a
// damaged one since it was first read, and that one must not be moved aside.
SettingsFile::Reading SettingsFile::readMovingAsideWhatIsDamaged() const {
  auto reading = readAsItStands();
  if (reading.outcome != Reading::damaged) return reading;
  const auto aside = moveAside(path_);
  if (!aside) return {Reading::failed};
  std::fprintf(stderr,
               "warning: the settings file %s could not be read; it is kept as %s and the "
               "settings start empty\n",
               path_.c_str(), aside->c_str());
  return {Reading::missing};
}

SettingsFile::Reading SettingsFile::readForView() const {
  auto reading = readAsItStands();
  if (reading.outcome != Reading::damaged) return reading;
  const auto lock = lockBeside(path_);
  return lock ? readMovingAsideWhatIsDamaged() : Reading{Reading::failed};
}

// Takes what was read as the view; false when nothing could be read, which
// leaves the view as it was.
bool SettingsFile::adopt(Reading reading) {
  if (reading.outcome == Reading::failed) return false;
  values_ = std::move(reading.values);
  keep(reading.file.release(), reading.identity);
  return true;
}

void SettingsFile::keep(int file, std::optional<Identity> identity) {
  if (viewedFile_ >= 0) ::close(viewedFile_);
  viewedFile_ = file;
  identity_ = identity;
}

// Writes a temporary file next to the store and renames it over the store, so
// a reader never sees a half-written one; the folder is synced too, else a
// crash could leave the old file standing. The view keeps the new file.
bool SettingsFile::write(const std::string& text) {
  static std::atomic<unsigned> counter = 0;
  const auto temporary = path_.string() + ".tmp." + std::to_string(::getpid()) + "." +
                         std::to_string(counter.fetch_add(1));
  Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!file) return false;
  struct stat status;
  if (!writeAll(file.get(), text) || ::fsync(file.get()) != 0 ||
      ::fstat(file.get(), &status) != 0 || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  keep(file.release(), Identity(status));
  return syncFolderOf(path_);
}

}  // namespace platform
