#pragma once
// Application fonts: a font file the application ships, registered at run
// time so that text styles can name its family. Register on the thread that
// measures and paints (the main thread), before the text that uses it.

#include <filesystem>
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

using FontRegistrationResult = std::variant<RegisteredFont, FontRegistrationError>;

// Adds the fonts of `file` (TrueType, OpenType, a collection) to fontconfig's
// application fonts and makes them known to the measurer and the painter. A
// missing file, a folder or a file that holds no font is refused.
FontRegistrationResult registerApplicationFont(const std::filesystem::path& file);

// Whether an installed or registered font has `name` as its PostScript name or
// one of its family names, compared exactly. A substitute fontconfig would pick
// for the name never counts, and the name is never read as a fontconfig
// pattern. Answers are kept per name until the next registration. Main thread
// only, like the font map.
bool fontNameExists(std::string_view name);

}  // namespace platform::ui
