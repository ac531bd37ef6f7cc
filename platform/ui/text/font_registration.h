#pragma once
// Application fonts: a font file the application ships, registered at run
// time so that text styles can name its family. Register on the thread that
// measures and paints (the main thread), before the text that uses it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::ui {

struct RegisteredFont {
  // The families the file adds, as text styles name them.
  std::vector<std::string> families;
};

struct FontRegistrationError {
  std::filesystem::path file;
  std::string reason;

  // "<file>: <reason>".
  std::string message() const;
};

// How a font file is packed: a plain TrueType or OpenType font (or a
// collection of them), or one wrapped in WOFF 1.0 or WOFF2.
enum class FontPacking { plain, woff, woff2 };

// From the file's first bytes; nothing when they start no such file.
std::optional<FontPacking> fontPacking(std::span<const std::uint8_t> bytes);

// The most a font unpacked from a WOFF or WOFF2 file may take: FreeType's own
// bound for WOFF2, which WOFF 1.0 shares here.
inline constexpr std::size_t kMaximumUnpackedFontSize = 30 * 1024 * 1024;
// How many times its packed size a font may unpack to: fonts shrink by a few
// times when packed, a packing bomb by a thousand.
inline constexpr std::size_t kMaximumUnpackRatio = 32;

// What a font's bytes say of it.
struct FontFace {
  // Nothing when the font names none.
  std::optional<std::string> postScriptName;
  // For a WOFF or WOFF2 file, the TrueType or OpenType font it wraps: what
  // to register, since Pango draws no font from a wrapped file.
  std::optional<std::vector<std::uint8_t>> unwrapped;
};

// Reads the first face of the bytes with FreeType: TrueType, OpenType, a
// collection, WOFF and WOFF2 (this FreeType decodes them). Nothing when they
// hold no font, or a wrapped font that would unpack past
// kMaximumUnpackedFontSize or kMaximumUnpackRatio times the bytes' size
// (refused before anything is unpacked). Any thread: it shares nothing with
// the font map.
std::optional<FontFace> readFontFace(std::span<const std::uint8_t> bytes);

using FontRegistrationResult = std::variant<RegisteredFont, FontRegistrationError>;

// Adds the fonts of `file` (TrueType, OpenType, a collection) to fontconfig's
// application fonts and makes them known to the measurer and the painter. A
// missing file, a folder or a file that holds no font is refused, and so is
// a WOFF or WOFF2 file: Pango draws no font from one (register the font
// `readFontFace` unwraps from it). A file registered before at the same path
// and unchanged since, or one with the bytes of a registered file unchanged
// since (or of a font registered from memory), is not added again: its
// families are those fontconfig holds. The file is opened once: what is
// checked and compared is what that open found.
FontRegistrationResult registerApplicationFont(const std::filesystem::path& file);

// Registers a font held in memory, as the file above. The painter opens a
// registered font's file whenever it likes, so the bytes are kept in a
// memory file for the rest of the process: one per font, since the same
// bytes are registered once.
FontRegistrationResult registerApplicationFont(std::span<const std::uint8_t> bytes);

// Whether an installed or registered font has `name` as its PostScript name or
// one of its family names, compared exactly. Text styles may name a font by
// either: the painter and the measurer draw a PostScript name with its font. A substitute
// fontconfig would pick for the name never counts, and the name is never read as a fontconfig
// pattern. Answers are kept per name until the next registration. Main thread
// only, like the font map.
bool fontNameExists(std::string_view name);

}  // namespace platform::ui
