#include "platform/files/private_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files/internal/regular_file.h"

namespace platform {

class PrivateDirectory::Descriptor {
 public:
  explicit Descriptor(int value) : value(value) {}
  ~Descriptor() { ::close(value); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  const int value;
};

namespace {

std::string randomSuffix() {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string suffix(12, ' ');
  for (auto& letter : suffix) letter = letters[pick(generator)];
  return suffix;
}

bool isPrivate(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

}  // namespace

std::optional<PrivateDirectory> PrivateDirectory::open(const std::filesystem::path& path,
                                                       bool create, std::string* refusal) {
  const auto refuse = [&](const std::string& why) {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
  };
  if (create) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // An existing folder is checked below like any other.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      return refuse(std::string("the folder cannot be made: ") + std::strerror(errno));
    }
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    if (error == ENOENT && !create) return std::nullopt;
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
      return refuse("the folder is a link");
    }
    if (error == ENOTDIR) return refuse("something other than a folder is in its place");
    return refuse(std::string("the folder cannot be opened: ") + std::strerror(error));
  }
  auto opened = std::make_shared<const Descriptor>(descriptor);
  // Checked on what was opened, so that nothing swapped in after the check
  // is used.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISDIR(status.st_mode)) {
    return refuse("the folder cannot be opened");
  }
  if (status.st_uid != ::geteuid()) return refuse("the folder belongs to another user");
  // Others may have put files in a folder they could write to; making it
  // private now would not make those ours.
  if ((status.st_mode & 022) != 0) return refuse("others may write to the folder");
  // Earlier versions made the folder under the user's umask: readable by
  // others, but holding only what this user wrote.
  if (!isPrivate(status) && (::fchmod(descriptor, status.st_mode & S_IRWXU) != 0 ||
                             ::fstat(descriptor, &status) != 0 || !isPrivate(status))) {
    return refuse("the folder could not be made private");
  }
  return PrivateDirectory(path, std::move(opened));
}

std::optional<PrivateDirectory> PrivateDirectory::openKept(const std::filesystem::path& path,
                                                           bool create, std::string* refusal) {
  static std::mutex mutex;
  static std::map<std::pair<std::filesystem::path, bool>, std::shared_ptr<const Descriptor>> kept;
  std::lock_guard lock(mutex);
  auto& descriptor = kept[{path, create}];
  if (descriptor) {
    // Still the folder at the path (not moved away, nor removed and made
    // again), and still as private as when it was opened.
    struct stat opened {
    }, named{};
    if (::fstat(descriptor->value, &opened) == 0 && isPrivate(opened) &&
        ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      return PrivateDirectory(path, descriptor);
    }
  }
  auto directory = open(path, create, refusal);
  descriptor = directory ? directory->descriptor_ : nullptr;
  return directory;
}

std::optional<Data> PrivateDirectory::contents(const std::string& name,
                                               std::size_t maximumSize) const {
  // The folder being private keeps others from adding files, not from
  // having added them before it was (a folder an earlier version left open):
  // each file is checked as well.
  return internal::readRegularFile(descriptor_->value, name, O_NOFOLLOW, maximumSize, true);
}

std::optional<std::string> PrivateDirectory::write(const std::string& name,
                                                   std::span<const std::uint8_t> bytes) const {
  const int folder = descriptor_->value;
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 8 && descriptor < 0; ++attempt) {
    temporary = "." + name + "." + randomSuffix();
    descriptor = ::openat(folder, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) return std::strerror(errno);
  std::optional<std::string> failure;
  std::size_t written = 0;
  while (written < bytes.size() && !failure) {
    const auto count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0)
      failure = std::strerror(errno);
    else
      written += static_cast<std::size_t>(count);
  }
  if (::close(descriptor) != 0 && !failure) failure = std::strerror(errno);
  if (!failure && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    failure = std::strerror(errno);
  }
  if (failure) ::unlinkat(folder, temporary.c_str(), 0);
  return failure;
}

}  // namespace platform
