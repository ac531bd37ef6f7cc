#include "platform/ui/text/font_registration.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/internal/pango_text.h"

namespace platform::ui {
namespace {

const FcChar8* fcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;
using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

bool hasValue(FcPattern* font, const char* object, std::string_view name) {
  FcChar8* value = nullptr;
  for (int index = 0; FcPatternGetString(font, object, index, &value) == FcResultMatch; ++index) {
    if (std::string_view(reinterpret_cast<const char*>(value)) == name) return true;
  }
  return false;
}

// fontconfig lists fonts whose `object` equals the name ignoring case; only
// an exact value of a listed font counts. The family Pango is to be asked
// for: the name itself when it is a family, else the family of the font it
// names; nothing when no font has the name.
std::optional<std::string> familyListedExactly(const char* object, const std::string& name) {
  PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), object, fcText(name));
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(object, FC_FAMILY, nullptr), FcObjectSetDestroy);
  FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
  if (!fonts) return std::nullopt;
  for (int index = 0; index < fonts->nfont; ++index) {
    FcPattern* font = fonts->fonts[index];
    if (!hasValue(font, object, name)) continue;
    FcChar8* family = nullptr;
    if (std::string_view(object) == FC_FAMILY ||
        FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) {
      return name;
    }
    return std::string(reinterpret_cast<const char*>(family));
  }
  return std::nullopt;
}

// What fontconfig has under a name, kept per name until the fonts change
// (every registration moves the generation). Main thread only.
const std::optional<std::string>& familyOfName(std::string_view name) {
  static std::unordered_map<std::string, std::optional<std::string>> known;
  static std::uint64_t knownGeneration = 0;
  if (knownGeneration != internal::fontGeneration()) {
    known.clear();
    knownGeneration = internal::fontGeneration();
  }
  std::string key(name);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  auto family = familyListedExactly(FC_FAMILY, key);
  if (!family) family = familyListedExactly(FC_POSTSCRIPT_NAME, key);
  return known.emplace(std::move(key), std::move(family)).first->second;
}

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

bool isWrapped(std::span<const std::uint8_t> bytes) {
  const auto packing = fontPacking(bytes);
  return packing == FontPacking::woff || packing == FontPacking::woff2;
}

// The bound on what a wrapped font of `packedSize` bytes may unpack to.
std::size_t maximumUnpackedSize(std::size_t packedSize) {
  return std::min(kMaximumUnpackedFontSize, kMaximumUnpackRatio * packedSize);
}

// Both headers give the unpacked font's size at the same place, and FreeType
// holds a WOFF 1.0 file's tables to it before it unpacks any.
constexpr std::size_t kTotalSfntSizeAt = 16;

struct FreeTypeLibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// One library per thread: a library may be used by one thread at a time.
FT_Library freeType() {
  using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDone>;
  thread_local const LibraryPtr library([] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }());
  return library.get();
}

// The families of fontconfig's application fonts read from `path`.
std::vector<std::string> applicationFamiliesOf(const std::string& path) {
  std::vector<std::string> families;
  FcFontSet* application = FcConfigGetFonts(nullptr, FcSetApplication);
  for (int index = 0; application != nullptr && index < application->nfont; ++index) {
    FcPattern* face = application->fonts[index];
    FcChar8* from = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &from) != FcResultMatch ||
        std::string_view(reinterpret_cast<const char*>(from)) != path ||
        FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch) {
      continue;
    }
    std::string name(reinterpret_cast<const char*>(family));
    if (std::find(families.begin(), families.end(), name) == families.end()) {
      families.push_back(std::move(name));
    }
  }
  return families;
}

// What a registered path held when it was registered, and the path
// fontconfig holds its font under: its own, or that of the same bytes
// registered earlier (an alias, which counts only while that file is
// unchanged too).
struct Registration {
  struct stat status;
  std::string heldAs;
};

// Every registered path. Main thread only.
std::unordered_map<std::string, Registration>& registeredFiles() {
  static std::unordered_map<std::string, Registration> files;
  return files;
}

bool sameTime(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

// The same file, unchanged: a file put in its place, or written to, differs.
bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size &&
         sameTime(one.st_mtim, other.st_mtim) && sameTime(one.st_ctim, other.st_ctim);
}

// A file opened once, without blocking, with the status of what was opened:
// whatever is checked of it and read from it is of that one file, whatever
// its path leads to meanwhile.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& path)
      : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    if (descriptor_ < 0 || ::fstat(descriptor_, &status_) != 0) error_ = errno;
  }
  ~OpenedFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // Zero when the file was opened and its status read, else why not.
  int error() const { return error_; }
  const struct stat& status() const { return status_; }

  // The first `count` bytes; nothing when the file holds fewer.
  std::optional<std::vector<std::uint8_t>> read(std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    std::size_t read = 0;
    while (read < bytes.size()) {
      const auto got =
          ::pread(descriptor_, bytes.data() + read, bytes.size() - read, static_cast<off_t>(read));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return std::nullopt;
      read += static_cast<std::size_t>(got);
    }
    return bytes;
  }

 private:
  int descriptor_;
  struct stat status_ {};
  int error_ = 0;
};

// Whether the registered file fontconfig holds at `heldAs` is unchanged.
bool heldFileUnchanged(const std::string& heldAs) {
  const auto& files = registeredFiles();
  const auto held = files.find(heldAs);
  struct stat now {};
  return held != files.end() && ::stat(heldAs.c_str(), &now) == 0 &&
         sameFile(held->second.status, now);
}

// The path fontconfig holds exactly these bytes under, from a registered
// file unchanged since: the same font is added once, whether it came from
// memory or from a file. Only files of the same size are read, each through
// the descriptor whose status was checked.
std::optional<std::string> registrationOfSameBytes(std::span<const std::uint8_t> bytes) {
  for (const auto& [path, registration] : registeredFiles()) {
    // An alias holds what the file it names holds: that file is compared.
    if (registration.heldAs != path ||
        static_cast<std::uint64_t>(registration.status.st_size) != bytes.size()) {
      continue;
    }
    const OpenedFile file(path);
    if (file.error() != 0 || !sameFile(registration.status, file.status())) continue;
    const auto held = file.read(bytes.size());
    if (held && std::equal(held->begin(), held->end(), bytes.begin(), bytes.end())) return path;
  }
  return std::nullopt;
}

// Has fontconfig add the file at `file`, which `status` describes, and
// remembers it.
FontRegistrationResult addFile(const std::filesystem::path& file, const struct stat& status) {
  const std::string path = file.string();
  if (!FcConfigAppFontAddFile(nullptr, fcText(path))) {
    return FontRegistrationError{file, "holds no font fontconfig can read"};
  }
  // The families the file added, read back from what fontconfig keeps of it
  // rather than by reading the file a second time.
  auto families = applicationFamiliesOf(path);
  if (families.empty()) return FontRegistrationError{file, "holds no font fontconfig can read"};
  registeredFiles()[path] = Registration{status, path};
  // The font map caches what fontconfig had; make it read the fonts again.
  internal::reloadFonts();
  return RegisteredFont{std::move(families)};
}

// The font registered at `heldAs`, added there again when fontconfig's
// application fonts were cleared since.
FontRegistrationResult heldFont(const std::string& heldAs) {
  if (auto families = applicationFamiliesOf(heldAs); !families.empty()) {
    return RegisteredFont{std::move(families)};
  }
  return addFile(heldAs, registeredFiles().at(heldAs).status);
}

}  // namespace

std::optional<FontPacking> fontPacking(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  switch (bigEndian32(bytes, 0)) {
    case 0x00010000:  // TrueType outlines
    case 0x74727565:  // "true"
    case 0x4F54544F:  // "OTTO": CFF outlines
    case 0x74746366:  // "ttcf": a collection
      return FontPacking::plain;
    case 0x774F4646:  // "wOFF"
      return FontPacking::woff;
    case 0x774F4632:  // "wOF2"
      return FontPacking::woff2;
    default:
      return std::nullopt;
  }
}

std::optional<FontFace> readFontFace(std::span<const std::uint8_t> bytes) {
  FT_Library library = freeType();
  if (library == nullptr || bytes.empty()) return std::nullopt;
  const bool wrapped = isWrapped(bytes);
  if (wrapped && (bytes.size() < kTotalSfntSizeAt + 4 ||
                  bigEndian32(bytes, kTotalSfntSizeAt) > maximumUnpackedSize(bytes.size()))) {
    return std::nullopt;
  }
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) !=
      0) {
    return std::nullopt;
  }
  std::unique_ptr<std::remove_pointer_t<FT_Face>, decltype(&FT_Done_Face)> done(face, FT_Done_Face);
  FontFace read;
  if (const char* name = FT_Get_Postscript_Name(face); name != nullptr && *name != '\0') {
    read.postScriptName = name;
  }
  if (wrapped) {
    // FreeType reads the font it rebuilt from the wrapper; table 0 is all of
    // it. A WOFF2 header's size is not held against what it rebuilt.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, 0, 0, nullptr, &length) != 0 || length == 0 ||
        length > maximumUnpackedSize(bytes.size())) {
      return std::nullopt;
    }
    std::vector<std::uint8_t> unwrapped(length);
    if (FT_Load_Sfnt_Table(face, 0, 0, unwrapped.data(), &length) != 0) return std::nullopt;
    read.unwrapped = std::move(unwrapped);
  }
  return read;
}

std::string FontRegistrationError::message() const {
  return file.string() + ": " + reason;
}

FontRegistrationResult registerApplicationFont(const std::filesystem::path& file) {
  const std::string path = file.string();
  // One open that never waits (on a FIFO, say): what is checked, compared
  // and remembered below is what it opened.
  const OpenedFile opened(path);
  if (opened.error() != 0) return FontRegistrationError{file, std::strerror(opened.error())};
  const auto& status = opened.status();
  if (!S_ISREG(status.st_mode)) return FontRegistrationError{file, "not a regular file"};
  if (const auto signature = opened.read(4); signature && isWrapped(*signature)) {
    return FontRegistrationError{file, "a WOFF or WOFF2 file, which Pango cannot draw"};
  }

  // The same file registered again: fontconfig holds it already, and
  // reloading would only make every font and text size be looked up anew.
  auto& files = registeredFiles();
  if (const auto known = files.find(path);
      known != files.end() && sameFile(known->second.status, status) &&
      (known->second.heldAs == path || heldFileUnchanged(known->second.heldAs))) {
    if (auto families = applicationFamiliesOf(known->second.heldAs); !families.empty()) {
      return RegisteredFont{std::move(families)};
    }
  }
  files.erase(path);
  // The same bytes registered from another path (from memory, say); the
  // file is read only when a registered one has its size.
  const bool sizeSeen = std::any_of(files.begin(), files.end(), [&](const auto& entry) {
    return entry.second.status.st_size == status.st_size;
  });
  const auto bytes =
      sizeSeen ? opened.read(static_cast<std::size_t>(status.st_size)) : std::nullopt;
  if (const auto heldAs = bytes ? registrationOfSameBytes(*bytes) : std::nullopt) {
    auto result = heldFont(*heldAs);
    if (std::holds_alternative<RegisteredFont>(result)) files[path] = Registration{status, *heldAs};
    return result;
  }
  return addFile(file, status);
}

FontRegistrationResult registerApplicationFont(std::span<const std::uint8_t> bytes) {
  // Registered once per process: a memory file each time would hold one
  // more copy, and one more font in fontconfig, for every run.
  if (const auto heldAs = registrationOfSameBytes(bytes)) return heldFont(*heldAs);
  if (isWrapped(bytes)) {
    return FontRegistrationError{"memory", "a WOFF or WOFF2 font, which Pango cannot draw"};
  }
  const int descriptor = ::memfd_create("application-font", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (descriptor < 0) return FontRegistrationError{"memory", std::strerror(errno)};
  const std::filesystem::path file = "/proc/self/fd/" + std::to_string(descriptor);
  const auto fail = [&](std::string reason) {
    ::close(descriptor);
    return FontRegistrationError{file, std::move(reason)};
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return fail(std::strerror(errno));
    written += static_cast<std::size_t>(count);
  }
  // What fontconfig read is what the painter reads later.
  ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return fail(std::strerror(errno));
  // Compared with every registration above already.
  auto result = addFile(file, status);
  if (std::holds_alternative<FontRegistrationError>(result)) ::close(descriptor);
  return result;
}

bool fontNameExists(std::string_view name) {
  return !name.empty() && familyOfName(name).has_value();
}

namespace internal {

std::string drawingFamily(std::string_view name) {
  if (name.empty()) return {};
  const auto& family = familyOfName(name);
  return family ? *family : std::string(name);
}

}  // namespace internal

}  // namespace platform::ui
